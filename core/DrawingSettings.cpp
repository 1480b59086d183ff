/*
 * Divides the current screen size by the reference size; 1280 x 1440 gives 2 across, 1.5 down and
 * a scale of 1.5.
 */
#include "core/DrawingSettings.hpp"

#include "engine/base/Screen.hpp"

void DrawingSettings::DetectDimensions() {
  WidthMultiplier = static_cast<float>(engine::Screen::width) / static_cast<float>(TargetWidth);
  HeightMultiplier = static_cast<float>(engine::Screen::height) / static_cast<float>(TargetHeight);
  ScaleMultiplier = WidthMultiplier < HeightMultiplier ? WidthMultiplier : HeightMultiplier;
}
