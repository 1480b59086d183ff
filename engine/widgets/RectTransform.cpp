/*
 * Works out where a widget lies by climbing the transform parents to the nearest canvas, or to the
 * top of the tree. On the way back down PlaceIn sets each rectangle inside the one above it. No
 * placement is stored, so every call repeats the walk and sees the current anchors, scales and
 * rotations.
 */
#include "engine/widgets/RectTransform.hpp"

#include "engine/scene/JsonFields.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Canvas.hpp"

namespace engine {

namespace {
RectPlacement RootPlacement(Vector2 size) {
  RectPlacement p;
  p.local = {Vector2(0.0f), size};
  return p;
}
}  // namespace

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
  const Rect& area = parent.local;
  const Vector2 span = area.size();
  // With a parent from -100 to 100, anchors 0.25 and 0.75 give -50 and 50; a size of 20 makes the
  // extent 120, and pivot 0.5 with position 0 puts the pivot at 0.
  const Vector2 lo = area.min + anchorMin * span;
  const Vector2 hi = area.min + anchorMax * span;
  const Vector2 extent = (hi - lo) + size;
  const Vector2 pivotAt = lo + (hi - lo) * pivot + position;
  const Vector3 s = sceneObject().transform().localScale();

  RectPlacement p;
  p.local = {-pivot * extent, (Vector2(1.0f) - pivot) * extent};
  p.scale = parent.scale * Vector2(s.x, s.y);
  p.offset = parent.ToCanvas(pivotAt);
  p.turn = parent.turn;
  const Transform& t = sceneObject().transform();
  if (t.localRotation() != math::Identity()) p.turn = parent.turn.Then(t.localEulerAngles().z, p.offset);
  return p;
}

RectPlacement RectTransform::PlacementOf(const SceneObject& object, const Vector2* canvasSize) {
  // The canvas ends the climb: a RectTransform on the same object, and anything above it, has no
  // effect.
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    return RootPlacement(canvasSize ? *canvasSize : canvas->scaling().size);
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
