/*
 * Feeds touch, mouse and scripted input to buttons, sliders and toggles and checks which presses
 * count and what value changes they report. Finger and mouse events go in through a callback
 * passed to Frame, and the expectations read click counters, change lists and widget state once
 * that frame has run. Presses and sets by name enter through Widgets instead and have taken effect
 * when the call returns, with no frame in between. Positions are in canvas units with y upwards,
 * equal to screen pixels except where a test changes the screen size.
 */
#include "WidgetRig.hpp"

#include "engine/base/Log.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/widgets/Panel.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/WidgetGroup.hpp"
#include "engine/widgets/Widgets.hpp"

#include <vector>

namespace engine::test {
namespace {

using Feed = Input::Feed;

// One input event per frame: touch down, move, up, cancel.
struct Ev {
  // Play treats a letter other than d, m or u as a cancel, and a cancel ignores p.
  char kind;  // 'd', 'm', 'u', 'c'
  int finger;
  Vector2 p;
};

class PressTest : public WidgetRig {
 protected:
  // Spreads the events over separate frames, so a down and its up never share one here. Taps
  // within a single frame are covered by the mouse test.
  void Play(const std::vector<Ev>& events) {
    for (const Ev& e : events) {
      Frame([&] {
        switch (e.kind) {
          case 'd':
            Feed::TouchDown(e.finger, e.p);
            break;
          case 'm':
            Feed::TouchMove(e.finger, e.p);
            break;
          case 'u':
            Feed::TouchUp(e.finger, e.p);
            break;
          default:
            Feed::TouchCancel(e.finger);
            break;
        }
      });
    }
  }
};

TEST_F(PressTest, ButtonClicksOnlyOnDownAndUpOnItWithOneFinger) {
  // The button covers 100..200 on both axes, so in and in2 both lie on it, in2 near its
  // lower-right corner, while out is clear of it.
  const Vector2 in{150, 150}, in2{190, 110}, out{400, 400};
  const struct {
    const char* what;
    std::vector<Ev> events;
    int clicks;
  } cases[] = {
      {"tap", {{'d', 0, in}, {'u', 0, in}}, 1},
      {"wobble inside", {{'d', 0, in}, {'m', 0, in2}, {'u', 0, in2}}, 1},
      {"drag out and lift outside", {{'d', 0, in}, {'m', 0, out}, {'u', 0, out}}, 0},
      {"drag out and back", {{'d', 0, in}, {'m', 0, out}, {'m', 0, in}, {'u', 0, in}}, 0},
      {"begun elsewhere", {{'d', 0, out}, {'m', 0, in}, {'u', 0, in}}, 0},
      {"cancelled", {{'d', 0, in}, {'c', 0, in}}, 0},
      // Another finger's tap elsewhere leaves the first press alone.
      {"two fingers", {{'d', 0, in}, {'d', 1, out}, {'u', 1, out}, {'u', 0, in}}, 1},
      // A second finger on a button already held is ignored.
      {"two fingers both on it", {{'d', 0, in}, {'d', 1, in2}, {'u', 1, in2}, {'u', 0, in}}, 1},
  };
  // Every case gets a fresh button and counter. The button's listener refers to the counter, so
  // the button is destroyed before the counter leaves scope.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int clicks = 0;
    Button& b = CountingButton("B", {100, 100}, {100, 100}, clicks);
    Play(c.events);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(b.isPressed());
    scene.Destroy(b.sceneObject());
    Frame();
  }
}

TEST_F(PressTest, PressedStateAndPressesThatLoseTheirWidget) {
  int clicks = 0;
  Button& b = CountingButton("B", {100, 100}, {100, 100}, clicks);
  Frame([] { Feed::TouchDown(0, {150, 150}); });
  EXPECT_TRUE(b.isPressed());

  // Hidden mid-press: the lift does nothing, even once it is back.
  b.sceneObject().SetActive(false);
  // No frame runs between hiding the button and these checks: deactivating it has to drop the
  // press at once, not at the next input update.
  EXPECT_FALSE(b.isPressed());
  EXPECT_FALSE(scene.Extension<WidgetSystem>().IsPressing(0));
  b.sceneObject().SetActive(true);
  // Finger 0 has been down all along and lifts over a button that is active again, so only the
  // dropped press keeps this from being a click.
  Frame([] { Feed::TouchUp(0, {150, 150}); });
  EXPECT_EQ(clicks, 0);

  // Made non-interactable mid-press.
  Frame([] { Feed::TouchDown(0, {150, 150}); });
  b.interactable = false;
  Frame([] { Feed::TouchUp(0, {150, 150}); });
  EXPECT_EQ(clicks, 0);
  b.interactable = true;

  // A popup that comes up over it mid-press takes the lift.
  Frame([] { Feed::TouchDown(0, {150, 150}); });
  // The panel is a later sibling covering the whole 640x960 canvas, so it lies on top at the lift
  // point although the press began on the button.
  Widget("Popup", {0, 0}, {640, 960}).AddComponent<Panel>();
  Frame([] { Feed::TouchUp(0, {150, 150}); });
  EXPECT_EQ(clicks, 0);
}

TEST_F(PressTest, MouseClicksAndIsIgnoredWhileFingersAreDown) {
  int clicks = 0;
  CountingButton("B", {100, 100}, {100, 100}, clicks);
  // The move is fed before the button goes down, so the press lands at 150,150. The pointer stays
  // there for the next click, which feeds no move.
  Frame([] {
    Feed::MouseMove({150, 150});
    Feed::MouseButton(0, true);
  });
  Frame([] { Feed::MouseButton(0, false); });
  EXPECT_EQ(clicks, 1);

  // Down and up within one frame still clicks.
  Frame([] {
    Feed::MouseButton(0, true);
    Feed::MouseButton(0, false);
  });
  EXPECT_EQ(clicks, 2);

  // A mouse drag off the button drops the press.
  Frame([] { Feed::MouseButton(0, true); });
  Frame([] { Feed::MouseMove({400, 400}); });
  Frame([] { Feed::MouseButton(0, false); });
  EXPECT_EQ(clicks, 2);

  // A platform that echoes a touch as mouse events presses once, not twice,
  // even when the echo comes a frame late.
  Frame([] {
    // The touch itself makes the third click. The mouse events in the next frame land on the same
    // button and must not make a fourth.
    Feed::TouchDown(0, {150, 150});
    Feed::TouchUp(0, {150, 150});
  });
  Frame([] {
    Feed::MouseMove({150, 150});
    Feed::MouseButton(0, true);
    Feed::MouseButton(0, false);
  });
  Frame();
  EXPECT_EQ(clicks, 3);
}

TEST_F(PressTest, SliderFollowsTheDragAndReportsEachChange) {
  SceneObject& o = Widget("Volume", {100, 400}, {400, 88});
  Slider& s = o.AddComponent<Slider>();
  // The fill starts with no size of its own, so the width and height checked below come from the
  // slider.
  RectTransform& fill = Place(scene.CreateObject("Fill", &o.transform()), {0, 0}, {0, 0});
  s.fill = "Fill";
  std::vector<float> changes;
  s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  // The bar runs from x 100 to 500, so x 200 gives (200 - 100) / 400 = 0.25 and x 400 gives 0.75,
  // which makes the fill 0.75 * 400 = 300 wide.
  Frame([] { Feed::TouchDown(0, {200, 440}); });  // a press sets the value where it lands
  EXPECT_NEAR(s.value(), 0.25f, 1e-5f);
  Frame();  // a still finger changes nothing
  Frame([] { Feed::TouchMove(0, {400, 440}); });
  EXPECT_NEAR(s.value(), 0.75f, 1e-5f);
  EXPECT_NEAR(fill.canvasRect().width(), 300.0f, 1e-3f);
  EXPECT_NEAR(fill.canvasRect().height(), 88.0f, 1e-3f);
  Frame([] { Feed::TouchMove(0, {900, 50}); });  // far off the slider: clamped, still held
  EXPECT_EQ(s.value(), 1.0f);
  Frame([] { Feed::TouchMove(0, {-50, 440}); });
  EXPECT_EQ(s.value(), 0.0f);
  Frame([] { Feed::TouchUp(0, {-50, 440}); });
  // One report each for 0.25, 0.75, 1 and 0. Neither the still frame nor the lift adds one, as the
  // value did not change.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_NEAR(changes[0], 0.25f, 1e-5f);
  EXPECT_NEAR(changes[1], 0.75f, 1e-5f);
  EXPECT_EQ(changes[2], 1.0f);
  EXPECT_EQ(changes[3], 0.0f);

  // Code sets it too; without notice when asked, and never beyond 0..1.
  s.SetValueWithoutNotify(0.5f);
  s.SetValue(0.5f);
  s.SetValue(7.0f);
  EXPECT_EQ(changes.size(), 5u);
  EXPECT_EQ(s.value(), 1.0f);

  // A gauge (not interactable) ignores presses but still blocks them.
  s.interactable = false;
  // On an interactable slider this press would set 0.25, so a value still at 1 shows it was
  // ignored.
  Frame([] { Feed::TouchDown(0, {200, 440}); });
  Frame([] { Feed::TouchUp(0, {200, 440}); });
  EXPECT_EQ(s.value(), 1.0f);
}

TEST_F(PressTest, SliderDirections) {
  // The slider is a square over 100..500, so each point lies 100 of 400 units from the left or
  // bottom edge: 0.25 in the forward directions, 1 - 0.25 = 0.75 in the reversed ones.
  const struct {
    SliderDirection direction;
    Vector2 point;
    float value;
  } cases[] = {
      {SliderDirection::LeftToRight, {200, 300}, 0.25f},
      {SliderDirection::RightToLeft, {200, 300}, 0.75f},
      {SliderDirection::BottomToTop, {300, 200}, 0.25f},
      {SliderDirection::TopToBottom, {300, 200}, 0.75f},
  };
  for (const auto& c : cases) {
    Slider& s = Widget("S", {100, 100}, {400, 400}).AddComponent<Slider>();
    s.direction = c.direction;
    Frame([&] { Feed::TouchDown(0, c.point); });
    Frame([&] { Feed::TouchUp(0, c.point); });
    EXPECT_NEAR(s.value(), c.value, 1e-5f) << static_cast<int>(c.direction);
    scene.Destroy(s.sceneObject());
    Frame();
  }
}

TEST_F(PressTest, ToggleChangeActionsFireOncePerChange) {
  SceneObject& o = Widget("Sound", {100, 100}, {100, 100});
  SceneObject& mark = Widget("Check", {0, 0}, {100, 100}, &o);
  Toggle& t = o.AddComponent<Toggle>();
  t.checkmark = "Check";
  std::vector<bool> changes;
  t.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  ASSERT_TRUE(t.isOn());

  Tap({150, 150});
  EXPECT_FALSE(t.isOn());
  EXPECT_FALSE(mark.activeSelf());
  Tap({150, 150});
  EXPECT_TRUE(t.isOn());
  EXPECT_TRUE(mark.activeSelf());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  // Neither call adds to the two recorded changes: the first changes nothing, the second is
  // silent. The silent one still has to hide the checkmark.
  t.SetIsOn(true);  // already on
  t.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark.activeSelf());
  EXPECT_EQ(changes.size(), 2u);

  // A drag off the toggle changes nothing.
  Frame([] { Feed::TouchDown(0, {150, 150}); });
  Frame([] { Feed::TouchMove(0, {400, 400}); });
  Frame([] { Feed::TouchUp(0, {400, 400}); });
  // The toggle was already off before the drag, so a press that wrongly counted would show up as
  // on.
  EXPECT_FALSE(t.isOn());
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(PressTest, PressByNameTakesTheFingersPath) {
  Screen::width = 1080;  // the press goes through screen pixels too
  Screen::height = 2340;
  int clicks = 0;
  Button& play = CountingButton("PlayButton", {100, 100}, {200, 100}, clicks);
  Toggle& sound = Widget("SoundToggle", {400, 100}, {100, 100}).AddComponent<Toggle>();
  Button& off = Widget("OffButton", {100, 300}, {100, 100}).AddComponent<Button>();
  off.interactable = false;
  SceneObject& hidden = Widget("HiddenButton", {100, 500}, {100, 100});
  hidden.AddComponent<Button>();
  hidden.SetActive(false);

  CapturingLogSink log;
  EXPECT_TRUE(Widgets::PressByName(scene, "PlayButton"));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Widgets::PressByName(scene, "SoundToggle"));
  EXPECT_FALSE(sound.isOn());
  // Checked before the refused presses below, since those log warnings into the same sink.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);

  EXPECT_FALSE(Widgets::PressByName(scene, "OffButton"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"OffButton\" not pressed: it is not interactable"));
  EXPECT_FALSE(Widgets::PressByName(scene, "HiddenButton"));
  EXPECT_FALSE(Widgets::PressByName(scene, "NoSuchButton"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no active widget \"NoSuchButton\""));

  // Under a popup's backdrop it is out of reach, as for a finger.
  Widget("Backdrop", {0, 0}, {640, 1400}).AddComponent<Panel>();
  EXPECT_FALSE(Widgets::PressByName(scene, "PlayButton"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Backdrop\" lies over it"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(play.isPressed());
}

TEST_F(PressTest, InputScriptPressesReachTheWidgets) {
  int clicks = 0;
  CountingButton("Play Button", {100, 100}, {200, 100}, clicks);
  std::string error;
  // The name after "press" may hold spaces and runs to the end of the line.
  auto script = ParseInputScript("0.05 press Play Button\n0.1 press Missing\n", "menu.txt", &error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer player(std::move(*script));
  player.SetPressHandler(&Widgets::PressFromScript, &scene);
  CapturingLogSink log;
  // Ten frames at 60 Hz last about 0.17 s, enough to pass both script times, 0.05 and 0.1.
  for (int i = 0; i < 10; ++i) Frame([&] { player.Feed(Time::timeAsDouble()); });
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no active widget \"Missing\""));
}

// A script sets a slider as a finger would: down on it, along it, up at the
// value, whichever way the bar runs; what is no slider, or is out of reach,
// is not set.
TEST_F(PressTest, SetByNameMovesASliderToTheValueAsAFingerWould) {
  Screen::width = 1080;
  Screen::height = 2340;
  for (SliderDirection direction : {SliderDirection::LeftToRight, SliderDirection::RightToLeft,
                                    SliderDirection::BottomToTop, SliderDirection::TopToBottom}) {
    SCOPED_TRACE(static_cast<int>(direction));
    Slider& s = Widget("Music Slider", {100, 100}, {400, 400}).AddComponent<Slider>();
    s.direction = direction;
    std::vector<float> changes;
    s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    // Covers both ends of the bar as well as points between. Each value differs from the one
    // before, and the first from the starting 0, so every set has a change to report and
    // changes.back() is never read from an empty list.
    for (float value : {0.25f, 0.0f, 1.0f, 0.8f}) {
      EXPECT_TRUE(Widgets::SetByName(scene, "Music Slider", value));
      EXPECT_NEAR(s.value(), value, 1e-4f);
      EXPECT_NEAR(changes.back(), value, 1e-4f);
      // A set must also end its press, or the slider would stay held by a finger that is no longer
      // there.
      EXPECT_FALSE(s.isPressed());
    }
    scene.Destroy(s.sceneObject());
    Frame();
  }
  Widget("SoundToggle", {100, 600}, {100, 100}).AddComponent<Toggle>();
  Slider& off = Widget("Off", {100, 800}, {300, 50}).AddComponent<Slider>();
  off.interactable = false;
  CapturingLogSink log;
  EXPECT_FALSE(Widgets::SetByName(scene, "SoundToggle", 0.5f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"SoundToggle\" is no slider"));
  EXPECT_FALSE(Widgets::SetByName(scene, "Off", 0.5f));
  // Still the starting value, so the refused set did not move it part of the way.
  EXPECT_EQ(off.value(), 0.0f);
  EXPECT_FALSE(Widgets::SetByName(scene, "Missing", 0.5f));
}

TEST_F(PressTest, InputScriptSetsReachTheSliders) {
  Slider& s = Widget("Music Slider", {100, 100}, {400, 60}).AddComponent<Slider>();
  std::string error;
  // The last word is the value and what stands between it and "set" is the name, spaces included.
  auto script = ParseInputScript("0.05 set Music Slider 0.6\n0.1 set Music Slider 0.2\n", "o.txt", &error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer player(std::move(*script));
  player.SetSetHandler(&Widgets::SetFromScript, &scene);
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  for (int i = 0; i < 10; ++i) Frame([&] { player.Feed(Time::timeAsDouble()); });
  EXPECT_TRUE(player.finished());
  EXPECT_NEAR(s.value(), 0.2f, 1e-4f);
  // Counts on the second set reporting two changes, the last being 0.2, so the third from the end
  // is where the first set finished. With fewer than three reports the index wraps round and at()
  // throws.
  EXPECT_NEAR(seen.at(seen.size() - 3), 0.6f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
