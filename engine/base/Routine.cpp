#include "engine/base/Routine.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"

namespace engine {

namespace {

// Frames are rounded up to a grain; bigger ones than the largest class go
// to the heap directly. Kept per thread, so no lock: routines belong to the
// thread that runs the game.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 16;

struct FreeFrameLink {
  FreeFrameLink* next;
};
thread_local FreeFrameLink* t_freeFrames[kFrameClasses] = {};
thread_local std::size_t t_framesMade = 0;

std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }

}  // namespace

void* detail::AllocateFrame(std::size_t size) {
  const std::size_t cls = FrameClass(size);
  if (cls >= kFrameClasses) {
    ++t_framesMade;
    return ::operator new(size);
  }
  if (FreeFrameLink* frame = t_freeFrames[cls]) {
    t_freeFrames[cls] = frame->next;
    return frame;
  }
  ++t_framesMade;
  return ::operator new((cls + 1) * kFrameGrain);
}

void detail::FreeFrame(void* frame, std::size_t size) noexcept {
  const std::size_t cls = FrameClass(size);
  if (cls >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  auto* link = static_cast<FreeFrameLink*>(frame);
  link->next = t_freeFrames[cls];
  t_freeFrames[cls] = link;
}

using detail::RoutineRoot;
using detail::RoutineWait;

namespace {

// Every started routine, in start order. A phase walks it with `cursor`
// pointing at the next root to visit, and unlinking that root moves the
// cursor on, so routines may end one another while the phase runs.
struct Scheduler {
  RoutineRoot* head = nullptr;
  RoutineRoot* tail = nullptr;
  RoutineRoot* cursor = nullptr;
  std::uint64_t nextId = 1;
  std::uint64_t endPhase = 0;
  int count = 0;
  bool inPhase = false;
};

Scheduler g_scheduler;

}  // namespace

namespace detail {

struct RoutineLists {
  static void Link(RoutineRoot* root, RoutineRunner* runner) {
    root->runner = runner;
    root->runnerPrev = runner->tail_;
    root->runnerNext = nullptr;
    (runner->tail_ ? runner->tail_->runnerNext : runner->head_) = root;
    runner->tail_ = root;
    ++runner->count_;

    Scheduler& s = g_scheduler;
    root->prev = s.tail;
    root->next = nullptr;
    (s.tail ? s.tail->next : s.head) = root;
    s.tail = root;
    ++s.count;
  }

  static void UnlinkRunner(RoutineRoot* root) {
    RoutineRunner* runner = root->runner;
    if (!runner) return;
    (root->runnerPrev ? root->runnerPrev->runnerNext : runner->head_) = root->runnerNext;
    (root->runnerNext ? root->runnerNext->runnerPrev : runner->tail_) = root->runnerPrev;
    --runner->count_;
    root->runner = nullptr;
    root->runnerPrev = root->runnerNext = nullptr;
  }

  static void Destroy(RoutineRoot* root) {
    UnlinkRunner(root);
    Scheduler& s = g_scheduler;
    if (s.cursor == root) s.cursor = root->next;
    (root->prev ? root->prev->next : s.head) = root->next;
    (root->next ? root->next->prev : s.tail) = root->prev;
    --s.count;
    // The root lives in the frame: nothing may touch it after this. Locals'
    // destructors run here and may themselves stop routines; this one is
    // already off every list.
    root->top.destroy();
  }

  static void Stop(RoutineRoot* root) {
    if (root->executing) {
      // Its frame is on the call stack; whoever resumed it destroys it.
      root->stopped = true;
      UnlinkRunner(root);
    } else {
      Destroy(root);
    }
  }

  // After control came back out of a root's frames.
  static void Settle(RoutineRoot* root) {
    root->executing = false;
    if (root->stopped || root->top.done()) Destroy(root);
  }

  static void Resume(RoutineRoot* root) {
    root->executing = true;
    root->wait = RoutineWait::None;
    root->leaf.resume();
    Settle(root);
  }

  static void ResumeIfMet(RoutineRoot* root) {
    // The predicate is the routine's own code: it may stop the routine.
    root->executing = true;
    bool met = false;
#if defined(__cpp_exceptions)
    try {
      met = root->check(root->context) == root->resumeWhen;
    } catch (const std::exception& e) {
      Log::Error("Routine {} ended: its wait condition threw: {}", root->id, e.what());
      root->stopped = true;
    } catch (...) {
      Log::Error("Routine {} ended: its wait condition threw", root->id);
      root->stopped = true;
    }
#else
    met = root->check(root->context) == root->resumeWhen;
#endif
    if (met && !root->stopped) {
      root->wait = RoutineWait::None;
      root->leaf.resume();
    }
    Settle(root);
  }
};

bool SuspendForCondition(Routine::Handle h, bool (*check)(void*), void* context, bool resumeWhen) {
  RoutineRoot& root = *h.promise().root;
  // The predicate may stop its own routine.
  if (!root.stopped && check(context) == resumeWhen && !root.stopped) return false;
  root.leaf = h;
  root.wait = RoutineWait::Condition;
  root.frame = Time::frameCount;
  root.check = check;
  root.context = context;
  root.resumeWhen = resumeWhen;
  return true;
}

}  // namespace detail

using detail::RoutineLists;

// --- Routine -----------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
  if (continuation) {
    exception = std::current_exception();
    return;
  }
#if defined(__cpp_exceptions)
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine {} ended by an exception: {}", root ? root->id : 0, e.what());
  } catch (...) {
    Log::Error("Routine {} ended by an exception", root ? root->id : 0);
  }
#endif
}

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) const noexcept {
  promise_type& p = h.promise();
  if (p.continuation && !(p.root && p.root->stopped)) return p.continuation;
  return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) const noexcept {
  promise_type& child = child_.promise();
  child.root = parent.promise().root;
  child.continuation = parent;
  if (child.root && child.root->stopped) return coro::noop_coroutine();
  return child_;
}

void Routine::Awaiter::await_resume() const {
  if (!child_) return;
  if (std::exception_ptr e = std::exchange(child_.promise().exception, nullptr)) {
    std::rethrow_exception(e);
  }
}

// --- waits -------------------------------------------------------------------

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineRoot& root = *h.promise().root;
  root.leaf = h;
  root.wait = RoutineWait::NextFrame;
  root.frame = Time::frameCount;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineRoot& root = *h.promise().root;
  root.leaf = h;
  root.wait = RoutineWait::Seconds;
  root.frame = Time::frameCount;
  root.due = Time::time + seconds;
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineRoot& root = *h.promise().root;
  root.leaf = h;
  root.wait = RoutineWait::EndOfFrame;
  // The phase under way (if any) has already been counted, so this waits for
  // the next one to begin either way.
  root.endPhase = g_scheduler.endPhase;
}

// --- RoutineRunner -----------------------------------------------------------

RoutineId RoutineRunner::Start(Routine routine) {
  if (!routine.handle_) return {};
  Routine::Handle h = std::exchange(routine.handle_, {});
  Routine::promise_type& p = h.promise();
  RoutineRoot* root = &p.self;
  p.root = root;
  root->top = h;
  root->leaf = h;
  root->id = g_scheduler.nextId++;
  RoutineLists::Link(root, this);
  const RoutineId id{root->id};
  // The routine may destroy this runner: nothing below touches `this`.
  RoutineLists::Resume(root);
  return id;
}

void RoutineRunner::Stop(RoutineId id) {
  for (RoutineRoot* r = head_; r; r = r->runnerNext) {
    if (r->id == id.value) {
      RoutineLists::Stop(r);
      return;
    }
  }
}

void RoutineRunner::StopAll() {
  // Popping the head each time also catches routines that a dying frame's
  // destructors start on this runner.
  while (head_) RoutineLists::Stop(head_);
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  for (const RoutineRoot* r = head_; r; r = r->runnerNext) {
    if (r->id == id.value) return true;
  }
  return false;
}

// --- phases ------------------------------------------------------------------

void Routines::ResumeFramePhase() {
  Scheduler& s = g_scheduler;
  if (s.inPhase) {
    Log::Error("Routines: a phase was started from inside a phase");
    return;
  }
  s.inPhase = true;
  const std::int64_t frame = Time::frameCount;
  for (RoutineRoot* r = s.head; r; r = s.cursor) {
    s.cursor = r->next;
    // Waits issued in this frame (this phase included) belong to a later one.
    if (r->executing || r->stopped || r->frame == frame) continue;
    switch (r->wait) {
      case RoutineWait::NextFrame:
        RoutineLists::Resume(r);
        break;
      case RoutineWait::Seconds:
        if (Time::time >= r->due) RoutineLists::Resume(r);
        break;
      case RoutineWait::Condition:
        RoutineLists::ResumeIfMet(r);
        break;
      case RoutineWait::None:
      case RoutineWait::EndOfFrame:
        break;
    }
  }
  s.cursor = nullptr;
  s.inPhase = false;
}

void Routines::ResumeEndOfFramePhase() {
  Scheduler& s = g_scheduler;
  if (s.inPhase) {
    Log::Error("Routines: a phase was started from inside a phase");
    return;
  }
  s.inPhase = true;
  ++s.endPhase;
  for (RoutineRoot* r = s.head; r; r = s.cursor) {
    s.cursor = r->next;
    if (r->executing || r->stopped) continue;
    if (r->wait == RoutineWait::EndOfFrame && r->endPhase != s.endPhase) RoutineLists::Resume(r);
  }
  s.cursor = nullptr;
  s.inPhase = false;
}

int Routines::Count() { return g_scheduler.count; }

std::size_t Routines::FramesMade() { return t_framesMade; }

}  // namespace engine
