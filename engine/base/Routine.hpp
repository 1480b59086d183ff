#pragma once
// Stepwise routines: coroutines that wait for frames, game time, conditions or
// other routines. A routine is started on a RoutineRunner, which its owner (a
// component) holds; the runner ends its routines when it goes, so a routine
// never outlives what it points at.
//
//   Routine Blink(Widget& w) {
//     for (int i = 0; i < 3; ++i) {
//       w.Hide();
//       co_await WaitForSeconds{0.2f};
//       w.Show();
//       co_await NextFrame{};
//     }
//   }
//   routines().Start(Blink(widget));
//
// Parameters are copied into the routine's frame, references stay references:
// pass by reference only what outlives the runner.
#include "engine/base/CoroutineCompat.hpp"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineRunner;

namespace detail {

// Routine frames come from free lists by size, so that a routine started
// every few seconds (a segment lock, a blink) allocates nothing once warm.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

struct RoutineLists;

enum class RoutineWait : std::uint8_t { None, NextFrame, Seconds, Condition, EndOfFrame };

// Bookkeeping of one started routine. It lives in the promise of the routine's
// outermost frame, so starting a routine allocates nothing beyond that frame,
// and the lists below are threaded through it.
struct RoutineRoot {
  coro::coroutine_handle<> top;   // destroying it destroys every nested frame too
  coro::coroutine_handle<> leaf;  // the innermost frame, resumed when the wait is over
  RoutineRunner* runner = nullptr;
  RoutineRoot* runnerPrev = nullptr;
  RoutineRoot* runnerNext = nullptr;
  RoutineRoot* prev = nullptr;  // the scheduler's list, in start order
  RoutineRoot* next = nullptr;
  std::uint64_t id = 0;
  std::int64_t frame = 0;          // Time::frameCount when the wait began
  std::uint64_t endPhase = 0;      // end-of-frame phases begun when the wait began
  float due = 0.0f;                // game time a WaitForSeconds ends
  bool (*check)(void*) = nullptr;  // WaitUntil/WaitWhile, its awaiter lives in the frame
  void* context = nullptr;
  RoutineWait wait = RoutineWait::None;
  bool resumeWhen = true;
  bool executing = false;  // somewhere on the call stack: destruction must wait
  bool stopped = false;
};

}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) const noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;

    detail::RoutineRoot* root = nullptr;    // of the started routine this frame runs in
    coro::coroutine_handle<> continuation;  // the awaiting parent; empty when outermost
    std::exception_ptr exception;           // handed to the parent's co_await
    detail::RoutineRoot self;               // used when this frame is the outermost
  };

  // Awaiting a routine runs it at once until its first wait; the parent goes on
  // when it has finished, and an exception it let out is rethrown in the parent.
  class Awaiter {
   public:
    explicit Awaiter(Handle child) noexcept : child_(child) {}
    bool await_ready() const noexcept { return !child_ || child_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) const noexcept;
    void await_resume() const;

   private:
    Handle child_;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  explicit operator bool() const noexcept { return static_cast<bool>(handle_); }
  Awaiter operator co_await() const noexcept { return Awaiter(handle_); }

 private:
  friend class RoutineRunner;
  explicit Routine(Handle handle) noexcept : handle_(handle) {}

  Handle handle_;
};

// Resumes in the next frame's frame phase, never in the frame it was issued.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first frame phase, of a later frame, where Time::time has
// reached the issue time plus `seconds`; so WaitForSeconds{0} waits one frame.
struct WaitForSeconds {
  float seconds = 0.0f;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in this frame's end-of-frame phase; issued during that phase, in the
// next frame's.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

namespace detail {
// False when the condition already holds and the routine goes straight on.
bool SuspendForCondition(Routine::Handle h, bool (*check)(void*), void* context, bool resumeWhen);
}  // namespace detail

// The condition is checked when issued (if it holds, the routine goes straight
// on) and then once in every later frame phase. The predicate lives in the
// routine's frame while it waits, so waiting allocates nothing.
template <typename Predicate>
class WaitUntil {
 public:
  explicit WaitUntil(Predicate predicate) : predicate_(std::move(predicate)) {}
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) { return detail::SuspendForCondition(h, &Check, this, true); }
  void await_resume() const noexcept {}

 private:
  static bool Check(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate_()); }
  Predicate predicate_;
};
template <typename Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

template <typename Predicate>
class WaitWhile {
 public:
  explicit WaitWhile(Predicate predicate) : predicate_(std::move(predicate)) {}
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) { return detail::SuspendForCondition(h, &Check, this, false); }
  void await_resume() const noexcept {}

 private:
  static bool Check(void* self) { return static_cast<bool>(static_cast<WaitWhile*>(self)->predicate_()); }
  Predicate predicate_;
};
template <typename Predicate>
WaitWhile(Predicate) -> WaitWhile<Predicate>;

struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const noexcept { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

// Owns the routines started on it. Any of them may start or stop routines,
// itself included, or destroy the runner: a frame that is on the call stack is
// destroyed when control comes back out of it, and until then it runs on only
// to its next co_await.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner() { StopAll(); }
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine at once until its first wait. The id of a routine that
  // finished right away is no longer running.
  RoutineId Start(Routine routine);
  void Stop(RoutineId id);
  void StopAll();
  bool IsRunning(RoutineId id) const;
  int Count() const { return count_; }

 private:
  friend struct detail::RoutineLists;

  detail::RoutineRoot* head_ = nullptr;
  detail::RoutineRoot* tail_ = nullptr;
  int count_ = 0;
};

// The frame loop's side. Each frame, after Update:
//   ResumeFramePhase: routines whose NextFrame, WaitForSeconds or WaitUntil/
//     WaitWhile is over, in the order the routines were started, over all
//     runners;
// and after render:
//   ResumeEndOfFramePhase: routines waiting for EndOfFrame, in the same order.
// A routine resumed or started during a phase waits for a later one, so no
// routine runs twice in a phase and a phase always ends.
class Routines {
 public:
  static void ResumeFramePhase();
  static void ResumeEndOfFramePhase();
  // Routines started and not yet ended, over all runners.
  static int Count();
  // Routine frames taken from the heap: the free lists grow only when more
  // routines of a size are under way at once than ever before.
  static std::size_t FramesMade();
};

}  // namespace engine
