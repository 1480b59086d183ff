/*
 * Checks how keys are shared out among the five actions, how a fed key press reaches an action,
 * and how bindings and options come back from a settings store. Bindings, options and input are
 * static, so the fixture puts them back around each test and gives each one a fresh in-memory
 * store. A test changes the static state or writes raw text into the store, calls Restart to load
 * it again, and then looks at the bindings and at the warnings logged on the way.
 */
#include "core/KeyBindings.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameOptions.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "persistence/SaveData.hpp"

namespace {

using engine::KeyCode;
using Keys = KeyBindings::Keys;
// Stands for an empty slot in a pair of keys, and for the request to bind nothing.
constexpr KeyCode None = KeyCode::None;

class KeyBindingsTest : public testing::Test {
 protected:
  void SetUp() override {
    SaveData::Attach(&store);
    KeyBindings::ResetDefaults();
    engine::Input::Reset();
  }
  // The store dies with the fixture while SaveData is static, so it has to be detached here or
  // later code would reach a destroyed store.
  void TearDown() override {
    KeyBindings::ResetDefaults();
    TempData::ResetToInitial();
    engine::Input::Reset();
    SaveData::Attach(nullptr);
  }
  // What a new process makes of the same store.
  void Restart() {
    // The static values go back to their defaults before the load, so anything a test finds
    // changed afterwards can only have come from the store.
    KeyBindings::ResetDefaults();
    TempData::ResetToInitial();
    SaveData::Attach(&store);
    GameOptions::Load();
  }
  // Plays two frames: the key goes down in the first, where the action is read, and up in the
  // second. Without the release a key would stay held into the next call and could answer for the
  // key tested there.
  static bool Pressed(KeyCode key, KeyAction action) {
    engine::Input::Feed::BeginFrame();
    engine::Input::Feed::KeyDown(key);
    const bool down = KeyBindings::Down(action);
    engine::Input::Feed::BeginFrame();
    engine::Input::Feed::KeyUp(key);
    return down;
  }

  engine::MemorySettingsStore store;
};

// A key goes to one action only; an action robbed of its last key takes the
// one the binding action gave up.
TEST_F(KeyBindingsTest, BindingAKeyTakesItFromTheActionThatHadIt) {
  // The last five fields are the keys expected after a single Bind. All five actions are listed so
  // that a key lost or held twice elsewhere shows up too. Order counts, since the pairs are
  // compared whole.
  struct Case {
    const char* what;
    KeyAction action;
    KeyCode key;
    Keys left, right, jump, pause, back;
  };
  // Binding replaces both old keys. In the second case Jump gives up UpArrow and Space for
  // LeftArrow; Left, now without a key, gets UpArrow, the first of the two, and Space is left
  // free. In the third, Back loses P but still has Escape, so it is given nothing. Binding None
  // changes nothing.
  const Case cases[] = {
      {"a free key",
       KeyAction::Left,
       KeyCode::A,
       {KeyCode::A, None},
       {KeyCode::RightArrow, None},
       {KeyCode::UpArrow, KeyCode::Space},
       {KeyCode::Pause, None},
       {KeyCode::Escape, KeyCode::P}},
      {"the only key of another",
       KeyAction::Jump,
       KeyCode::LeftArrow,
       {KeyCode::UpArrow, None},
       {KeyCode::RightArrow, None},
       {KeyCode::LeftArrow, None},
       {KeyCode::Pause, None},
       {KeyCode::Escape, KeyCode::P}},
      {"one of two keys of another",
       KeyAction::Pause,
       KeyCode::P,
       {KeyCode::LeftArrow, None},
       {KeyCode::RightArrow, None},
       {KeyCode::UpArrow, KeyCode::Space},
       {KeyCode::P, None},
       {KeyCode::Escape, None}},
      {"its own second key",
       KeyAction::Jump,
       KeyCode::Space,
       {KeyCode::LeftArrow, None},
       {KeyCode::RightArrow, None},
       {KeyCode::Space, None},
       {KeyCode::Pause, None},
       {KeyCode::Escape, KeyCode::P}},
      {"no key at all",
       KeyAction::Back,
       None,
       {KeyCode::LeftArrow, None},
       {KeyCode::RightArrow, None},
       {KeyCode::UpArrow, KeyCode::Space},
       {KeyCode::Pause, None},
       {KeyCode::Escape, KeyCode::P}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyBindings::ResetDefaults();
    KeyBindings::Bind(c.action, c.key);
    EXPECT_EQ(KeyBindings::KeysOf(KeyAction::Left), c.left);
    EXPECT_EQ(KeyBindings::KeysOf(KeyAction::Right), c.right);
    EXPECT_EQ(KeyBindings::KeysOf(KeyAction::Jump), c.jump);
    EXPECT_EQ(KeyBindings::KeysOf(KeyAction::Pause), c.pause);
    EXPECT_EQ(KeyBindings::KeysOf(KeyAction::Back), c.back);
  }
}

TEST_F(KeyBindingsTest, TheBoundKeyPlaysTheActionAndTheOldOnesNoLonger) {
  EXPECT_TRUE(Pressed(KeyCode::Space, KeyAction::Jump));
  KeyBindings::Bind(KeyAction::Jump, KeyCode::W);
  EXPECT_TRUE(Pressed(KeyCode::W, KeyAction::Jump));
  EXPECT_FALSE(Pressed(KeyCode::UpArrow, KeyAction::Jump));
  EXPECT_FALSE(Pressed(KeyCode::Space, KeyAction::Jump));
  KeyBindings::ResetDefaults();
  EXPECT_TRUE(KeyBindings::AreDefaults());
  EXPECT_FALSE(Pressed(KeyCode::W, KeyAction::Jump));
  EXPECT_TRUE(Pressed(KeyCode::UpArrow, KeyAction::Jump));
}

TEST_F(KeyBindingsTest, EveryOptionSurvivesARestart) {
  TempData::OptionMusicVolume = 0.25f;
  TempData::OptionSoundVolume = 0.75f;
  TempData::OptionSensitivity = 0.9f;
  TempData::OptionReducedMotion = true;
  TempData::OptionRelaxedSpeed = true;
  TempData::OptionLargerText = true;
  SaveData::SetHaptics(false);
  KeyBindings::Bind(KeyAction::Left, KeyCode::A);
  KeyBindings::Bind(KeyAction::Back, KeyCode::Backspace);
  GameOptions::Save();
  const nlohmann::json before = GameOptions::Snapshot();

  // Capturing starts after the save, so the count at the end covers the restart alone.
  engine::CapturingLogSink log;
  Restart();
  EXPECT_EQ(GameOptions::Snapshot(), before);
  EXPECT_FLOAT_EQ(TempData::OptionMusicVolume, 0.25f);
  EXPECT_TRUE(TempData::OptionRelaxedSpeed);
  EXPECT_FALSE(SaveData::Haptics());
  EXPECT_EQ(KeyBindings::Key(KeyAction::Left), KeyCode::A);
  EXPECT_EQ(KeyBindings::Text(KeyAction::Back), "Backspace");
  // Jump was never rebound, yet it is stored as well: key names in slot order, parted by a space.
  EXPECT_EQ(store.GetString("KeyJump"), "UpArrow Space");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(KeyBindingsTest, ABindingTheGameCannotUseFallsBackToTheDefaultsWithOneWarning) {
  struct Case {
    const char* what;
    const char* key;
    const char* text;
  };
  // The last case clashes with a default: nothing is stored for Jump, which therefore still holds
  // Space when Left asks for it.
  const Case cases[] = {
      {"no such key", "KeyJump", "Hyperspace"},     {"no key at all", "KeyLeft", ""},
      {"three keys", "KeyBack", "Escape P Q"},      {"a key twice", "KeyRight", "D D"},
      {"another action's key", "KeyLeft", "Space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    // A usable binding beside the bad one. It must be dropped too, since one bad entry sends every
    // action back to its defaults.
    store.SetString("KeyPause", "Q");
    store.SetString(c.key, c.text);
    engine::CapturingLogSink log;
    Restart();
    EXPECT_TRUE(KeyBindings::AreDefaults());
    // The second start reads the same store under the same log sink, so the single warning counted
    // below means that this start adds none.
    Restart();
    EXPECT_TRUE(KeyBindings::AreDefaults());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.key));
  }
  // Stored as a number, it is no key either.
  store.DeleteAll();
  store.SetInt("KeyJump", 3);
  engine::CapturingLogSink log;
  Restart();
  EXPECT_TRUE(KeyBindings::AreDefaults());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(KeyBindingsTest, SavedKeysAreReadByNameInAnyCase) {
  // Lower case and a doubled space must both read. A stored list replaces the default pair whole,
  // so Right ends with D alone, while Left, with nothing stored, keeps its default.
  store.SetString("KeyJump", "w  space");
  store.SetString("KeyRight", "d");
  Restart();
  EXPECT_EQ(KeyBindings::KeysOf(KeyAction::Jump), (Keys{KeyCode::W, KeyCode::Space}));
  EXPECT_EQ(KeyBindings::KeysOf(KeyAction::Right), (Keys{KeyCode::D, None}));
  EXPECT_EQ(KeyBindings::KeysOf(KeyAction::Left), (Keys{KeyCode::LeftArrow, None}));
}

}  // namespace
