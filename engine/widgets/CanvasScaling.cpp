#include "engine/widgets/CanvasScaling.hpp"

#include "engine/base/DetMath.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool ParseCanvasScaleMode(std::string_view name, CanvasScaleMode* out) {
  if (name == "expand") {
    *out = CanvasScaleMode::Expand;
  } else if (name == "match") {
    *out = CanvasScaleMode::MatchWidthOrHeight;
  } else if (name == "letterbox") {
    *out = CanvasScaleMode::Letterbox;
  } else {
    return false;
  }
  return true;
}

CanvasScaling CanvasScaling::Compute(Vector2 screenPixels, Vector2 reference, CanvasScaleMode mode,
                                     float match, EdgeInsets safePixels) {
  // A minimised window reports 0 × 0; one pixel keeps every division defined.
  const Vector2 screen = glm::max(screenPixels, Vector2(1.0f));
  const Vector2 ref = (reference.x > 0.0f && reference.y > 0.0f) ? reference : Vector2(640.0f, 960.0f);
  const Vector2 ratio = screen / ref;

  CanvasScaling s;
  switch (mode) {
    case CanvasScaleMode::Expand:
      s.scale = std::min(ratio.x, ratio.y);
      s.size = screen / s.scale;
      break;
    case CanvasScaleMode::MatchWidthOrHeight: {
      // In log space, so that halfway between a screen twice as wide and one
      // half as tall is a scale of 1, not 1.25.
      const float t = std::clamp(match, 0.0f, 1.0f);
      s.scale = det::Exp2(det::Log2(ratio.x) * (1.0f - t) + det::Log2(ratio.y) * t);
      s.size = screen / s.scale;
      break;
    }
    case CanvasScaleMode::Letterbox:
      s.scale = std::min(ratio.x, ratio.y);
      s.size = ref;
      s.origin = (screen - ref * s.scale) * 0.5f;
      break;
  }
  // Letterbox bars take their share of the unsafe edges.
  const Vector2 far = screen - (s.origin + s.size * s.scale);
  s.safe.left = std::max(0.0f, safePixels.left - s.origin.x) / s.scale;
  s.safe.bottom = std::max(0.0f, safePixels.bottom - s.origin.y) / s.scale;
  s.safe.right = std::max(0.0f, safePixels.right - far.x) / s.scale;
  s.safe.top = std::max(0.0f, safePixels.top - far.y) / s.scale;
  return s;
}

bool CanvasScaling::Covers(Vector2 pixels) const {
  const Vector2 far = origin + viewportSize();
  return pixels.x >= origin.x && pixels.y >= origin.y && pixels.x <= far.x && pixels.y <= far.y;
}

}  // namespace engine
