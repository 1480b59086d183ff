// The options screen as a player meets it: opened from the main menu and the
// pause menu, every widget acting on what it names and keeping it, and the
// key rows binding the next key pressed.
#include "MenuFixture.hpp"

#include "core/GameConstants.hpp"
#include "core/KeyBindings.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Toggle.hpp"
#include "ui/LargerText.hpp"
#include "ui/MenuOptions.hpp"

#include <algorithm>
#include <functional>

namespace {

// Each test boots the menus, opens the options screen and acts on it by widget name or key. It
// then compares the live value in TempData, SaveData or KeyBindings with the entry in `store` or
// with what the screen shows. BootMenus has to come first, and `options` is filled by
// OpenFromMain, so RowText and any direct look at the screen need that call before them. The key
// table and the text scale are static state shared with other tests, which TearDown puts back.
class MenuOptionsTest : public MenuFixture {
 protected:
  void TearDown() override {
    // RemappedRiderKeysSwipeAndTheOldOnesDoNot ends with Left on A and Jump on W, and
    // TheScreenShowsTheOptionsInForce ends with larger text on. Without these resets a later test
    // in the same process would start from that.
    KeyBindings::ResetDefaults();
    engine::Text::SetSizeScale(1.0f);
    MenuFixture::TearDown();
  }
  // Fits only a start from the bare main menu, since it expects exactly MainMenu beneath the
  // options. The main menu hides before the new screen comes up, hence PastHideWait; from the
  // pause menu the screen is on the stack right after the press.
  void OpenFromMain() {
    ASSERT_TRUE(Press("OptionsButton"));
    PastHideWait();
    ASSERT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "OptionsMenu"}));
    options = dynamic_cast<MenuOptions*>(menus->TopMenu());
    ASSERT_NE(options, nullptr);
  }
  // The row must exist, as the first Find is dereferenced at once. A row without a label gives
  // "(no label)", so the comparison fails with a readable text.
  std::string RowText(const std::string& row) const {
    const auto* label =
        engine::Widgets::Find<engine::Text>(*engine::Widgets::Find(options->sceneObject(), row), "Label");
    return label ? label->text : "(no label)";
  }
  bool Set(const std::string& slider, float value) {
    return engine::Widgets::SetByName(scene, slider, value);
  }
  // Counts entries equal to the whole string, so a call recorded with an argument, such as
  // "MuteSFX 10", has to be given with it.
  int Calls(const std::string& call) const {
    return static_cast<int>(std::count(audio.calls.begin(), audio.calls.end(), call));
  }

  // Borrowed from the menu stack and null until OpenFromMain; opening the screen again looks it up
  // afresh.
  MenuOptions* options = nullptr;
};

TEST_F(MenuOptionsTest, OpensOverTheMainAndPauseMenusAndGoesBackToThem) {
  BootMenus();
  OpenFromMain();
  Key(engine::KeyCode::Escape);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  ExpectOnlyTopShowing();

  Play();
  PauseRun();
  ASSERT_TRUE(Press("OptionsButton"));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "HUD", "PauseMenu", "OptionsMenu"}));
  ASSERT_TRUE(Press("BackButton"));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "HUD", "PauseMenu"}));
  ExpectOnlyTopShowing();
  // Still paused: the run goes on only through the pause menu's resume.
  EXPECT_EQ(TempData::GameState, GameState::Pause);
  EXPECT_TRUE(TempData::IsPaused);
}

TEST_F(MenuOptionsTest, EverySliderSetsItsOptionAtOnceAndSavesIt) {
  struct Case {
    const char* slider;
    float* option;
    const char* key;
    // Position 0 gives max(0, 0) = 0 for the volumes, but SensitivityLowest for the sensitivity,
    // which therefore cannot be set to nothing.
    float lowest;  // what the start of the bar means
  };
  const Case cases[] = {
      {"MusicSlider", &TempData::OptionMusicVolume, "Music", 0.0f},
      {"SoundSlider", &TempData::OptionSoundVolume, "Sound", 0.0f},
      {"SensitivitySlider", &TempData::OptionSensitivity, "Sensitivity", GameConstants::SensitivityLowest},
  };
  BootMenus();
  OpenFromMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    for (float value : {0.0f, 0.3f, 1.0f}) {
      // Counted anew for each position, because the positions before it have already added calls.
      // The sensitivity slider has to apply the volumes too.
      const int applies = Calls("ApplyVolumes");
      ASSERT_TRUE(Set(c.slider, value));
      EXPECT_NEAR(*c.option, std::max(value, c.lowest), 0.01f);
      // The default of -1 lies outside every expected value, so an option that was not saved fails
      // here.
      EXPECT_NEAR(store.GetFloat(c.key, -1.0f), std::max(value, c.lowest), 0.01f);
      EXPECT_GT(Calls("ApplyVolumes"), applies);
    }
  }
}

TEST_F(MenuOptionsTest, EveryToggleSetsItsOptionAndSavesIt) {
  struct Case {
    const char* toggle;
    // A getter rather than a pointer as for the sliders, because haptics is read through a
    // SaveData function while the other three are TempData fields.
    std::function<bool()> option;
    const char* key;
    bool initially;
  };
  const Case cases[] = {
      {"HapticsToggle", [] { return SaveData::Haptics(); }, "Haptics", true},
      {"ReducedMotionToggle", [] { return TempData::OptionReducedMotion; }, "ReducedMotion", false},
      {"RelaxedSpeedToggle", [] { return TempData::OptionRelaxedSpeed; }, "RelaxedSpeed", false},
      {"LargerTextToggle", [] { return TempData::OptionLargerText; }, "LargerText", false},
  };
  BootMenus();
  OpenFromMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    EXPECT_EQ(c.option(), c.initially);
    ASSERT_TRUE(Press(c.toggle));
    EXPECT_EQ(c.option(), !c.initially);
    // Haptics starts on, so one press must store 0; the others start off and must store 1. A
    // missing entry reads as -1 and matches neither.
    EXPECT_EQ(store.GetInt(c.key, -1), c.initially ? 0 : 1);
  }
}

TEST_F(MenuOptionsTest, TheScreenShowsTheOptionsInForce) {
  // Set in memory and not saved, so loading must replace it: the music slider is expected at 1.0,
  // not at 0.2.
  TempData::OptionMusicVolume = 0.2f;
  BootMenus();
  SaveData::SetLargerText(true);
  SaveData::SetHaptics(false);
  SaveData::SetSound(0.4f);
  KeyBindings::Bind(KeyAction::Jump, engine::KeyCode::W);
  KeyBindings::Save();
  menus->LoadGameData();
  OpenFromMain();
  EXPECT_NEAR(options->soundSlider->value(), 0.4f, 1e-6f);
  EXPECT_NEAR(options->musicSlider->value(), 1.0f, 1e-6f);
  EXPECT_TRUE(options->largerTextToggle->isOn());
  EXPECT_FALSE(options->hapticsToggle->isOn());
  // Bind replaces the whole set of keys: Jump shows W alone instead of UpArrow and Space, while
  // the untouched Back still lists both of its defaults.
  EXPECT_EQ(RowText("KeyJump"), "Jump: W");
  EXPECT_EQ(RowText("KeyBack"), "Back: Escape P");
}

// Larger text takes every text of the interface one step up from its layout,
// hidden screens too, and back.
TEST_F(MenuOptionsTest, LargerTextGrowsEveryTextAStepAndBack) {
  BootMenus();
  std::vector<engine::Text*> texts;
  for (const IMenu* screen :
       {static_cast<IMenu*>(main), static_cast<IMenu*>(hud), static_cast<IMenu*>(pause)}) {
    screen->sceneObject().GetComponentsInChildren(texts, /*includeInactive=*/true);
  }
  // With no texts found, the loops below would pass without checking anything.
  ASSERT_FALSE(texts.empty());
  OpenFromMain();
  ASSERT_TRUE(Press("LargerTextToggle"));
  for (const engine::Text* t : texts) {
    // Measured from the layout size and not from the size before the press, so the step cannot
    // build up and the second press returns exactly to the layout.
    EXPECT_FLOAT_EQ(t->fontSize, t->layoutFontSize * LargerText::kStep) << t->sceneObject().name();
  }
  ASSERT_TRUE(Press("LargerTextToggle"));
  for (const engine::Text* t : texts)
    EXPECT_FLOAT_EQ(t->fontSize, t->layoutFontSize) << t->sceneObject().name();
}

TEST_F(MenuOptionsTest, RelaxedSpeedCannotBeSwitchedDuringARun) {
  BootMenus();
  Play();
  PauseRun();
  ASSERT_TRUE(Press("OptionsButton"));
  EXPECT_FALSE(Press("RelaxedSpeedToggle"));
  EXPECT_FALSE(TempData::OptionRelaxedSpeed);
  // Another toggle on the same screen still answers, so the refusal above belongs to relaxed speed
  // and not to the whole screen.
  EXPECT_TRUE(Press("ReducedMotionToggle"));
}

// A key row waits for the next key, whichever it is, the back key too; the
// new key then plays the action and the old one no longer does.
TEST_F(MenuOptionsTest, AKeyRowBindsTheNextKeyAndTheOldKeyStopsWorking) {
  BootMenus();
  OpenFromMain();
  ASSERT_TRUE(Press("KeyBack"));
  EXPECT_EQ(RowText("KeyBack"), "Back: Press a key");
  EXPECT_TRUE(options->CapturesKeys());
  Key(engine::KeyCode::Q);
  EXPECT_EQ(RowText("KeyBack"), "Back: Q");
  EXPECT_EQ(store.GetString("KeyBack"), "Q");
  // The screen is still up: the key was the binding, not a back press.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "OptionsMenu"}));
  // Neither default key closes the screen any more, which shows that Q replaced both of them and
  // was not added beside them.
  Key(engine::KeyCode::Escape);
  Key(engine::KeyCode::P);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "OptionsMenu"}));
  Key(engine::KeyCode::Q);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));

  // Escape, waited for, is bound too, and taken from the action that had it.
  OpenFromMain();
  // Back is still on Q from the first half. The reset gives it Escape and P again, so that binding
  // Escape to Left has something to take away: Back drops from "Escape P" to "P".
  ASSERT_TRUE(Press("ResetKeysButton"));
  ASSERT_TRUE(Press("KeyLeft"));
  Key(engine::KeyCode::Escape);
  EXPECT_EQ(RowText("KeyLeft"), "Left: Escape");
  EXPECT_EQ(RowText("KeyBack"), "Back: P");
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "OptionsMenu"}));

  ASSERT_TRUE(Press("ResetKeysButton"));
  EXPECT_TRUE(KeyBindings::AreDefaults());
  EXPECT_EQ(RowText("KeyLeft"), "Left: LeftArrow");
  EXPECT_EQ(store.GetString("KeyLeft"), "LeftArrow");
  Key(engine::KeyCode::Escape);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
}

TEST_F(MenuOptionsTest, TappingAWaitingRowOrBackEndsTheWait) {
  BootMenus();
  OpenFromMain();
  ASSERT_TRUE(Press("KeyJump"));
  // The second press on the waiting row ends the wait without binding, so both default keys are
  // listed again.
  ASSERT_TRUE(Press("KeyJump"));
  EXPECT_FALSE(options->CapturesKeys());
  EXPECT_EQ(RowText("KeyJump"), "Jump: UpArrow Space");
  // Starts a new wait, so that BackButton is pressed in the middle of one; it must close the
  // screen and leave the table as it was.
  ASSERT_TRUE(Press("KeyJump"));
  ASSERT_TRUE(Press("BackButton"));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  EXPECT_TRUE(KeyBindings::AreDefaults());
}

// The rider's lane and jump keys come from the same table.
TEST_F(MenuOptionsTest, RemappedRiderKeysSwipeAndTheOldOnesDoNot) {
  BootMenus();
  KeyBindings::Bind(KeyAction::Left, engine::KeyCode::A);
  KeyBindings::Bind(KeyAction::Jump, engine::KeyCode::W);
  std::vector<Swipe::SwipeDirection> swipes;
  struct Listener {
    std::vector<Swipe::SwipeDirection>* out;
    void On(InputManager&, Swipe::SwipeDirection d) { out->push_back(d); }
  } listener{&swipes};
  InputManager* manager = InputManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->TouchSwipe.Add<&Listener::On>(&listener);
  // Six keys give three swipes: A is Left and W is Up, LeftArrow, UpArrow and Space have lost
  // their actions, and RightArrow still works because Right was not remapped.
  for (engine::KeyCode key :
       {engine::KeyCode::A, engine::KeyCode::LeftArrow, engine::KeyCode::W, engine::KeyCode::UpArrow,
        engine::KeyCode::Space, engine::KeyCode::RightArrow}) {
    Key(key);
    Frames(1);
  }
  // The event holds a pointer to the local listener, so it has to be removed before the test
  // returns.
  manager->TouchSwipe.Remove<&Listener::On>(&listener);
  EXPECT_EQ(swipes,
            (std::vector<Swipe::SwipeDirection>{Swipe::SwipeDirection::Left, Swipe::SwipeDirection::Up,
                                                Swipe::SwipeDirection::Right}));
}

}  // namespace
