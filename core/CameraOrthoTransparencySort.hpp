#pragma once
#include "engine/scene/Component.hpp"

enum class TransparencySortMode { Default, Perspective, Orthographic };

// Sits on the main camera. Transparent objects (clouds, the special wall's
// pane) are sorted by depth along the view axis rather than by distance from
// the camera, which keeps the wide, flat clouds from popping in front of each
// other as the camera moves. The renderer's camera reads the mode from here.
class CameraOrthoTransparencySort : public engine::ComponentOf<CameraOrthoTransparencySort> {
 public:
  TransparencySortMode transparencySortMode() const { return mode_; }

 protected:
  void Start() override { mode_ = TransparencySortMode::Orthographic; }

 private:
  TransparencySortMode mode_ = TransparencySortMode::Default;
};
