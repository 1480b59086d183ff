// The movement-adding recogniser (useSwipeMethod1) and the events.
#include "InputFixture.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using Strings = std::vector<std::string>;

struct DeltaCase {
  int screenHeight;
  Vector2 move;  // in one frame, then the finger lifts where it is
  // An empty list means no swipe may be raised. The rows also fix two rules: a move of (21, 21)
  // counts as Up, and 80 pixels straight down gives nothing.
  Strings swipes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeltaCase; otherwise a failing row prints as raw bytes.
void PrintTo(const DeltaCase& c, std::ostream* os) {
  *os << c.screenHeight << " px high, moved (" << c.move.x << ", " << c.move.y << ")";
}

class DeltaRecogniser : public InputFixture, public testing::WithParamInterface<DeltaCase> {};

TEST_P(DeltaRecogniser, MoveBecomes) {
  const DeltaCase& c = GetParam();
  // Set before the first frame, because the manager scales its thresholds when it starts. SetUp
  // resets the screen between rows.
  engine::Screen::height = c.screenHeight;
  Manager(true);
  const Vector2 start(kCx, 300);
  // The last point repeats the second, so the lift adds no movement and the result rests on one
  // move. On 800 pixels, 25 across is not past 25, but 26 is.
  Drag({start, start + c.move, start + c.move});
  Idle(1);
  EXPECT_EQ(recorder.Swipes(), c.swipes);
}

// From 960 pixels up the thresholds are 20 and 20; on 800 pixels they are
// 30 and 20 times 800/960: 25 and 16.7. Movements are cut to whole pixels.
INSTANTIATE_TEST_SUITE_P(
    Screens, DeltaRecogniser,
    testing::Values(DeltaCase{1920, {10, 25}, {"swipe Up"}}, DeltaCase{1920, {-25, 10}, {"swipe Left"}},
                    DeltaCase{1920, {20.9f, 0}, {}}, DeltaCase{1920, {21, 0}, {"swipe Right"}},
                    DeltaCase{1920, {21, 21}, {"swipe Up"}}, DeltaCase{1920, {0, -80}, {}},
                    DeltaCase{960, {-21, 0}, {"swipe Left"}}, DeltaCase{800, {25, 0}, {}},
                    DeltaCase{800, {26, 0}, {"swipe Right"}}, DeltaCase{800, {0, 16}, {}},
                    DeltaCase{800, {3, 17}, {"swipe Up"}}, DeltaCase{800, {-25.9f, 10}, {}}));

// At 480 pixels the base values are halved: 30 * 480 / 960 = 15 and 20 * 480 / 960 = 10. Manager()
// only adds the component, so a frame must run before they are read.
TEST_F(InputFixture, DeltaRecogniserScalesItsThresholdsAtStart) {
  engine::Screen::height = 480;
  InputManager& m = Manager(true);
  Frame();
  EXPECT_FLOAT_EQ(m.MinXSwipeDelta, 15.0f);
  EXPECT_FLOAT_EQ(m.MinYSwipeDelta, 10.0f);
}

TEST_F(InputFixture, DeltaRecogniserAddsUpTheMovesAndCountsTheLift) {
  Manager(true);
  // Four moves of 6 pixels: the fourth passes 20.
  Drag({{kCx, 300}, {kCx + 6, 300}, {kCx + 12, 300}, {kCx + 18, 300}, {kCx + 24, 300}, {kCx + 24, 300}});
  // The finger comes down in frame 1 and is 6, 12 and 18 pixels along in frames 2 to 4. Frame 5
  // makes it 24, so the swipe comes during the drag, not with the lift in frame 6.
  const InputRecorder::Entry swipe{"swipe Right", 5};
  EXPECT_EQ(recorder.Only("swipe").size(), 1u);
  EXPECT_NE(std::find(recorder.entries.begin(), recorder.entries.end(), swipe), recorder.entries.end());
  // A flick whose whole movement arrives with the lift.
  Drag({{kCx, 300}, {kCx, 340}});
  // Short, then lifted: classified on the lift, nothing.
  Drag({{kCx, 300}, {kCx + 5, 305}, {kCx + 10, 305}});
  EXPECT_EQ(recorder.Swipes(), (Strings{"swipe Right", "swipe Up"}));
  EXPECT_EQ(Manager().SwipeDataAvailable(), 0);
}

TEST_F(InputFixture, DeltaRecogniserOneSwipePerTouchAndTheEventsInOrder) {
  Manager(true);
  // The 40 pixels up give the swipe. The 200 to the left would pass the threshold too, but this
  // touch has used its one swipe, so it raises only "moved".
  Drag({{kCx, 300}, {kCx, 340}, {kCx - 200, 340}, {kCx - 200, 100}, {kCx - 200, 100}});
  Drag({{kCx, 300}, {kCx - 30, 300}, {kCx - 30, 300}});
  Strings raised;
  for (const auto& e : recorder.entries) raised.push_back(e.what);
  EXPECT_EQ(raised, (Strings{"begin", "moved", "swipe Up", "moved", "moved", "ended",  //
                             "begin", "moved", "swipe Left", "ended"}));
}

TEST_F(InputFixture, DeltaRecogniserFollowsTheFirstFinger) {
  Manager(true);
  // The finger followed is the one that came down first, whatever its number. Finger 6 moves 200
  // pixels up, enough for a swipe, and is still ignored.
  Frame([] { engine::Input::Feed::TouchDown(5, {kCx, 300}); });
  Frame([] { engine::Input::Feed::TouchDown(6, {100, 100}); });
  Frame([] { engine::Input::Feed::TouchMove(6, {100, 300}); });
  Frame([] { engine::Input::Feed::TouchMove(5, {kCx + 40, 300}); });
  EXPECT_EQ(recorder.Swipes(), Strings{"swipe Right"});
  // The second finger's lift is no business of this gesture.
  EXPECT_EQ(recorder.Only("begin").size(), 1u);
}

TEST_F(InputFixture, DeltaRecogniserDoubleTapAndItsHoldOff) {
  InputManager& m = Manager(true);
  Idle(1);
  Tap({kCx, 300});
  EXPECT_FALSE(m.HasDoubleTapped());
  Idle(2);
  // A tap takes two frames, so with two idle frames between them the taps start 4/60 s, about 0.07
  // s, apart.
  Tap({kCx, 300});
  EXPECT_EQ(recorder.Only("double tap").size(), 1u);
  EXPECT_TRUE(m.HasDoubleTapped());
  EXPECT_FALSE(m.HasDoubleTapped()) << "reading clears it";
  // A third tap within half a second of the double tap is held off.
  Idle(2);
  Tap({kCx, 300});
  EXPECT_EQ(recorder.Only("double tap").size(), 1u);
  // Holding the finger down on a double tap raises it once, not every 0.5 s.
  Idle(40);
  // Forty idle frames are 0.67 s, past the hold-off, so this tap is a first one again and the
  // press below completes the pair. The 90 held frames, 1.5 s, leave room for a repeat to show.
  Tap({kCx, 300});
  Idle(2);
  Frame([] { engine::Input::Feed::TouchDown(0, {kCx, 300}); });
  Idle(90);
  Frame([] { engine::Input::Feed::TouchUp(0, {kCx, 300}); });
  EXPECT_EQ(recorder.Only("double tap").size(), 2u);
  // The default recogniser's taps are its own.
  EXPECT_TRUE(recorder.Only("tap").empty());
}

TEST_F(InputFixture, EventHandlersRunInOrderAndLeave) {
  InputManager& m = Manager();
  std::vector<int> calls;
  // Its handler takes no sender, a form Add accepts beside the recorder's two-argument one. The
  // three counters share one list, so the order of calls across them shows.
  struct Counter {
    std::vector<int>* calls;
    int id;
    void On(Swipe::SwipeDirection) { calls->push_back(id); }
  };
  Counter a{&calls, 1}, b{&calls, 2}, c{&calls, 3};
  m.TouchSwipe.Add<&Counter::On>(&a);
  m.TouchSwipe.Add<&Counter::On>(&b);
  m.TouchSwipe.Add<&Counter::On>(&c);
  m.OnTouchSwipe(Swipe::SwipeDirection::Up);
  EXPECT_TRUE(m.TouchSwipe.Remove<&Counter::On>(&b));
  EXPECT_FALSE(m.TouchSwipe.Remove<&Counter::On>(&b));
  m.OnTouchSwipe(Swipe::SwipeDirection::Up);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
  // The recorder subscribed before the counters.
  EXPECT_EQ(recorder.Swipes().size(), 2u);
}

// Shaped like the rider's controller: handlers with the sender, one of them
// overloaded with an argument-less twin.
struct RiderLike {
  Strings got;
  void OnSwipeReceived(InputManager&, Swipe::SwipeDirection s) { got.push_back(ToString(s)); }
  void OnTapReceived(InputManager&, const engine::Touch&) { got.push_back("tap"); }
  void OnDoubleTap(InputManager&, const engine::Touch&) { got.push_back("double tap"); }
  void OnDoubleTap() { got.push_back("wrong overload"); }
};

TEST_F(InputFixture, ARiderLikeSubscriberGetsSwipesAndTapsUntilItLeaves) {
  InputManager& m = Manager();
  RiderLike rider;
  m.TouchSwipe.Add<&RiderLike::OnSwipeReceived>(&rider);
  m.TouchTap.Add<&RiderLike::OnTapReceived>(&rider);
  // The address of an overloaded member has no single type, so the class is named first to settle
  // which OnDoubleTap is meant. Remove needs the same form.
  m.TouchDoubleTap.Add<RiderLike, &RiderLike::OnDoubleTap>(&rider);
  Drag({{kCx, kCy}, {kCx + 100, kCy}});
  Tap({kCx, kCy});
  Tap({kCx, kCy});
  m.TouchSwipe.Remove<&RiderLike::OnSwipeReceived>(&rider);
  m.TouchTap.Remove<&RiderLike::OnTapReceived>(&rider);
  m.TouchDoubleTap.Remove<RiderLike, &RiderLike::OnDoubleTap>(&rider);
  Drag({{kCx, kCy}, {kCx - 100, kCy}});
  Tap({kCx, kCy});
  // The second tap raises "tap" and then "double tap". The left swipe and the last tap come after
  // the rider has left.
  EXPECT_EQ(rider.got, (Strings{"Right", "tap", "tap", "double tap"}));
  EXPECT_EQ(recorder.Swipes(), (Strings{"swipe Right", "swipe Left"}));
}

TEST_F(InputFixture, EventHandlerThatLeavesWhileRaisedStillRunsThisOnce) {
  InputManager& m = Manager();
  struct Leaver {
    InputManager* m;
    int calls = 0;
    void On(Swipe::SwipeDirection) {
      ++calls;
      // Leaving in the middle of a raise must not make the handler after this one miss its turn.
      m->TouchSwipe.Remove<&Leaver::On>(this);
    }
  };
  Leaver first{&m}, second{&m};
  m.TouchSwipe.Add<&Leaver::On>(&first);
  m.TouchSwipe.Add<&Leaver::On>(&second);
  m.OnTouchSwipe(Swipe::SwipeDirection::Left);
  m.OnTouchSwipe(Swipe::SwipeDirection::Left);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(m.TouchSwipe.size(), 1u);  // the recorder
}

TEST_F(InputFixture, OnlyTheLatestManagerIsTheInstance) {
  InputManager& first = Manager();
  EXPECT_EQ(InputManager::Instance(), &first);
  engine::SceneObject& other = scene.CreateObject("Second");
  InputManager& second = other.AddComponent<InputManager>();
  EXPECT_EQ(InputManager::Instance(), &second);
  // The object is gone by the end of the next frame. The first manager is still in the scene, yet
  // it does not become the instance again.
  scene.Destroy(other);
  Frame();
  EXPECT_EQ(InputManager::Instance(), nullptr);
}

}  // namespace
