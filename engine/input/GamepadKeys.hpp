#pragma once
// Game pads as keys: the platform samples its pads once a frame and hands
// what is held here; the changes go into the input state as the keys a
// keyboard player would press, so the game never sees a pad. The d-pad and
// the left stick are the arrow keys, A is Space, B is Escape (the back key)
// and Start is Pause.
#include "engine/base/Math.hpp"
#include "engine/input/Input.hpp"

#include <array>

namespace engine {

struct GamepadState {
  bool a = false;
  bool b = false;
  bool start = false;
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  Vector2 stick{0.0f};  // left stick, -1 to 1, y up

  // Several pads held at once count as one.
  void Merge(const GamepadState& other);
};

class GamepadKeys {
 public:
  // A stick counts as pushed past kStickPress and as let go again below
  // kStickRelease, so a thumb resting near the edge does not chatter.
  static constexpr float kStickPress = 0.5f;
  static constexpr float kStickRelease = 0.3f;

  // Call after Input::Feed::BeginFrame, with every pad's state merged (a
  // default state when none is connected).
  void Update(const GamepadState& pads);
  // Lets go of every key the pads hold (a pad unplugged, the window left).
  void ReleaseAll();

 private:
  enum Slot { kUp, kDown, kLeft, kRight, kA, kB, kStart, kSlots };
  static constexpr std::array<KeyCode, kSlots> kKeys{
      KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
      KeyCode::Space,   KeyCode::Escape,    KeyCode::Pause};
  void Set(Slot slot, bool held);

  std::array<bool, kSlots> held_{};
  // Which way the stick was last taken to point on each axis, -1, 0 or 1.
  int stickX_ = 0;
  int stickY_ = 0;
};

}  // namespace engine
