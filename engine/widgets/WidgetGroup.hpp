#pragma once
// Settings shared by a widget and everything below it: an alpha that
// multiplies into every descendant's (fading a whole screen at once), and
// switches that make the subtree ignore presses or let touches through.
//
// JSON: { "type": "WidgetGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true }
#include "engine/scene/Component.hpp"

namespace engine {

class WidgetGroup final : public ComponentOf<WidgetGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Over the object and its ancestors, through enabled groups.
  static float AlphaOf(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);

  void Configure(const JsonValue& json) override;
};

}  // namespace engine
