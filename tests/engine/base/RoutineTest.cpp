/*
 * Drives coroutine routines through a simulated game loop and checks when each wait resumes, how
 * nested routines hand control back, and how stops, destroyed runners and exceptions end them. The
 * fixture's Frame advances the time, runs an optional update, then resumes the frame phase and the
 * end-of-frame phase, in that order. Routines record the frame and phase they wake in, or count
 * their steps through references to the test's locals. Those locals are declared before the
 * runner, so they outlive the routines that use them.
 */
#include "engine/base/Routine.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

enum class Phase { Update, Frame, EndOfFrame };

// Set by Frame around each step and read by Now, so a stamp shows which step resumed the routine.
Phase g_phase = Phase::Update;

struct Stamp {
  std::int64_t frame;
  Phase phase;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

std::ostream& operator<<(std::ostream& os, const Stamp& s) {
  // Indexed by the value of Phase, so the names must keep the order of the enumerators.
  static const char* const kNames[] = {"Update", "Frame", "EndOfFrame"};
  return os << "{frame " << s.frame << ", " << kNames[static_cast<int>(s.phase)] << "}";
}

Stamp Now() { return {Time::frameCount, g_phase}; }

// Counts how many times the frame holding it was destroyed.
struct Guard {
  int* destroyed;
  // As a local of a coroutine this runs when the body ends, and also when the coroutine is
  // destroyed while it is suspended at a wait.
  ~Guard() { ++*destroyed; }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    g_phase = Phase::Update;
  }
  // Runs after the test body's locals are gone, so runners declared there have already ended their
  // routines and a count above zero means one leaked.
  void TearDown() override { EXPECT_EQ(Routines::Count(), 0) << "routines outlived their runners"; }

  // One frame of the loop; `update` runs where components' Update would.
  static void Frame(float dt = 1.0f / 60.0f, const std::function<void()>& update = {}) {
    // The frame count goes up before the update, so after a Reset the first call runs as frame 1,
    // and anything started outside Frame is stamped with the frame before.
    Time::BeginFrame(dt);
    g_phase = Phase::Update;
    if (update) update();
    g_phase = Phase::Frame;
    Routines::ResumeFramePhase();
    g_phase = Phase::EndOfFrame;
    Routines::ResumeEndOfFramePhase();
    // Code between two frames counts as Update again.
    g_phase = Phase::Update;
  }
};

// Runs through the waits one after another, each issued in the phase where the one before it
// resumed, so the order of these lines decides which transition is tested.
Routine EveryKindOfWait(std::vector<Stamp>& trace) {
  co_await NextFrame{};
  trace.push_back(Now());
  co_await NextFrame{};
  trace.push_back(Now());
  co_await EndOfFrame{};
  trace.push_back(Now());
  co_await EndOfFrame{};
  trace.push_back(Now());
  co_await NextFrame{};
  trace.push_back(Now());
  co_await WaitForSeconds{0.0f};
  trace.push_back(Now());
}

TEST_F(RoutineTest, EachWaitResumesInItsPhase) {
  std::vector<Stamp> trace;
  RoutineRunner runner;
  Frame(1.0f / 60.0f, [&] { runner.Start(EveryKindOfWait(trace)); });
  // With the starting one this makes seven frames. The last stamp is due in frame 6, so a spare
  // frame shows that nothing more is recorded.
  for (int i = 0; i < 6; ++i) Frame();

  const std::vector<Stamp> expected = {
      {2, Phase::Frame},       // NextFrame from Update: the next frame, never this one
      {3, Phase::Frame},       // NextFrame from the frame phase
      {3, Phase::EndOfFrame},  // EndOfFrame from the frame phase: this frame
      {4, Phase::EndOfFrame},  // EndOfFrame from the end-of-frame phase: the next
      {5, Phase::Frame},       // NextFrame from the end-of-frame phase
      {6, Phase::Frame},       // WaitForSeconds{0}: one frame
  };
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(runner.Count(), 0);
}

// Takes the wait as a child routine, so one body can stamp any kind of wait. The child is held by
// value and lives as long as this coroutine.
Routine WaitThenStamp(Routine wait, std::vector<Stamp>& trace) {
  co_await wait;
  trace.push_back(Now());
}
Routine Next() { co_await NextFrame{}; }
Routine EndOfFrameWait() { co_await EndOfFrame{}; }
Routine Seconds0() { co_await WaitForSeconds{0.0f}; }
Routine Until(const bool& flag) {
  co_await WaitUntil{[&flag] { return flag; }};
}
Routine While(const bool& flag) {
  // The negation makes this wait for the flag to become true, just as Until does.
  co_await WaitWhile{std::function<bool()>([&flag] { return !flag; })};
}

// A routine started by another during a phase lands behind the phase's
// position in the list, where a careless walk would resume it at once.
Routine StartsOthers(RoutineRunner& runner, bool& flag, std::vector<Stamp>& trace) {
  co_await NextFrame{};
  runner.Start(WaitThenStamp(Next(), trace));
  runner.Start(WaitThenStamp(Seconds0(), trace));
  runner.Start(WaitThenStamp(Until(flag), trace));
  runner.Start(WaitThenStamp(While(flag), trace));
  // Set only after the two conditional routines have started, since they would otherwise go
  // straight on. Both conditions now hold within the same phase, yet the routines must not be
  // checked before frame 2.
  flag = true;
  co_await EndOfFrame{};
  // Started within the end-of-frame phase, so its wait must last until the end of frame 2.
  runner.Start(WaitThenStamp(EndOfFrameWait(), trace));
}

TEST_F(RoutineTest, RoutinesStartedDuringAPhaseWaitForALaterOne) {
  bool flag = false;
  std::vector<Stamp> trace;
  RoutineRunner runner;
  runner.Start(StartsOthers(runner, flag, trace));
  Frame();  // frame 1: StartsOthers starts four in the frame phase, one at its end
  EXPECT_TRUE(trace.empty());
  // StartsOthers itself has finished, which leaves the four from the frame phase and the one from
  // the end.
  EXPECT_EQ(runner.Count(), 5);
  Frame();
  const std::vector<Stamp> expected = {
      {2, Phase::Frame}, {2, Phase::Frame}, {2, Phase::Frame}, {2, Phase::Frame}, {2, Phase::EndOfFrame}};
  EXPECT_EQ(trace, expected);
}

TEST_F(RoutineTest, ConditionThatAlreadyHoldsGoesStraightOn) {
  bool flag = true;
  std::vector<Stamp> trace;
  RoutineRunner runner;
  runner.Start(WaitThenStamp(Until(flag), trace));
  runner.Start(WaitThenStamp(While(flag), trace));
  // Both stamps carry frame 0, so the routines ran to their end inside Start without a single
  // frame.
  EXPECT_EQ(trace, std::vector<Stamp>(2, Stamp{0, Phase::Update}));
}

Routine SecondsThenStamp(float seconds, std::int64_t& resumedAt) {
  co_await WaitForSeconds{seconds};
  resumedAt = Time::frameCount;
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTimeOverAFixedStep) {
  // A step that is exact in binary, so the expected frame is not a rounding accident.
  constexpr float kStep = 0.25f;
  // With steps of 0.25 s, a wait of 0.3 s has seen only 0.25 after one frame and passes at 0.5
  // after two; 1.1 s needs five. Zero and negative waits still take one frame.
  const struct {
    float seconds;
    std::int64_t frames;
  } cases[] = {{0.0f, 1}, {0.25f, 1}, {0.3f, 2}, {1.0f, 4}, {1.1f, 5}, {-1.0f, 1}};
  for (const auto& c : cases) {
    Time::Reset();
    std::int64_t resumedAt = -1;
    RoutineRunner runner;
    // The wait is issued in frame 1, so the frame it resumes in less one is the number of frames
    // waited.
    Frame(kStep, [&] { runner.Start(SecondsThenStamp(c.seconds, resumedAt)); });
    // The -1 means not resumed yet. Eight more frames are enough for the longest case and keep a
    // wait that never ends from hanging the test.
    for (int i = 0; i < 8 && resumedAt < 0; ++i) Frame(kStep);
    EXPECT_EQ(resumedAt - 1, c.frames) << "WaitForSeconds{" << c.seconds << "}";
  }
}

Routine Grandchild(std::vector<std::string>& trace) {
  trace.push_back("grandchild starts");
  co_await NextFrame{};
  trace.push_back("grandchild ends");
}
Routine Child(std::vector<std::string>& trace) {
  trace.push_back("child starts");
  co_await Grandchild(trace);
  trace.push_back("child after grandchild");
  co_await Routine{};  // awaiting nothing goes straight on
  co_await EndOfFrame{};
  trace.push_back("child ends");
}
Routine Instant(std::vector<std::string>& trace) {
  trace.push_back("instant");
  co_return;
}
Routine Parent(std::vector<std::string>& trace) {
  co_await Instant(trace);
  trace.push_back("parent after instant");
  co_await Child(trace);
  trace.push_back("parent ends");
}

TEST_F(RoutineTest, NestedRoutinesRunAtOnceAndResumeTheirParentWhenDone) {
  std::vector<std::string> trace;
  RoutineRunner runner;
  // Start runs the whole chain down to the first real wait, the grandchild's NextFrame, before it
  // returns.
  const RoutineId id = runner.Start(Parent(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"instant", "parent after instant", "child starts",
                                             "grandchild starts"}));
  EXPECT_TRUE(runner.IsRunning(id));
  trace.clear();
  // One frame finishes everything: the grandchild ends in the frame phase, the child goes on to
  // wait for the end of that same frame, and the parent ends there too.
  Frame();
  // The parent goes on in the same phase its child finished in.
  EXPECT_EQ(trace, (std::vector<std::string>{"grandchild ends", "child after grandchild", "child ends",
                                             "parent ends"}));
  EXPECT_FALSE(runner.IsRunning(id));
}

// Never ends by itself, so `destroyed` rises only when something stops it or its runner goes, and
// `resumed` counts the frames it was given.
Routine GuardedWait(int& destroyed, int& resumed) {
  Guard guard{&destroyed};
  for (;;) {
    co_await NextFrame{};
    ++resumed;
  }
}
// Two coroutines, each with a guard: ending this routine must raise `destroyed` by 2.
Routine NestedGuardedWait(int& destroyed, int& resumed) {
  Guard guard{&destroyed};
  co_await GuardedWait(destroyed, resumed);
}

// Stops the runner's routines from inside, then keeps trying to go on.
Routine StopsAll(RoutineRunner& runner, int& destroyed, int& afterStop) {
  Guard guard{&destroyed};
  co_await NextFrame{};
  runner.StopAll();
  ++afterStop;  // runs: a stop takes effect at the next co_await
  co_await NextFrame{};
  ++afterStop;
}

TEST_F(RoutineTest, StopAllFromInsideARoutine) {
  int destroyed = 0;
  int resumed = 0;
  int afterStop = 0;
  RoutineRunner runner;
  runner.Start(GuardedWait(destroyed, resumed));  // before it in the phase
  runner.Start(StopsAll(runner, destroyed, afterStop));
  runner.Start(NestedGuardedWait(destroyed, resumed));  // after it in the phase
  Frame();
  EXPECT_EQ(resumed, 1);  // only the first got its turn before the stop
  EXPECT_EQ(afterStop, 1);
  // One guard for the first routine, one for the stopper and two for the nested routine.
  EXPECT_EQ(destroyed, 4);
  EXPECT_EQ(runner.Count(), 0);
  Frame();
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(afterStop, 1);
}

// The ids come by reference because they are assigned after this coroutine is created; it reads
// them only after its first wait, when both are set.
Routine StopsItselfAndNext(RoutineRunner& runner, const RoutineId& self, const RoutineId& next,
                           int& destroyed) {
  Guard guard{&destroyed};
  co_await NextFrame{};
  runner.Stop(next);
  runner.Stop(self);
  co_await EndOfFrame{};
  ADD_FAILURE() << "a stopped routine went on";
}

TEST_F(RoutineTest, StopOfItselfAndOfAnotherFromInside) {
  int destroyed = 0;
  int resumed = 0;
  RoutineId self;
  RoutineId next;
  RoutineRunner runner;
  self = runner.Start(StopsItselfAndNext(runner, self, next, destroyed));
  next = runner.Start(GuardedWait(destroyed, resumed));
  const RoutineId other = runner.Start(GuardedWait(destroyed, resumed));
  Frame();
  EXPECT_FALSE(runner.IsRunning(self));
  EXPECT_FALSE(runner.IsRunning(next));
  EXPECT_TRUE(runner.IsRunning(other));
  EXPECT_EQ(destroyed, 2);
  // Only `other` got a turn: `next` stood ahead of it in the phase but was stopped before it was
  // reached.
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(runner.Count(), 1);
}

Routine CountsIfRun(int& wentOn) {
  ++wentOn;
  co_return;
}
Routine StopThenChild(RoutineRunner& runner, int& wentOn) {
  co_await NextFrame{};
  runner.StopAll();
  // The child would run at once if awaited normally, so the stop has to be noticed before the
  // child starts.
  co_await CountsIfRun(wentOn);
  ++wentOn;
}
Routine StopThenHoldingCondition(RoutineRunner& runner, int& wentOn) {
  co_await NextFrame{};
  runner.StopAll();
  // A condition that holds would go on without suspending, so a stop that acted only at real
  // suspensions would be missed here.
  co_await WaitUntil{[] { return true; }};
  ++wentOn;
}
// Stops and then returns without another wait of its own, so the parent's pending co_await is
// where the routine has to end.
Routine ChildStopsAndReturns(RoutineRunner& runner) {
  co_await NextFrame{};
  runner.StopAll();
}
Routine ParentOfStopper(RoutineRunner& runner, int& wentOn) {
  co_await ChildStopsAndReturns(runner);
  ++wentOn;
}
// The condition stops the routine and says go on, on its `stopOnCall`th check.
Routine ConditionStops(RoutineRunner& runner, int stopOnCall, int& wentOn) {
  int calls = 0;
  // The captured `calls` lives in the coroutine's own frame, so it keeps its value between checks
  // in different phases.
  co_await WaitUntil{[&] {
    if (++calls < stopOnCall) return false;
    runner.StopAll();
    return true;
  }};
  ++wentOn;
}

TEST_F(RoutineTest, StoppedRoutineGoesNoFurtherThanItsNextCoAwait) {
  int wentOn = 0;
  // One runner per case, because StopAll would also end the other cases if they shared one.
  RoutineRunner runners[5];
  runners[0].Start(StopThenChild(runners[0], wentOn));
  runners[1].Start(StopThenHoldingCondition(runners[1], wentOn));
  runners[2].Start(ParentOfStopper(runners[2], wentOn));
  runners[3].Start(ConditionStops(runners[3], 1, wentOn));  // when issued
  // The first check, made inside Start, returns false and leaves the routine waiting; the second
  // comes in the frame phase and stops it.
  runners[4].Start(ConditionStops(runners[4], 2, wentOn));  // in the frame phase
  Frame();
  EXPECT_EQ(wentOn, 0);
  EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, DestroyingTheRunnerEndsItsRoutines) {
  int destroyed = 0;
  int resumed = 0;
  auto runner = std::make_unique<RoutineRunner>();
  RoutineRunner survivor;
  runner->Start(NestedGuardedWait(destroyed, resumed));
  survivor.Start(GuardedWait(destroyed, resumed));
  Frame();
  EXPECT_EQ(resumed, 2);
  runner.reset();
  EXPECT_EQ(destroyed, 2);  // both frames of the nested routine
  Frame();
  EXPECT_EQ(resumed, 3);  // only the survivor
}

// Takes the test's own pointer by reference, so the reset destroys the very runner that is
// resuming this coroutine. The body may run on to its next wait, but not past it.
Routine DestroysItsRunner(std::unique_ptr<RoutineRunner>& runner, bool waitFirst, int& destroyed) {
  Guard guard{&destroyed};
  if (waitFirst) co_await NextFrame{};
  runner.reset();
  co_await NextFrame{};
  ADD_FAILURE() << "a routine outlived its runner";
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnRunner) {
  int destroyed = 0;
  int resumed = 0;
  auto runner = std::make_unique<RoutineRunner>();
  runner->Start(DestroysItsRunner(runner, true, destroyed));
  runner->Start(GuardedWait(destroyed, resumed));
  // Inside Start itself, before the first wait.
  auto other = std::make_unique<RoutineRunner>();
  // Start is still on the call stack when its runner is destroyed, so it must not use the runner's
  // members once the routine has handed control back.
  other->Start(DestroysItsRunner(other, false, destroyed));
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(destroyed, 1);
  Frame();
  EXPECT_EQ(runner, nullptr);
  // The waiting pair adds two to the one from before: the routine that destroyed its runner, and
  // the one behind it, which went without getting its turn.
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(resumed, 0);
}

// The co_return is never reached, but it makes this a coroutine; without it the throw would come
// straight out of the call, before Start could take the routine.
Routine ThrowsAtOnce() {
  throw std::runtime_error("at once");
  co_return;
}
Routine ThrowsLater(int& destroyed) {
  Guard guard{&destroyed};
  co_await NextFrame{};
  throw std::runtime_error("after a frame");
}
Routine ThrowingCondition() {
  co_await WaitUntil{[]() -> bool {
    // At frame 0 the condition is merely false, so Start leaves the routine waiting and the throw
    // comes from the check in frame 1.
    if (Time::frameCount > 0) throw std::runtime_error("in a condition");
    return false;
  }};
}
Routine LetsChildThrow(int& destroyed) {
  co_await ThrowsLater(destroyed);
  ADD_FAILURE() << "the parent went on past its child's exception";
}
Routine CatchesChild(bool& caught) {
  try {
    co_await ThrowsAtOnce();
  } catch (const std::runtime_error&) {
    caught = true;
  }
  co_await NextFrame{};
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyItsRoutine) {
  CapturingLogSink log;
  int destroyed = 0;
  int resumed = 0;
  bool caught = false;
  RoutineRunner runner;
  // Start itself does not throw: it returns an id whose routine has already ended.
  EXPECT_FALSE(runner.IsRunning(runner.Start(ThrowsAtOnce())));
  runner.Start(ThrowsLater(destroyed));
  runner.Start(ThrowingCondition());
  runner.Start(LetsChildThrow(destroyed));
  runner.Start(CatchesChild(caught));
  runner.Start(GuardedWait(destroyed, resumed));
  EXPECT_TRUE(caught);
  // Only the uncaught throw is logged. The one in CatchesChild went to its parent, which handled
  // it.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "at once"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "after a frame"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in a condition"));
  EXPECT_EQ(log.Count(LogLevel::Error), 4);  // the child's once, by its parent
  // ThrowsLater ran twice, once by itself and once as a child, and both guards were released as
  // the exception left the body.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(resumed, 1);  // the routine behind the throwers still ran
  // CatchesChild ended after its one wait, so only the endless GuardedWait is left.
  EXPECT_EQ(runner.Count(), 1);
}

}  // namespace
}  // namespace engine
