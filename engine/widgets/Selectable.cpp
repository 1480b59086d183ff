/*
 * Decides whether a widget reacts to presses and keeps the flag for a press in flight, set by
 * PointerDown and cleared by release, cancel or disabling.
 */
#include "engine/widgets/Selectable.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/widgets/WidgetGroup.hpp"
#include "engine/widgets/WidgetSystem.hpp"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && WidgetGroup::AllowsInteraction(sceneObject());
}

void Selectable::Configure(const JsonValue& json) {
  interactable = json["interactable"].AsBool(interactable);
}

void Selectable::PointerDown(Vector2 /*canvasPoint*/) { pressed_ = true; }
void Selectable::PointerDrag(Vector2 /*canvasPoint*/) {}
void Selectable::PointerUp(Vector2 /*canvasPoint*/) { pressed_ = false; }
void Selectable::PointerCancel() { pressed_ = false; }

void Selectable::OnDisable() {
  // Cleared directly, not through PointerUp, so a toggle disabled in mid-press does not flip.
  pressed_ = false;
  scene().Extension<WidgetSystem>().Forget(*this);
}

}  // namespace engine
