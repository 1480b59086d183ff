// A pad reaches the game as keys: each button and direction presses its key
// once while held, the stick only past its marks, and several pads as one.
#include "engine/input/GamepadKeys.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

class GamepadKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  void Frame(const GamepadState& state) {
    Input::Feed::BeginFrame();
    keys.Update(state);
  }
  GamepadKeys keys;
};

TEST_F(GamepadKeysTest, ButtonsAndTheDpadPressTheirKeysOnceWhileHeld) {
  const struct {
    const char* what;
    bool GamepadState::*button;
    KeyCode key;
  } kRows[] = {
      {"A", &GamepadState::a, KeyCode::Space},
      {"B", &GamepadState::b, KeyCode::Escape},
      {"Start", &GamepadState::start, KeyCode::Pause},
      {"up", &GamepadState::up, KeyCode::UpArrow},
      {"down", &GamepadState::down, KeyCode::DownArrow},
      {"left", &GamepadState::left, KeyCode::LeftArrow},
      {"right", &GamepadState::right, KeyCode::RightArrow},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    GamepadState held;
    held.*row.button = true;
    Frame(held);
    EXPECT_TRUE(Input::GetKeyDown(row.key));
    Frame(held);
    EXPECT_TRUE(Input::GetKey(row.key));
    EXPECT_FALSE(Input::GetKeyDown(row.key));
    Frame({});
    EXPECT_TRUE(Input::GetKeyUp(row.key));
    EXPECT_FALSE(Input::GetKey(row.key));
  }
}

TEST_F(GamepadKeysTest, TheStickPressesPastOneMarkAndLetsGoBelowTheOther) {
  struct Step {
    Vector2 stick;
    bool left, right, up;
  };
  const Step kSteps[] = {
      {{-0.45f, 0}, false, false, false},  // resting near the edge: nothing
      {{-0.6f, 0}, true, false, false},
      {{-0.4f, 0}, true, false, false},  // between the marks: still held
      {{-0.2f, 0.2f}, false, false, false},
      {{-0.9f, 0}, true, false, false},
      {{0.9f, 0}, false, true, false},     // flicked across in one frame
      {{0.1f, 0.8f}, false, false, true},  // up is up on the stick
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(testing::Message() << s.stick.x << "," << s.stick.y);
    GamepadState state;
    state.stick = s.stick;
    Frame(state);
    EXPECT_EQ(Input::GetKey(KeyCode::LeftArrow), s.left);
    EXPECT_EQ(Input::GetKey(KeyCode::RightArrow), s.right);
    EXPECT_EQ(Input::GetKey(KeyCode::UpArrow), s.up);
  }
}

TEST_F(GamepadKeysTest, PadsMergeAndAllKeysCanBeLetGo) {
  GamepadState one;
  one.a = true;
  one.stick = {-0.2f, 0.0f};
  GamepadState two;
  two.stick = {0.7f, 0.0f};
  GamepadState both = one;
  both.Merge(two);
  Frame(both);
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
  keys.ReleaseAll();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
  // The stick starts afresh: under the press mark it presses nothing.
  GamepadState resting;
  resting.stick = {0.4f, 0.0f};
  Frame(resting);
  EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
}

}  // namespace
}  // namespace engine
