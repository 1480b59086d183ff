#pragma once
// One call into the input state's writing side (or a widget pressed by
// name), as a recording keeps it. Applying the same records in the same
// frames writes the same input state.
#include "engine/base/Math.hpp"
#include "engine/input/Input.hpp"

#include <cstdint>
#include <string>

namespace engine {

struct InputRecord {
  enum class Kind : std::uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,
    MouseButton,  // code: the button; down: pressed or released
    KeyDown,      // code: the KeyCode
    KeyUp,
    Acceleration,  // point.x, point.y, z
    Press,         // widget: by name
    Count
  };

  Kind kind = Kind::TouchDown;
  int code = 0;  // the finger, button or key
  bool down = false;
  Vector2 point{0.0f};
  float z = 0.0f;
  std::string widget;

  bool operator==(const InputRecord&) const = default;
};

// Told of every record as it is written. Set with Input::Observe.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void OnInput(const InputRecord& record) = 0;
};

}  // namespace engine
