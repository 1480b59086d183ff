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
  static constexpr CutsceneCameraTransform KESTA_STORE() {
    return {{0.23f, 0.58f, -1.5f}, {17.0f, 134.0f, 0.0f}, 34.71f};
  }
  static constexpr CutsceneCameraTransform KESTA_MORECOINS() {
    return {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 34.71f};
  }
  static constexpr CutsceneCameraTransform KESTA_OPTIONS() {
    return {{0.1f, 0.71f, 0.33f}, {14.0f, 180.0f, 0.0f}, 34.71f};
  }
  static constexpr CutsceneCameraTransform KESTA_COSTUMES() {
    return {{0.2563308f, 0.4140425f, -1.957166f}, {15.0f, 245.0f, 0.0f}, 34.71f};
  }
  static constexpr CutsceneCameraTransform KESTA_MISSIONS() {
    return {{-0.25f, 0.416f, -1.48f}, {28.0f, -58.0f, -1.481f}, 34.71f};
  }
  static constexpr CutsceneCameraTransform KESTA_ACHIEVEMENTS() {
    return {{-0.72f, 0.55f, -1.2f}, {27.0f, 243.0f, -1.2f}, 34.71f};
  }
};
