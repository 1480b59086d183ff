#pragma once
#include "engine/base/EdgeInsets.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The drawable surface in pixels, kept current by the platform layer.
class Screen {
 public:
  static inline int width = 540;
  static inline int height = 960;
  static inline float dpi = 0.0f;  // 0 when the platform cannot tell
  // The part of the drawable that a notch, rounded corners or a home bar
  // hide or take, in pixels.
  static inline EdgeInsets safeArea{};
  static inline ScreenOrientation orientation = ScreenOrientation::Portrait;
  // Which orientations AutoRotation may turn to.
  static inline bool autorotateToPortrait = true;
  static inline bool autorotateToPortraitUpsideDown = false;
  static inline bool autorotateToLandscapeLeft = false;
  static inline bool autorotateToLandscapeRight = false;

  static void Reset() {
    width = 540;
    height = 960;
    dpi = 0.0f;
    safeArea = {};
    orientation = ScreenOrientation::Portrait;
    autorotateToPortrait = true;
    autorotateToPortraitUpsideDown = false;
    autorotateToLandscapeLeft = false;
    autorotateToLandscapeRight = false;
  }
};

}  // namespace engine
