#include "engine/widgets/RectTransform.hpp"

#include "engine/scene/JsonFields.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Canvas.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
RectPlacement RootPlacement(Vector2 size, EdgeInsets safe = {}) {
  RectPlacement p;
  p.local = {Vector2(0.0f), size};
  p.safe = safe;
  return p;
}

// An anchor point kept between the unsafe bands [lo, lo + insetLo) and
// (hi - insetHi, hi]; when they overlap, the middle of what is left.
float KeepClear(float point, float lo, float hi, float insetLo, float insetHi) {
  const float from = lo + insetLo;
  const float to = hi - insetHi;
  if (from > to) return (from + to) * 0.5f;
  return std::clamp(point, from, to);
}

// How much of an unsafe band `inset` deep still reaches a widget edge that
// lies `gap` inside the parent's edge, in the widget's units. An edge beyond
// the parent's (a panel sliding in) is taken as on it, so that the band does
// not grow with the slide.
float Reach(float inset, float gap, float scale) {
  if (inset <= 0.0f || std::abs(scale) < 1e-6f) return 0.0f;
  return std::max(0.0f, inset - std::max(0.0f, gap)) / std::abs(scale);
}
}  // namespace

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
  const Rect& area = parent.local;
  const EdgeInsets& in = parent.safe;
  const Vector2 span = area.size();
  Vector2 lo = area.min + anchorMin * span;
  Vector2 hi = area.min + anchorMax * span;
  // A widget pinned to a point of an edge keeps clear of the notch and the
  // home bar; one that stretches along an axis (a background) still spans
  // the whole screen on it.
  if (anchorMin.x == anchorMax.x) {
    lo.x = hi.x = KeepClear(lo.x, area.min.x, area.max.x, in.left, in.right);
  }
  if (anchorMin.y == anchorMax.y) {
    lo.y = hi.y = KeepClear(lo.y, area.min.y, area.max.y, in.bottom, in.top);
  }
  const Vector2 extent = (hi - lo) + size;
  const Vector2 pivotAt = lo + (hi - lo) * pivot + position;
  const Vector3 s = sceneObject().transform().localScale();

  RectPlacement p;
  p.local = {-pivot * extent, (Vector2(1.0f) - pivot) * extent};
  p.scale = parent.scale * Vector2(s.x, s.y);
  p.offset = parent.ToCanvas(pivotAt);
  p.turn = parent.turn;
  const Transform& t = sceneObject().transform();
  // A turned widget leaves the unsafe bands behind: they no longer run along its edges.
  if (t.localRotation() != math::Identity()) {
    p.turn = parent.turn.Then(t.localEulerAngles().z, p.offset);
  } else if (!in.IsZero()) {
    const Vector2 drawnMin = pivotAt + p.local.min * Vector2(s.x, s.y);
    const Vector2 drawnMax = pivotAt + p.local.max * Vector2(s.x, s.y);
    p.safe.left = Reach(in.left, drawnMin.x - area.min.x, s.x);
    p.safe.right = Reach(in.right, area.max.x - drawnMax.x, s.x);
    p.safe.bottom = Reach(in.bottom, drawnMin.y - area.min.y, s.y);
    p.safe.top = Reach(in.top, area.max.y - drawnMax.y, s.y);
  }
  return p;
}

RectPlacement RectTransform::PlacementOf(const SceneObject& object, const Vector2* canvasSize) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    if (canvasSize) return RootPlacement(*canvasSize);
    const CanvasScaling scaling = canvas->scaling();
    return RootPlacement(scaling.size, scaling.safe);
  }
  const Transform* parent = object.transform().parent();
  const RectPlacement outer = parent ? PlacementOf(parent->sceneObject(), canvasSize)
                                     : RootPlacement(canvasSize ? *canvasSize : kDefaultReference);
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->PlaceIn(outer) : outer;
}

RectPlacement RectTransform::Placement() const { return PlacementOf(sceneObject()); }

RectPlacement RectTransform::Placement(Vector2 canvasSize) const {
  return PlacementOf(sceneObject(), &canvasSize);
}

void RectTransform::Configure(const JsonValue& json) {
  anchorMin = ReadVector2(json["anchorMin"], anchorMin);
  anchorMax = ReadVector2(json["anchorMax"], anchorMax);
  pivot = ReadVector2(json["pivot"], pivot);
  position = ReadVector2(json["position"], position);
  size = ReadVector2(json["size"], size);
}

}  // namespace engine
