#pragma once
// Axis-aligned rectangles of the widget layer, in canvas reference units with
// the origin at the bottom-left and y up (the same way round as input points).
#include "engine/base/Math.hpp"

#include <algorithm>

namespace engine {

struct Rect {
  Vector2 min{0.0f};
  Vector2 max{0.0f};

  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Edges count as inside, so a point on the border of two widgets hits the upper one.
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }

  // Empty space between two rectangles: the larger of the horizontal and the
  // vertical gap, 0 when they touch or overlap.
  static float Gap(const Rect& a, const Rect& b) {
    const float dx = std::max({0.0f, b.min.x - a.max.x, a.min.x - b.max.x});
    const float dy = std::max({0.0f, b.min.y - a.max.y, a.min.y - b.max.y});
    return std::max(dx, dy);
  }
};

// Where a widget sits: its rectangle in its own pivot-relative space and the
// scale-and-offset that carries that space onto the canvas. Widgets never
// rotate for hit testing; a turned arrow still hits as its upright box.
struct RectPlacement {
  Rect local;
  Vector2 scale{1.0f};
  Vector2 offset{0.0f};

  Vector2 ToCanvas(Vector2 p) const { return p * scale + offset; }
  Rect canvasRect() const {
    const Vector2 a = ToCanvas(local.min);
    const Vector2 b = ToCanvas(local.max);
    return {glm::min(a, b), glm::max(a, b)};
  }
};

}  // namespace engine
