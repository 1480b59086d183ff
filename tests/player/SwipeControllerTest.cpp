#include "InputFixture.hpp"

#include "engine/input/GamepadKeys.hpp"
#include "engine/scene/Camera.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using Strings = std::vector<std::string>;

struct DragCase {
  const char* name;
  std::vector<Vector2> offsets;  // from mid-screen: down, moves, up
  Strings swipes;
  int taps;
};

// Without a camera the swipes are measured through a 45 degree lens at
// depth 2: on a 960-pixel screen 0.08 world units is 46.35 pixels.
class SwipeControllerTouch : public InputFixture, public testing::WithParamInterface<DragCase> {};

TEST_P(SwipeControllerTouch, DragBecomes) {
  const DragCase& c = GetParam();
  std::vector<Vector2> points;
  for (const Vector2& o : c.offsets) points.push_back(Vector2(kCx, kCy) + o);
  Drag(points);
  Idle(2);
  EXPECT_EQ(recorder.Swipes(), c.swipes);
  EXPECT_EQ(recorder.Only("tap").size(), static_cast<std::size_t>(c.taps));
  EXPECT_TRUE(recorder.Only("double tap").empty());
}

std::vector<Vector2> Slow(Vector2 step, int frames) {
  std::vector<Vector2> points{{0, 0}};
  for (int i = 1; i <= frames; ++i) points.push_back(step * static_cast<float>(i));
  return points;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeControllerTouch,
    testing::Values(
        DragCase{"Right", {{0, 0}, {100, 0}, {100, 0}}, {"swipe Right"}, 0},
        DragCase{"Left", {{0, 0}, {-100, 0}, {-100, 0}}, {"swipe Left"}, 0},
        DragCase{"Up", {{0, 0}, {0, 100}, {0, 100}}, {"swipe Up"}, 0},
        // Nothing swipes down, and a long drag is no tap.
        DragCase{"Down", {{0, 0}, {0, -100}, {0, -100}}, {}, 0},
        DragCase{"ShortIsATap", {{0, 0}, {20, 5}, {30, 0}}, {}, 1},
        DragCase{"JustShort", {{0, 0}, {46, 0}}, {}, 1},
        DragCase{"JustLongEnough", {{0, 0}, {47, 0}}, {"swipe Right"}, 0},
        DragCase{"LiftFrameCounts", {{0, 0}, {0, 60}}, {"swipe Up"}, 0},
        DragCase{"DiagonalMoreSideways", {{0, 0}, {80, 60}, {80, 60}}, {"swipe Right"}, 0},
        DragCase{"DiagonalEvenIsUp", {{0, 0}, {70, 70}, {70, 70}}, {"swipe Up"}, 0},
        DragCase{"DiagonalUpLeft", {{0, 0}, {-60, 80}, {-60, 80}}, {"swipe Up"}, 0},
        // Measured from where the finger went down, however slowly it goes.
        DragCase{"SlowRight", Slow({2, 0}, 60), {"swipe Right"}, 0},
        DragCase{"SlowAndShortIsATap", Slow({0, 0.5f}, 60), {}, 1},
        // Down first: the gesture stays open and turns into a lane change.
        DragCase{"DownThenLeft", {{0, 0}, {0, -100}, {-120, -110}, {-120, -110}}, {"swipe Left"}, 0},
        DragCase{"DownThenAlongDown", {{0, 0}, {0, -60}, {30, -100}, {30, -100}}, {}, 0},
        // One gesture, one swipe: the rest of the movement is ignored.
        DragCase{
            "OnePerGesture", {{0, 0}, {100, 0}, {100, 200}, {-200, 200}, {-200, 200}}, {"swipe Right"}, 0}),
    [](const testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

TEST_F(InputFixture, SwipeControllerFollowsOnlyTheFirstTouch) {
  Frame([] { engine::Input::Feed::TouchDown(3, {kCx, kCy}); });
  Frame([] { engine::Input::Feed::TouchDown(4, {100, 100}); });
  Frame([] { engine::Input::Feed::TouchMove(4, {100, 400}); });
  Frame([] { engine::Input::Feed::TouchMove(3, {kCx - 100, kCy}); });
  Frame([] {
    engine::Input::Feed::TouchUp(3, {kCx - 100, kCy});
    engine::Input::Feed::TouchUp(4, {100, 400});
  });
  Idle(1);
  EXPECT_EQ(recorder.Swipes(), Strings{"swipe Left"});
}

TEST_F(InputFixture, SwipeControllerMeasuresThroughTheMainCamera) {
  // A 60 degree lens: 0.08 world units at depth 2 is 33.26 pixels of 960.
  engine::Camera& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  Drag({{kCx, kCy}, {kCx + 33, kCy}});
  EXPECT_TRUE(recorder.Swipes().empty());
  Idle(1);
  Drag({{kCx, kCy}, {kCx + 34, kCy}});
  EXPECT_EQ(recorder.Swipes(), Strings{"swipe Right"});
}

TEST_F(InputFixture, SwipeControllerCancelledTouchIsNoTap) {
  Frame([] { engine::Input::Feed::TouchDown(0, {kCx, kCy}); });
  Frame([] { engine::Input::Feed::TouchCancel(0); });
  Idle(1);
  EXPECT_TRUE(recorder.entries.empty());
}

TEST_F(InputFixture, SwipeControllerRaisesAtMostOneSwipeAFrameAndTheSenderIsTheManager) {
  Frame([] { engine::Input::Feed::TouchDown(0, {kCx, kCy}); });
  // A touch swipe and an arrow key in the same frame: the touch wins.
  Frame([] {
    engine::Input::Feed::TouchMove(0, {kCx, kCy + 100});
    engine::Input::Feed::KeyDown(engine::KeyCode::LeftArrow);
  });
  Frame([] {
    engine::Input::Feed::TouchUp(0, {kCx, kCy + 100});
    engine::Input::Feed::KeyUp(engine::KeyCode::LeftArrow);
  });
  Frame([] { engine::Input::Feed::KeyDown(engine::KeyCode::RightArrow); });
  Idle(2);
  EXPECT_EQ(recorder.Swipes(), (Strings{"swipe Up", "swipe Right"}));
  EXPECT_EQ(recorder.lastSender, manager);
}

struct MouseCase {
  const char* name;
  Vector2 delta;
  Strings swipes;
};

class SwipeControllerMouse : public InputFixture, public testing::WithParamInterface<MouseCase> {};

TEST_P(SwipeControllerMouse, DragBecomes) {
  MouseDrag({200, 300}, Vector2(200, 300) + GetParam().delta);
  Idle(1);
  EXPECT_EQ(recorder.Swipes(), GetParam().swipes);
  EXPECT_TRUE(recorder.Only("tap").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeControllerMouse,
    testing::Values(MouseCase{"ThreePixels", {3, 0}, {}}, MouseCase{"JustShort", {0, 4.9f}, {}},
                    MouseCase{"FivePixels", {0, 5}, {"swipe Up"}},
                    // Later tests win: Left over Up, Right over Up.
                    MouseCase{"UpLeftIsLeft", {-10, 10}, {"swipe Left"}},
                    MouseCase{"UpRightIsRight", {10, 10}, {"swipe Right"}},
                    MouseCase{"SteepUpRightIsStillRight", {3, 10}, {"swipe Right"}},
                    MouseCase{"VerySteepIsUp", {2, 10}, {"swipe Up"}}, MouseCase{"Down", {0, -40}, {}},
                    MouseCase{"DownLeft", {-40, -30}, {"swipe Left"}}),
    [](const testing::TestParamInfo<MouseCase>& p) { return std::string(p.param.name); });

TEST_F(InputFixture, SwipeControllerMouseShortDragAfterASwipeGivesNothing) {
  MouseDrag({100, 100}, {100, 300});
  Frame([] { engine::Input::Feed::MouseMove({100, 100}); });
  Frame([] { engine::Input::Feed::MouseButton(0, true); });
  Frame([] { engine::Input::Feed::MouseMove({100, 102}); });
  Frame([] { engine::Input::Feed::MouseButton(0, false); });
  EXPECT_EQ(recorder.Swipes(), Strings{"swipe Up"});
  EXPECT_EQ(SwipeController::swipeDirection, Swipe::SwipeDirection::None);
}

TEST_F(InputFixture, DoubleTapTiming) {
  // The first tap of a session pairs with nothing, even this early.
  Idle(3);
  Tap({kCx, kCy});
  // Taps 17 frames (0.283 s) apart pair up, each with the one before...
  Idle(15);
  Tap({kCx, kCy});
  Idle(15);
  Tap({kCx, kCy});
  // ...19 frames (0.317 s) apart they do not.
  Idle(17);
  Tap({kCx, kCy});
  Strings raised;
  for (const auto& e : recorder.entries) raised.push_back(e.what);
  EXPECT_EQ(raised, (Strings{"tap", "tap", "double tap", "tap", "double tap", "tap"}));
}

struct SensitivityCase {
  float option;  // TempData's option; 0 means not loaded
  float saved;   // in the store
  float pixels;  // drag to the right
  bool swipe;
};

void PrintTo(const SensitivityCase& c, std::ostream* os) {
  *os << "option " << c.option << ", saved " << c.saved << ", " << c.pixels << " px";
}

class SwipeSensitivity : public InputFixture, public testing::WithParamInterface<SensitivityCase> {};

// Thresholds scale by 1.5 - sensitivity: 46.35 px at 0.5, 23.2 at 1, 64.9 at 0.1.
TEST_P(SwipeSensitivity, TouchThreshold) {
  const SensitivityCase& c = GetParam();
  SaveData::SetSensitivity(c.saved);
  TempData::OptionSensitivity = c.option;
  Drag({{kCx, kCy}, {kCx + c.pixels, kCy}});
  EXPECT_EQ(recorder.Swipes().size(), c.swipe ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SwipeSensitivity,
    testing::Values(SensitivityCase{0.5f, 0.5f, 40, false}, SensitivityCase{1.0f, 0.5f, 24, true},
                    SensitivityCase{1.0f, 0.5f, 22, false}, SensitivityCase{0.1f, 0.5f, 60, false},
                    SensitivityCase{0.1f, 0.5f, 66, true},
                    // Not loaded by the menus yet: the saved value counts.
                    SensitivityCase{0.0f, 1.0f, 24, true}, SensitivityCase{0.0f, 0.1f, 60, false},
                    // Out of range either way is clamped.
                    SensitivityCase{5.0f, 0.5f, 22, false}, SensitivityCase{0.0f, -3.0f, 60, false}));

TEST_F(InputFixture, SensitivityScalesTheMouseAndTheOtherRecogniserToo) {
  TempData::OptionSensitivity = 1.0f;
  MouseDrag({100, 100}, {103, 100});  // 5 px halved: 2.5
  Manager().useSwipeMethod1 = true;
  Drag({{kCx, kCy}, {kCx, kCy + 11}, {kCx, kCy + 11}});  // 20 px halved: 10
  EXPECT_EQ(recorder.Swipes(), (Strings{"swipe Right", "swipe Up"}));
}

}  // namespace

// Keys and pads reach the player as swipes: Space jumps as Up does, and a
// pad's d-pad, stick and A arrive as those keys.
TEST_F(InputFixture, SpaceAndAPadSwipeAsTheArrowKeysDo) {
  for (const engine::KeyCode key : {engine::KeyCode::Space, engine::KeyCode::UpArrow}) {
    recorder.entries.clear();
    Frame([key] { engine::Input::Feed::KeyDown(key); });
    Frame([key] { engine::Input::Feed::KeyUp(key); });
    Idle(1);
    EXPECT_EQ(recorder.Swipes(), Strings{"swipe Up"}) << static_cast<int>(key);
  }

  engine::GamepadKeys pad;
  auto with = [&](engine::GamepadState state) { return [&pad, state] { pad.Update(state); }; };
  recorder.entries.clear();
  engine::GamepadState left;
  left.left = true;
  engine::GamepadState stickRight;
  stickRight.stick = {0.9f, 0.1f};
  engine::GamepadState a;
  a.a = true;
  Frame(with(left));
  Frame(with(left));  // held: one lane, not one a frame
  Frame(with({}));
  Frame(with(stickRight));
  Frame(with({}));
  Frame(with(a));
  Frame(with({}));
  Idle(1);
  EXPECT_EQ(recorder.Swipes(), (Strings{"swipe Left", "swipe Right", "swipe Up"}));
}
