/*
 * Feeds raw touch, key and mouse events into Input and checks what a game would read back in each
 * frame. A test opens a frame, feeds events, then queries; the next frame turns fresh presses into
 * held ones and drops finished touches. All of this is static state shared by the whole program,
 * which is why every test starts from a reset. The last test goes further and follows tap counts
 * over a run of touches.
 */
#include "engine/input/Input.hpp"

#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Feed = Input::Feed;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Screen::Reset();
    Input::Reset();
  }
  void TearDown() override { Input::Reset(); }

  // Time moves first, then the input frame opens. Events fed after this call belong to the new
  // frame, so tests feed only once it has run.
  static void Frame(float dt = 1.0f / 60.0f) {
    Time::BeginFrame(dt);
    Feed::BeginFrame();
  }

  // Lists the phases in the order Input holds the touches, so a comparison checks their number and
  // order as well.
  static std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> phases;
    for (int i = 0; i < Input::touchCount(); ++i) phases.push_back(Input::GetTouch(i).phase);
    return phases;
  }
};

using P = TouchPhase;

TEST_F(InputTest, TouchPhasesOverFrames) {
  Frame();
  Feed::TouchDown(7, {10, 10});
  ASSERT_EQ(Phases(), (std::vector{P::Began}));
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);

  Frame();
  Feed::TouchMove(7, {10, 10});  // not a move
  EXPECT_EQ(Phases(), (std::vector{P::Stationary}));

  Frame();
  Feed::TouchMove(7, {15, 12});
  Feed::TouchMove(7, {20, 15});
  Feed::TouchDown(8, {200, 300});
  EXPECT_EQ(Phases(), (std::vector{P::Moved, P::Began}));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 15));
  // Both moves of the frame are summed up, from (10, 10) to (20, 15).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
  // Measured from the touch's last change, which was its start two frames ago: the frame in
  // between brought a move to the same place and does not count.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 2.0f / 60.0f);

  Frame();
  EXPECT_EQ(Phases(), (std::vector{P::Stationary, P::Stationary}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  Feed::TouchUp(7, {20, 15});
  Feed::TouchCancel(8);
  EXPECT_EQ(Phases(), (std::vector{P::Ended, P::Canceled}));

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // Asking for a touch that is not there gives one marked as cancelled instead of failing.
  EXPECT_EQ(Input::GetTouch(0).phase, P::Canceled);  // out of range
}

TEST_F(InputTest, TouchBeganAndEndedInOneFrameShowsBothPhases) {
  Frame();
  Feed::TouchDown(1, {50, 50});
  Feed::TouchDown(2, {300, 50});
  Feed::TouchUp(1, {52, 50});
  Feed::TouchMove(1, {90, 90});  // after its end: ignored
  // The lift is held back for a frame; otherwise a game that looks once per frame would never see
  // this touch begin.
  EXPECT_EQ(Phases(), (std::vector{P::Began, P::Began}));

  Frame();
  EXPECT_EQ(Phases(), (std::vector{P::Ended, P::Stationary}));
  // The place of the lift, not the (90, 90) fed after it.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(52, 50));

  // The finished touch is dropped, the other keeps its place in the order.
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, TouchesBeyondTheLimitAreIgnored) {
  Frame();
  // Runs up to and including kMaxTouches, one finger more than can be held.
  for (int f = 0; f <= Input::kMaxTouches; ++f) Feed::TouchDown(f, {static_cast<float>(10 * f), 10.0f});
  EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
  Frame();
  Feed::TouchUp(Input::kMaxTouches, {0, 0});  // never went down
  EXPECT_EQ(Phases(), std::vector<TouchPhase>(Input::kMaxTouches, P::Stationary));
}

TEST_F(InputTest, KeysAndButtonsAreDownAndUpOnlyInTheirFrame) {
  Frame();
  Feed::KeyDown(KeyCode::Escape);
  Feed::MouseButton(0, true);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));

  Frame();
  Feed::KeyDown(KeyCode::Escape);  // repeats while held
  Feed::MouseButton(0, true);
  // A repeat for a key already held must not look like a new press.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Frame();
  Feed::KeyUp(KeyCode::Escape);
  Feed::MouseButton(0, false);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));

  // Pressed and released between two frames: both seen in the frame.
  Feed::KeyDown(KeyCode::Space);
  Feed::KeyUp(KeyCode::Space);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  // Down and up are remembered for the frame, while the held state follows the last event.
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));

  // Nonsense from a script is ignored, not trusted.
  Feed::MouseButton(7, true);
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButton(-1));
  Feed::KeyDown(static_cast<KeyCode>(250));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(250)));
}

TEST_F(InputTest, TapCount) {
  // Radius 40 px at the default density.
  struct Tap {
    float gapBefore;  // seconds since the previous touch ended
    Vector2 at;
    float held;
    Vector2 wander;  // moved this far away and back before it ends
    bool cancelled;
    int expected;
    const char* why;
  };
  // The rows are one continuous story, each building on the touch before it, so they cannot be
  // reordered or taken out alone. Near means within 40 px: (110, 95) is about 11 px from (100,
  // 100), while 300 is 200 px away. The time limit lies between the 0.4 and 0.7 rows.
  const Tap taps[] = {
      {1.0f, {100, 100}, 0.1f, {0, 0}, false, 1, "first"},
      {0.2f, {110, 95}, 0.1f, {0, 0}, false, 2, "quick and near"},
      {0.4f, {100, 100}, 0.1f, {5, 0}, false, 3, "again, with a jitter"},
      {0.7f, {100, 100}, 0.1f, {0, 0}, false, 1, "too late"},
      {0.2f, {300, 100}, 0.1f, {0, 0}, false, 1, "too far"},
      {0.2f, {300, 100}, 1.0f, {0, 0}, false, 2, "held long: counts itself, breaks the run"},
      {0.2f, {300, 100}, 0.1f, {0, 0}, false, 1, "after a long press"},
      {0.2f, {300, 100}, 0.1f, {80, 0}, false, 2, "a swipe: counts itself, breaks the run"},
      {0.2f, {300, 100}, 0.1f, {0, 0}, false, 1, "after a swipe"},
      {0.2f, {300, 100}, 0.05f, {0, 0}, true, 2, "cancelled: counts itself, breaks the run"},
      {0.1f, {300, 100}, 0.1f, {0, 0}, false, 1, "after a cancel"},
  };
  for (const Tap& t : taps) {
    Frame(t.gapBefore);
    Feed::TouchDown(0, t.at);
    // Read as soon as the finger lands, when nobody knows yet how the touch will end. That is why
    // a long press or swipe still counts itself, and the damage shows in the next row.
    EXPECT_EQ(Input::GetTouch(0).tapCount, t.expected) << t.why;
    Frame(t.held / 2);
    // The touch later ends back where it began, so the 80 px swipe can only be told by how far it
    // strayed on the way; 5 px passes as jitter.
    Feed::TouchMove(0, t.at + t.wander);
    Frame(t.held / 2);
    if (t.cancelled) {
      Feed::TouchCancel(0);
    } else {
      Feed::TouchUp(0, t.at);
    }
    Frame();
  }

  Screen::dpi = 480.0f;  // a dense phone: 120 px is still near
  // A second's pause is longer than the 0.7 that was too late above, so this touch begins a new
  // run.
  Frame(1.0f);
  Feed::TouchDown(0, {100, 100});
  Frame(0.1f);
  Feed::TouchUp(0, {100, 100});
  Frame(0.1f);
  // 100 px from the last touch, too far for the 40 px radius but within the 120 px of this
  // density.
  Feed::TouchDown(0, {200, 100});
  EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

}  // namespace
}  // namespace engine
