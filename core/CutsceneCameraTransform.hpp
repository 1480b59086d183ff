#pragma once
#include "engine/base/Math.hpp"

// A stored camera placement for the menu views. Only the two main-menu
// placements are used; the field of view is kept but never applied.
struct CutsceneCameraTransform {
  engine::Vector3 CamPosition{0.0f};
  engine::Vector3 CamRotation{0.0f};  // Euler degrees
  float CamFOV = 34.71f;

  static constexpr CutsceneCameraTransform KESTA_MAINMENU() {
    return {{2.0f, 0.86f, -6.2f}, {10.0f, 280.0f, 0.0f}, 45.0f};
  }
  static constexpr CutsceneCameraTransform MAIN_MENU_FIRST_PLAY() {
    return {{2.0f, 0.86f, -6.2f}, {10.0f, 280.0f, 0.0f}, 45.0f};
  }
};
