#pragma once
// Base of the widgets that act on presses (buttons, toggles, sliders). The
// widget system hands each one the presses that begin on it; a widget that is
// not interactable still takes the touch, so nothing beneath it acts.
//
// A selectable is hit over its own rectangle even without a graphic; labels
// and images on or inside it pass their touches up to it.
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class WidgetSystem;

class Selectable : public Component {
 public:
  bool interactable = true;

  // Interactable, active, and no group above it says otherwise.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Configure(const JsonValue& json) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other) : Component(other), interactable(other.interactable) {}

  // The press path, with points in canvas units. A press begins with Down;
  // Drag follows every move; it ends with Up when the finger lifts on the
  // widget (anywhere, for widgets that follow the pointer) or with Cancel.
  virtual void PointerDown(Vector2 canvasPoint);
  virtual void PointerDrag(Vector2 canvasPoint);
  virtual void PointerUp(Vector2 canvasPoint);
  virtual void PointerCancel();
  // Buttons drop a press that leaves them; a slider's follows the finger anywhere.
  virtual bool followsPointer() const { return false; }

  // A press in flight ends without effect.
  void OnDisable() override;

 private:
  friend class WidgetSystem;
  bool pressed_ = false;
};

}  // namespace engine
