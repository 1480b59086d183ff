#pragma once
// Checks a screen's layout against the touch-target rules: every button and
// toggle at least 88 × 88 reference units, and at least 16 units of empty
// space between it and each button or toggle beside it (same parent). Sizes
// are measured with the canvas at `canvasSize`, the reference resolution.
//
// Spacing is checked only between widgets active in the layout as written:
// widgets that start hidden are shown in place of others (the answer buttons
// of a dialog), so they may share a spot.
#include "engine/base/Math.hpp"

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class WidgetLayout {
 public:
  static constexpr float kMinTargetSize = 88.0f;
  static constexpr float kMinTargetSpacing = 16.0f;

  // One line per problem, naming the widgets by their path below `root`.
  static std::vector<std::string> Validate(const SceneObject& root, Vector2 canvasSize = {640.0f, 960.0f});
};

}  // namespace engine
