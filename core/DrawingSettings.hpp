#pragma once

// How far the screen is from the 640 x 960 reference the interface was laid
// out for. The swipe recogniser scales its distances by HeightMultiplier.
class DrawingSettings {
 public:
  DrawingSettings() = delete;

  static constexpr int TargetWidth = 640;
  static constexpr int TargetHeight = 960;

  static inline float WidthMultiplier = 1.0f;
  static inline float HeightMultiplier = 1.0f;
  // The smaller of the two, so that scaled content fits both ways.
  static inline float ScaleMultiplier = 1.0f;

  // From the screen size in pixels now.
  static void DetectDimensions();
};
