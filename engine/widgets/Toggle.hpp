#pragma once
// An on/off switch: a press flips it. The change actions run once for every
// change of the value, never when it is set to what it already was. The
// optional checkmark (a child, by path) is shown exactly while it is on.
//
// JSON: { "type": "Toggle", "isOn": true, "checkmark": "Check", "interactable": true }
#include "engine/widgets/Selectable.hpp"
#include "engine/widgets/WidgetEvent.hpp"

#include <string>

namespace engine {

class Toggle final : public ComponentOf<Toggle, Selectable> {
 public:
  WidgetEvent<bool> onValueChanged;
  std::string checkmark;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // For screens that show a saved setting without acting on it again.
  void SetIsOnWithoutNotify(bool on);

  void Configure(const JsonValue& json) override;

 protected:
  void Awake() override { ShowCheckmark(); }
  void PointerUp(Vector2 canvasPoint) override;

 private:
  void ShowCheckmark();
  bool isOn_ = true;
};

}  // namespace engine
