/*
 * Reads the pressed state before the base class handles the release, which may clear it, and
 * clicks only if it was set.
 */
#include "engine/widgets/Button.hpp"

namespace engine {

void Button::PointerUp(Vector2 canvasPoint) {
  const bool wasPressed = isPressed();
  Selectable::PointerUp(canvasPoint);
  if (wasPressed) onClick.Invoke();
}

}  // namespace engine
