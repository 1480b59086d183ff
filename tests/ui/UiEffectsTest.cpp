// The small UI effects over game time: the pulsing text, the fading image,
// the colour cycle, and the click a button makes.
#include "core/TempData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/WidgetRig.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "services/AudioManager.hpp"
#include "services/GameAudioController.hpp"
#include "ui/ButtonSoundController.hpp"
#include "ui/ColorChange.hpp"
#include "ui/ImageFade.hpp"
#include "ui/TextPulse.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using engine::Vector4;

constexpr float kDt = 1.0f / 60.0f;

// TempData is static, so a multiplier or reduced motion option set by one test would still hold in
// the next. It is reset after the rig is up and again before the rig comes down.
class UiEffectsTest : public engine::test::WidgetRig {
 protected:
  void SetUp() override {
    WidgetRig::SetUp();
    TempData::ResetToInitial();
  }
  void TearDown() override {
    TempData::ResetToInitial();
    WidgetRig::TearDown();
  }
  // Frames until `seconds` of game time have gone by since the rig started.
  void Until(float seconds) {
    while (engine::Time::time < seconds - 1e-4f) Frame();
  }
};

// The multiplier in TempData is the switch: above zero the effect drives scale, colour and
// particles, and at zero a single frame has to undo all three.
TEST_F(UiEffectsTest, TextPulsesWhileTheScoreMultiplierLastsAndSettlesTheFrameAfter) {
  engine::SceneObject& label = Widget("Multiplier", {100, 100}, {200, 80});
  engine::Text& text = label.AddComponent<engine::Text>();
  text.color = Vector4(1, 1, 1, 1);
  engine::SceneObject& sparks = scene.CreateObject("Sparks", &label.transform());
  sparks.SetActive(false);
  const Vector4 gold(1.0f, 0.8f, 0.0f, 1.0f);
  TextPulse& pulse = label.AddComponent<TextPulse>();
  pulse.pulseColor = gold;
  pulse.particles = &sparks;

  TempData::ScoreMultiplierTimeRemaining = 10.0f;
  // The scale follows 1 + 0.2 sin(t) of the time pulsed, rising above 1 and
  // falling below it after half a turn.
  for (const float t : {0.5f, 1.5f, 4.0f}) {
    SCOPED_TRACE(t);
    // Until counts from the rig's start, not from the previous sample, so the times have to rise.
    // A time already past would run no frames.
    Until(t);
    // Taken from the effect's own clock, so the scale can be held to 1e-5 while the clock itself
    // gets a frame of slack. At 1.5 seconds the scale is about 1.2, at 4 seconds about 0.85.
    const float s = 1.0f + 0.2f * std::sin(pulse.pulse);
    EXPECT_NEAR(pulse.pulse, t, kDt + 1e-3f);
    EXPECT_NEAR(label.transform().localScale().x, s, 1e-5f);
    EXPECT_NEAR(label.transform().localScale().y, s, 1e-5f);
    EXPECT_FLOAT_EQ(label.transform().localScale().z, 1.0f);
    EXPECT_EQ(text.color, gold);
    EXPECT_TRUE(sparks.activeSelf());
  }
  EXPECT_LT(label.transform().localScale().x, 0.9f);

  TempData::ScoreMultiplierTimeRemaining = 0.0f;
  Frame();
  EXPECT_EQ(label.transform().localScale(), Vector3(1.0f));
  EXPECT_EQ(text.color, Vector4(1, 1, 1, 1));
  EXPECT_EQ(pulse.pulse, 0.0f);
  EXPECT_FALSE(sparks.activeSelf());
}

TEST_F(UiEffectsTest, ImageFadeRequestsEaseTheAlphaAndNoSwitchLeavesItDim) {
  struct Case {
    const char* name;
    bool in, out;
    float startAlpha, afterOneSecond;
  };
  // A fade renewed every frame with the full duration moves a 1/60 of the
  // way each frame: 1 - 0.8 (59/60)^60 after a second of fading in.
  const float eased = 1.0f - 0.8f * std::pow(59.0f / 60.0f, 60.0f);
  for (const Case c : {Case{"off", false, false, 0.2f, 0.2f}, Case{"in", true, false, 0.2f, eased},
                       Case{"out", false, true, 0.2f, 0.2f}}) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& flash = Widget(c.name, {0, 0}, {640, 960});
    engine::Image& image = flash.AddComponent<engine::Image>();
    ImageFade& fade = flash.AddComponent<ImageFade>();
    fade.FadeInSwitch = c.in;
    fade.FadeOutSwitch = c.out;
    Frame();
    // The first frame leaves the image at 0.2 even with fade in on, so the sixty that follow are
    // sixty easing steps: (59/60)^60 is about 0.365, and 1 - 0.8 * 0.365 gives 0.708. Fading out
    // starts at the dim alpha it heads for and so shows no change.
    EXPECT_FLOAT_EQ(image.color.a, c.startAlpha);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(image.color.a, c.afterOneSecond, 0.005f);
    scene.Destroy(flash);
    Frame();
  }

  // Fading out from full brightness heads back down to the dim alpha.
  engine::SceneObject& flash = Widget("Back", {0, 0}, {640, 960});
  engine::Image& image = flash.AddComponent<engine::Image>();
  ImageFade& fade = flash.AddComponent<ImageFade>();
  Frame();
  // Set after the first frame, because that frame leaves the image at its dim alpha, as the cases
  // above show, and would wipe out an earlier value.
  image.SetAlpha(1.0f);
  fade.FadeOutSwitch = true;
  for (int i = 0; i < 120; ++i) Frame();
  // By the same easing, 120 steps leave 0.2 + 0.8 * (59/60)^120, about 0.31. Each step covers a
  // share of what is left, so the alpha nears 0.2 without reaching it.
  EXPECT_LT(image.color.a, 0.35f);
  EXPECT_GT(image.color.a, 0.2f);
}

TEST_F(UiEffectsTest, ImageFadeFlashesOnItsOwnAboutEveryFourSecondsFadingOutFirst) {
  engine::SceneObject& flash = Widget("WhiteScreen", {0, 0}, {640, 960});
  engine::Image& image = flash.AddComponent<engine::Image>();
  ImageFade& fade = flash.AddComponent<ImageFade>();
  fade.AutoFadeSwitch = true;

  // The clock rises from 1 to 3 while fading out (towards the dim alpha it
  // starts at, so nothing shows), then falls back below 1 while fading in.
  struct Sample {
    float at;
    bool fadingOut;
    float minAlpha, maxAlpha;
  };
  // The phase turns near 2, 4 and 6 seconds, and the samples stand 0.1 to 0.2 seconds to either
  // side, so a frame of drift can't put one in the wrong phase. The image is brightest around 4
  // seconds.
  for (const Sample s :
       {Sample{0.1f, true, 0.2f, 0.2f}, Sample{1.9f, true, 0.2f, 0.2f}, Sample{2.2f, false, 0.2f, 0.5f},
        Sample{3.9f, false, 0.8f, 1.0f}, Sample{4.2f, true, 0.7f, 1.0f}, Sample{5.9f, true, 0.2f, 0.4f},
        Sample{6.2f, false, 0.2f, 0.4f}}) {
    SCOPED_TRACE(s.at);
    Until(s.at);
    // fade.seconds tells the phase as well as a count: 20 to 23 while fading out, 0 to 3 while
    // fading in. The ranges don't meet, so a sample in the wrong phase fails here.
    if (s.fadingOut) {
      EXPECT_GE(fade.seconds, 20);
      EXPECT_LE(fade.seconds, 23);
    } else {
      EXPECT_GE(fade.seconds, 0);
      EXPECT_LE(fade.seconds, 3);
    }
    // The clock may pass 1 or 3 by a frame's step before it turns; 0.05 is three steps of 1/60.
    EXPECT_GE(fade.counter, 0.95f);
    EXPECT_LE(fade.counter, 3.05f);
    EXPECT_GE(image.color.a, s.minAlpha - 1e-4f);
    EXPECT_LE(image.color.a, s.maxAlpha + 1e-4f);
  }
}

TEST_F(UiEffectsTest, ColorChangeCyclesThroughItsListEasingEachTransition) {
  const Vector4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
  engine::SceneObject& o = Widget("Glow", {0, 0}, {100, 100});
  engine::Image& image = o.AddComponent<engine::Image>();
  ColorChange& change = o.AddComponent<ColorChange>();
  change.allowedColours = {red, green, blue};
  change.target = &image;

  Frame();
  // The first target is the second colour, reached from white.
  EXPECT_EQ(change.colourIndex, 1);
  EXPECT_EQ(change.targetColour, green);
  Until(0.5f);
  // Midway from white to green is (0.5, 1, 0.5, 1). The slack of 0.02 is a little more than one
  // frame's share of a one-second transition, 1/60.
  const Vector4 halfway = Vector4(1.0f) + (green - Vector4(1.0f)) * 0.5f;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(change.currectColour[i], halfway[i], 0.02f) << i;
  EXPECT_EQ(image.color, change.currectColour);

  // Seeded with the target already chosen, so the loop adds just the changes. With a change near
  // each full second, 4.5 seconds sees 1, 2, 0, 1, 2: the index wraps after the last colour.
  std::vector<int> targets{change.colourIndex};
  while (engine::Time::time < 4.5f) {
    Frame();
    if (change.colourIndex != targets.back()) targets.push_back(change.colourIndex);
  }
  EXPECT_EQ(targets, (std::vector<int>{1, 2, 0, 1, 2}));
  // Each transition starts where the last one ended.
  EXPECT_EQ(change.startColour, green);

  engine::SceneObject& single = Widget("Single", {0, 0}, {100, 100});
  ColorChange& one = single.AddComponent<ColorChange>();
  one.allowedColours = {blue};
  while (engine::Time::time < 7.0f) {
    Frame();
    EXPECT_EQ(one.colourIndex, 0);
    EXPECT_EQ(one.targetColour, blue);
  }
  EXPECT_NEAR(one.currectColour.b, 1.0f, 0.02f);
  // White and blue both have a full blue channel, so it is the red one that proves the colour left
  // white.
  EXPECT_NEAR(one.currectColour.r, 0.0f, 0.02f);
}

// Reduced motion: each effect's moving part, watched over a whole flash
// cycle, with the option off (it moves), on (it holds), and turned off again
// (it moves from the next frames on).
TEST_F(UiEffectsTest, ReducedMotionHoldsPulsesFlashesAndColourCyclesAndLetsGoWhenOff) {
  struct Case {
    const char* name;
    // Makes the effect on a new widget; answers what moves.
    std::function<std::function<float()>(engine::SceneObject&)> make;
  };
  const Case cases[] = {
      {"pulse",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::Text>();
         o.AddComponent<TextPulse>();
         // Enough to outlast a run of about ten seconds, so a pulse that holds still does so
         // because of the option.
         TempData::ScoreMultiplierTimeRemaining = 1000.0f;
         // The probe refers to the widget itself, so it may be called until the widget is
         // destroyed at the end of the run.
         return std::function<float()>([&o] { return o.transform().localScale().x; });
       }},
      {"flash",
       [](engine::SceneObject& o) {
         engine::Image& image = o.AddComponent<engine::Image>();
         o.AddComponent<ImageFade>().AutoFadeSwitch = true;
         return std::function<float()>([&image] { return image.color.a; });
       }},
      {"colour cycle",
       [](engine::SceneObject& o) {
         engine::Image& image = o.AddComponent<engine::Image>();
         ColorChange& change = o.AddComponent<ColorChange>();
         change.allowedColours = {Vector4(1, 0, 0, 1), Vector4(0, 0, 1, 1)};
         change.target = &image;
         return std::function<float()>([&image] { return image.color.r; });
       }},
  };
  // How far the watched value ranges over the next `seconds`.
  const auto range = [this](const std::function<float()>& value, float seconds) {
    float low = value(), high = low;
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      Frame();
      low = std::min(low, value());
      high = std::max(high, value());
    }
    return high - low;
  };
  for (const Case& c : cases) {
    for (const bool reduced : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reduced ? ", reduced" : ", full"));
      TempData::OptionReducedMotion = reduced;
      engine::SceneObject& o = Widget(c.name, {0, 0}, {200, 200});
      const std::function<float()> value = c.make(o);
      Frame();
      range(value, 1.0f);  // a reduced flash settles at its dim alpha
      if (reduced) {
        EXPECT_LT(range(value, 4.5f), 0.01f);
        // Turned off on the same widget, so the check below shows a held effect starting again,
        // not a new one starting fresh.
        TempData::OptionReducedMotion = false;
      }
      // Serves both runs. A full pulse passes its peak near 1.57 seconds and its trough near 4.71,
      // both inside the window, so its scale ranges over about 0.4.
      EXPECT_GT(range(value, 4.5f), 0.1f);
      scene.Destroy(o);
      Frame();
      TempData::ScoreMultiplierTimeRemaining = 0.0f;
    }
  }
}

TEST_F(UiEffectsTest, ReducedMotionKeepsFadesButShortensThem) {
  float alpha[2] = {};
  for (const bool reduced : {false, true}) {
    TempData::OptionReducedMotion = reduced;
    engine::SceneObject& o = Widget("Fade", {0, 0}, {640, 960});
    engine::Image& image = o.AddComponent<engine::Image>();
    o.AddComponent<ImageFade>().FadeInSwitch = true;
    for (int i = 0; i < 30; ++i) Frame();
    alpha[reduced] = image.color.a;
    scene.Destroy(o);
    Frame();
  }
  // Half a second in: the full fade is under way, the short one further on.
  EXPECT_GT(alpha[false], 0.4f);
  EXPECT_GT(alpha[true], alpha[false] + 0.1f);
}

TEST_F(UiEffectsTest, ColorChangeWithoutColoursOrDurationNeitherCrashesNorSpins) {
  engine::CapturingLogSink log;
  ColorChange& none = Widget("None", {0, 0}, {100, 100}).AddComponent<ColorChange>();
  ColorChange& instant = Widget("Instant", {0, 0}, {100, 100}).AddComponent<ColorChange>();
  instant.allowedColours = {Vector4(1, 0, 0, 1), Vector4(0, 1, 0, 1)};
  instant.changeDuration = 0.0f;
  Frame();
  EXPECT_TRUE(log.Contains("ColorChange: no colours to cycle through on None"));
  EXPECT_EQ(none.currectColour, Vector4(1.0f));
  // One instant transition a frame.
  const int before = instant.colourIndex;
  Frame();
  EXPECT_NE(instant.colourIndex, before);
  EXPECT_EQ(instant.startColour, instant.targetColour);
}

TEST_F(UiEffectsTest, OnlyStandardButtonsClick) {
  // Declared first and so destroyed last: the audio objects built in the block below have to be
  // gone before it.
  audio_test::RecordingBackendScope backend;
  engine::MemorySettingsStore store;
  SaveData::Attach(&store);
  AudioManager::SFXMuted = AudioManager::MusicMuted = false;
  {
    engine::Scene::SetCurrent(&scene);
    scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    engine::SceneObject& audio = scene.CreateObject("AudioManager");
    audio.AddComponent<engine::AudioSource>();
    audio.AddComponent<engine::AudioSource>();
    audio.AddComponent<AudioManager>();
    GameAudioController& sounds = scene.CreateObject("Sounds").AddComponent<GameAudioController>();
    sounds.StandardUIClick = audio_test::Clip("Click", 0.05f);

    struct Case {
      const char* button;
      const char* type;  // as the scene writes it
      std::size_t clicks;
    };
    // The type is raw JSON text: names carry their own quotes and numbers don't, so both spellings
    // are covered. A plain 0 has to act like STANDARD_BUTTON, and 1 must stay silent.
    const Case cases[] = {{"Play", R"("STANDARD_BUTTON")", 1},
                          {"Back", R"("BACK_BUTTON")", 0},
                          {"Mute", R"("NONE")", 0},
                          {"Ok", "0", 1},
                          {"Close", "1", 0}};
    float x = 20;
    for (const Case& c : cases) {
      engine::Button& button = Widget(c.button, {x, 20}, {100, 100}).AddComponent<engine::Button>();
      x += 120;
      const auto json = engine::JsonValue::Parse(std::string(R"({"ButtonType": )") + c.type + "}");
      ASSERT_TRUE(json);
      button.sceneObject().AddComponent<ButtonSoundController>().Configure(*json);
    }
    Frame();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.button);
      // The recorder keeps the starts of earlier presses, so each button is judged by the
      // difference: when Ok is pressed, Play's click is already in the count.
      const std::size_t before = backend.recorder->StartsOf("Click").size();
      ASSERT_TRUE(engine::Widgets::PressByName(scene, c.button));
      EXPECT_EQ(backend.recorder->StartsOf("Click").size() - before, c.clicks);
    }
    // Destroy the voices before the backend goes.
    for (const char* name : {"AudioManager", "Sounds", "Main Camera"}) scene.Destroy(*scene.Find(name));
    Frame();
    engine::Scene::SetCurrent(nullptr);
  }
  // The store is a local, so SaveData must let go of its address before the test returns.
  SaveData::Attach(nullptr);
}

}  // namespace
