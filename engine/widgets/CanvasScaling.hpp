#pragma once
// How a canvas laid out on a reference resolution (640×960 for this game's
// screens) maps onto the real screen. The scale is the same on both axes, so
// nothing is ever stretched; the modes differ in what they do with the
// screen's extra width or height.
#include "engine/base/EdgeInsets.hpp"
#include "engine/base/Math.hpp"

#include <string_view>

namespace engine {

enum class CanvasScaleMode {
  // The canvas fills the screen and keeps the whole reference area visible:
  // on a screen of another shape the canvas grows on one axis, and widgets
  // anchored to the edges follow the edges.
  Expand,
  // The canvas fills the screen; the scale blends between matching the
  // reference width (match 0) and height (match 1), geometrically.
  MatchWidthOrHeight,
  // The canvas is exactly the reference area, scaled to fit and centred; the
  // rest of the screen is bars that show and hit nothing.
  Letterbox,
};

bool ParseCanvasScaleMode(std::string_view name, CanvasScaleMode* out);

struct CanvasScaling {
  float scale = 1.0f;            // screen pixels per reference unit
  Vector2 size{640.0f, 960.0f};  // the canvas in reference units
  Vector2 origin{0.0f};          // screen pixel of the canvas's bottom-left corner
  // How far the screen's unsafe edges reach into the canvas, in reference units.
  EdgeInsets safe{};

  // `safePixels`: the screen's unsafe edges (Screen::safeArea at this size).
  static CanvasScaling Compute(Vector2 screenPixels, Vector2 reference, CanvasScaleMode mode,
                               float match = 0.0f, EdgeInsets safePixels = {});

  Vector2 ScreenToCanvas(Vector2 pixels) const { return (pixels - origin) / scale; }
  Vector2 CanvasToScreen(Vector2 units) const { return origin + units * scale; }
  // The canvas's area on screen in pixels; with letterboxing, less than the screen.
  Vector2 viewportSize() const { return size * scale; }
  bool Covers(Vector2 pixels) const;
};

}  // namespace engine
