#pragma once
// Axis-aligned rectangles of the widget layer, in canvas reference units with
// the origin at the bottom-left and y up (the same way round as input points).
#include "engine/base/DetMath.hpp"
#include "engine/base/EdgeInsets.hpp"
#include "engine/base/Math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

struct Rect {
  Vector2 min{0.0f};
  Vector2 max{0.0f};

  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Edges count as inside, so a point on the border of two widgets hits the upper one.
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

  // Empty space between two rectangles: the larger of the horizontal and the
  // vertical gap, 0 when they touch or overlap.
  static float Gap(const Rect& a, const Rect& b) {
    const float dx = std::max({0.0f, b.min.x - a.max.x, a.min.x - b.max.x});
    const float dy = std::max({0.0f, b.min.y - a.max.y, a.min.y - b.max.y});
    return std::max(dx, dy);
  }
};

// A turn about z that carries upright canvas points to where they are drawn:
// the rotations of a widget and of every widget above it, each about its own
// pivot, composed into one rotation and offset.
struct RectTurn {
  float cosA = 1.0f;
  float sinA = 0.0f;
  Vector2 offset{0.0f};

  bool IsIdentity() const { return sinA == 0.0f && cosA == 1.0f && offset == Vector2(0.0f); }
  Vector2 Apply(Vector2 p) const {
    return {p.x * cosA - p.y * sinA + offset.x, p.x * sinA + p.y * cosA + offset.y};
  }
  Vector2 Undo(Vector2 p) const {
    const Vector2 d = p - offset;
    return {d.x * cosA + d.y * sinA, -d.x * sinA + d.y * cosA};
  }
  // This turn after a further one of `degrees` about `pivot` (upright canvas units).
  RectTurn Then(float degrees, Vector2 pivot) const {
    // Touches are hit-tested through this turn: the same bits on every platform.
    const det::SinCos turn = det::SinCosDegrees(degrees);
    const float c = turn.cos, s = turn.sin;
    RectTurn inner;
    inner.cosA = c;
    inner.sinA = s;
    inner.offset = pivot - Vector2(pivot.x * c - pivot.y * s, pivot.x * s + pivot.y * c);
    RectTurn out;
    out.cosA = cosA * c - sinA * s;
    out.sinA = sinA * c + cosA * s;
    out.offset = Apply(inner.offset);
    return out;
  }
};

// Where a widget sits: its rectangle in its own pivot-relative space, the
// scale-and-offset that carries that space onto the upright canvas, and the
// turn that the widget and its parents give it there. Hit tests and drawing
// both go through the turn, so a turned widget and its children are hit
// where they are seen. `safe` is how far the screen's unsafe edges (notch,
// home bar) reach into `local`, in the widget's own units.
struct RectPlacement {
  Rect local;
  EdgeInsets safe;
  Vector2 scale{1.0f};
  Vector2 offset{0.0f};
  RectTurn turn;

  Vector2 ToCanvas(Vector2 p) const { return p * scale + offset; }
  // Upright: the box before any turn.
  Rect canvasRect() const {
    const Vector2 a = ToCanvas(local.min);
    const Vector2 b = ToCanvas(local.max);
    return {glm::min(a, b), glm::max(a, b)};
  }
  // Where an upright canvas point is drawn, and back.
  Vector2 Turned(Vector2 canvasPoint) const { return turn.Apply(canvasPoint); }
  Vector2 Upright(Vector2 drawnPoint) const { return turn.Undo(drawnPoint); }
  // Whether a point as drawn lies on the turned box.
  bool Contains(Vector2 drawnPoint) const { return canvasRect().Contains(Upright(drawnPoint)); }
};

}  // namespace engine
