/*
 * Keeps a value from 0 to 1 and converts it to and from points on the widget's rectangle. Presses
 * and drags go through SetFromPoint to SetValue, which stores the value, restretches the fill
 * child and then runs the change actions. Configure stores the value directly and touches neither
 * fill nor actions. SetFromPoint, PointFor and ShowFill each apply the direction themselves, so
 * they must agree on it.
 */
#include "engine/widgets/Slider.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/RectTransform.hpp"

namespace engine {

// On an unknown name `out` is left untouched.
bool ParseSliderDirection(std::string_view name, SliderDirection* out) {
  if (name == "left_to_right") {
    *out = SliderDirection::LeftToRight;
  } else if (name == "right_to_left") {
    *out = SliderDirection::RightToLeft;
  } else if (name == "bottom_to_top") {
    *out = SliderDirection::BottomToTop;
  } else if (name == "top_to_bottom") {
    *out = SliderDirection::TopToBottom;
  } else {
    return false;
  }
  return true;
}

namespace {
bool Vertical(SliderDirection d) {
  return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

void Slider::SetValue(float value) {
  const float v = math::Clamp01(value);
  // Compared after clamping, so a finger dragged on past the end of the bar does not run the
  // actions again. The value is stored before they run, so an action that reads it back sees the
  // new one.
  if (v == value_) return;
  SetValueWithoutNotify(v);
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = math::Clamp01(value);
  ShowFill();
}

void Slider::SetFromPoint(Vector2 canvasPoint) {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const RectPlacement placement = rect->Placement();
  const Rect r = placement.canvasRect();
  // Along the bar as drawn, should it be turned.
  const Vector2 point = placement.Upright(canvasPoint);
  const int axis = Vertical(direction) ? 1 : 0;
  const float length = r.max[axis] - r.min[axis];
  // A bar without length has no position to read; the value stays.
  if (length <= 0.0f) return;
  // On a bar from x 100 to 300, a point at 250 gives 0.75, or 0.25 when reversed.
  const float t = math::Clamp01((point[axis] - r.min[axis]) / length);
  SetValue(Reversed(direction) ? 1.0f - t : t);
}

Vector2 Slider::PointFor(float value) const {
  // Unlike SetFromPoint, this also answers for a slider without a RectTransform, from the
  // placement it takes over from its parent.
  const RectPlacement placement = RectTransform::PlacementOf(sceneObject());
  const Rect r = placement.canvasRect();
  const float v = math::Clamp01(value);
  const float t = Reversed(direction) ? 1.0f - v : v;
  Vector2 point = r.center();
  const int axis = Vertical(direction) ? 1 : 0;
  point[axis] = r.min[axis] + t * (r.max[axis] - r.min[axis]);
  return placement.Turned(point);
}

void Slider::PointerDown(Vector2 canvasPoint) {
  Selectable::PointerDown(canvasPoint);
  SetFromPoint(canvasPoint);
}

void Slider::PointerDrag(Vector2 canvasPoint) { SetFromPoint(canvasPoint); }

void Slider::ShowFill() {
  if (fill.empty()) return;
  Transform* child = transform().Find(fill);
  RectTransform* rect = child ? child->sceneObject().GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  const int axis = Vertical(direction) ? 1 : 0;
  const int other = 1 - axis;
  // The fill spans the bar crosswise, and lengthwise from the start to the value: 0.3 gives
  // anchors 0 to 0.3, or 0.7 to 1 when reversed. Only anchors change, so a non-zero `size` on the
  // child still adds to that span.
  rect->anchorMin[other] = 0.0f;
  rect->anchorMax[other] = 1.0f;
  if (Reversed(direction)) {
    rect->anchorMin[axis] = 1.0f - value_;
    rect->anchorMax[axis] = 1.0f;
  } else {
    rect->anchorMin[axis] = 0.0f;
    rect->anchorMax[axis] = value_;
  }
}

void Slider::Configure(const JsonValue& json) {
  Selectable::Configure(json);
  value_ = math::Clamp01(json["value"].AsFloat(value_));
  fill = json["fill"].AsString(fill);
  const JsonValue dir = json["direction"];
  if (!dir.IsMissing() && !ParseSliderDirection(dir.AsString(), &direction)) {
    Log::Warning("Slider at {}: unknown direction \"{}\", left to right", json.Path(), dir.AsString());
    direction = SliderDirection::LeftToRight;
  }
}

}  // namespace engine
