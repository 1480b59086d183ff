/*
 * Turns merged pad state into key presses and releases. Update reduces the stick to one direction
 * per axis, joins it with the d-pad and hands the result to Set, which feeds the input state only
 * when a slot's held_ flag changes. ReleaseAll goes through the same path, so keys not held get no
 * release.
 */
#include "engine/input/GamepadKeys.hpp"

#include <cmath>

namespace engine {

namespace {
// Hysteresis on one axis: from rest 0.4 gives 0, but after a push to 0.6 it still gives 1, until
// the value drops to 0.3. A jump to -0.6 flips straight to -1.
int StickDirection(float value, int was) {
  if (std::abs(value) >= GamepadKeys::kStickPress) return value > 0.0f ? 1 : -1;
  // Held until it falls back under the release mark on the same side.
  if (was != 0 && value * static_cast<float>(was) > GamepadKeys::kStickRelease) return was;
  return 0;
}
}  // namespace

void GamepadState::Merge(const GamepadState& other) {
  a = a || other.a;
  b = b || other.b;
  start = start || other.start;
  up = up || other.up;
  down = down || other.down;
  left = left || other.left;
  right = right || other.right;
  // The stick pushed farthest wins on each axis.
  if (std::abs(other.stick.x) > std::abs(stick.x)) stick.x = other.stick.x;
  if (std::abs(other.stick.y) > std::abs(stick.y)) stick.y = other.stick.y;
}

void GamepadKeys::Update(const GamepadState& pads) {
  stickX_ = StickDirection(pads.stick.x, stickX_);
  stickY_ = StickDirection(pads.stick.y, stickY_);
  Set(kUp, pads.up || stickY_ > 0);
  Set(kDown, pads.down || stickY_ < 0);
  Set(kLeft, pads.left || stickX_ < 0);
  Set(kRight, pads.right || stickX_ > 0);
  Set(kA, pads.a);
  Set(kB, pads.b);
  Set(kStart, pads.start);
}

void GamepadKeys::ReleaseAll() {
  for (int slot = 0; slot < kSlots; ++slot) Set(static_cast<Slot>(slot), false);
  stickX_ = stickY_ = 0;
}

void GamepadKeys::Set(Slot slot, bool held) {
  if (held_[slot] == held) return;
  held_[slot] = held;
  if (held) {
    Input::Feed::KeyDown(kKeys[slot]);
  } else {
    Input::Feed::KeyUp(kKeys[slot]);
  }
}

}  // namespace engine
