#pragma once
// Placement of a widget inside its parent's rectangle, in reference units.
// The anchors are fractions of the parent's rectangle; with equal anchors the
// widget is `size` large, its pivot `position` away from the anchor point;
// with spread anchors it stretches with the parent and `size` is added to the
// span between them. The object's transform scale (x, y) scales the widget
// about its pivot, and its rotation about z turns it about its pivot,
// children included in both; its transform position is not used. An object
// without a RectTransform takes its parent's placement, turn and all.
//
// On a screen with unsafe edges (Screen::safeArea: a notch, a home bar), an
// axis whose anchors meet at one point keeps that point out of the bands
// that reach the parent's edges, so a widget pinned to an edge keeps clear of
// them; an axis whose anchors spread still spans them (backgrounds).
//
// JSON: { "type": "RectTransform", "anchorMin": [x, y], "anchorMax": [x, y],
//         "pivot": [x, y], "position": [x, y], "size": [w, h] }
#include "engine/scene/Component.hpp"
#include "engine/widgets/Rect.hpp"

namespace engine {

class RectTransform final : public ComponentOf<RectTransform> {
 public:
  // The rectangle a widget outside every canvas is placed in.
  static constexpr Vector2 kDefaultReference{640.0f, 960.0f};

  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  Vector2 pivot{0.5f};
  Vector2 position{0.0f};
  Vector2 size{100.0f};

  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  RectPlacement PlaceIn(const RectPlacement& parent) const;
  // On its canvas at the canvas's current size.
  RectPlacement Placement() const;
  // With the canvas (or, outside any canvas, the surrounding area) taken to
  // be `canvasSize`: layouts are checked at the reference size.
  RectPlacement Placement(Vector2 canvasSize) const;
  Rect canvasRect() const { return Placement().canvasRect(); }

  // Placement of any object of a widget tree; objects without a RectTransform
  // take their parent's.
  static RectPlacement PlacementOf(const SceneObject& object, const Vector2* canvasSize = nullptr);

  void Configure(const JsonValue& json) override;
};

}  // namespace engine
