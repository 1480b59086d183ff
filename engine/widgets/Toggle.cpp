/*
 * Flips a switch on release and keeps the checkmark child's active state in step with the value,
 * updating it before the listeners run.
 */
#include "engine/widgets/Toggle.hpp"

#include "engine/scene/SceneObject.hpp"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (checkmark.empty()) return;
  if (Transform* mark = transform().Find(checkmark)) mark->sceneObject().SetActive(isOn_);
}

void Toggle::PointerUp(Vector2 canvasPoint) {
  // Read before the base call, which clears the flag; read after it, the press would not flip the
  // switch.
  const bool wasPressed = isPressed();
  Selectable::PointerUp(canvasPoint);
  if (wasPressed) SetIsOn(!isOn_);
}

void Toggle::Configure(const JsonValue& json) {
  Selectable::Configure(json);
  isOn_ = json["isOn"].AsBool(isOn_);
  checkmark = json["checkmark"].AsString(checkmark);
}

}  // namespace engine
