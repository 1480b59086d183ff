#pragma once
// A button: a press that goes down and comes up on it, with the same finger,
// runs the click actions. Sliding off it drops the press.
//
// JSON: { "type": "Button", "interactable": true }
#include "engine/widgets/Selectable.hpp"
#include "engine/widgets/WidgetEvent.hpp"

namespace engine {

class Button final : public ComponentOf<Button, Selectable> {
 public:
  WidgetEvent<> onClick;

 protected:
  void PointerUp(Vector2 canvasPoint) override;
};

}  // namespace engine
