#pragma once
// What screens and scripts use of the widget layer: finding widgets by name,
// hit testing a screen point, and pressing a widget by name.
#include "engine/widgets/WidgetSystem.hpp"

#include <string>
#include <string_view>

namespace engine {

class Widgets {
 public:
  // The object named `name` at or below `root`, depth first, inactive ones
  // included (screens look their widgets up while hidden).
  static SceneObject* Find(const SceneObject& root, std::string_view name);
  template <typename T>
  static T* Find(const SceneObject& root, std::string_view name) {
    SceneObject* o = Find(root, name);
    return o ? o->GetComponent<T>() : nullptr;
  }

  static WidgetHit HitTest(Scene& scene, Vector2 screenPoint);

  // Presses the active widget of that name (a button, a toggle) as a finger
  // would at its centre, on the topmost canvas that has one. A widget that is
  // missing, hidden, not interactable or covered is not pressed: that is
  // logged as a warning and answered false.
  static bool PressByName(Scene& scene, std::string_view name);
  // PressByName in the shape of an input script's press handler; the context
  // is the Scene: player.SetPressHandler(&Widgets::PressFromScript, &scene).
  static void PressFromScript(void* scene, const std::string& name);
  // Moves the active slider of that name to `value` as a finger would: down
  // on it, dragged to the value's point, up. Refused (a warning, false) as a
  // press is, and for a widget that is no slider.
  static bool SetByName(Scene& scene, std::string_view name, float value);
  static void SetFromScript(void* scene, const std::string& name, float value);
};

}  // namespace engine
