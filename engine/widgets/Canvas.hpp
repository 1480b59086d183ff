#pragma once
// The root of a tree of widgets: lays its children out on a reference
// resolution and scales that to the screen. Canvases with a higher sort order
// lie over the others; among equals, the one enabled last is on top.
#include "engine/scene/Component.hpp"
#include "engine/scene/ExecutionOrder.hpp"
#include "engine/widgets/CanvasScaling.hpp"

namespace engine {

class Canvas final : public ComponentOf<Canvas> {
 public:
  Vector2 referenceResolution{640.0f, 960.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float match = 0.0f;  // MatchWidthOrHeight only: 0 width, 1 height
  int sortOrder = 0;

  // For the current screen size.
  CanvasScaling scaling() const;
  CanvasScaling ScalingFor(Vector2 screenPixels) const;

  // The canvas a widget lies on: the nearest at or above it.
  static Canvas* Of(const SceneObject& widget);

  void Configure(const JsonValue& json) override;
  int executionOrder() const override { return ExecutionOrder::Canvases; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace engine
