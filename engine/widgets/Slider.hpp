#pragma once
// A value from 0 to 1 along the widget's rectangle. A press sets it where the
// finger lands and the drag carries it along, clamped, wherever the finger
// goes; the change actions run on every change. The optional fill (a child
// with a RectTransform, by path) is stretched from the start to the value.
// A slider that is not interactable is a plain gauge.
//
// JSON: { "type": "Slider", "value": 0.5, "fill": "Fill",
//         "direction": "left_to_right" | "right_to_left" | "bottom_to_top" | "top_to_bottom",
//         "interactable": true }
#include "engine/widgets/Selectable.hpp"
#include "engine/widgets/WidgetEvent.hpp"

#include <string>
#include <string_view>

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

bool ParseSliderDirection(std::string_view name, SliderDirection* out);

class Slider final : public ComponentOf<Slider, Selectable> {
 public:
  WidgetEvent<float> onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;
  std::string fill;

  float value() const { return value_; }
  // Clamped to 0..1.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // Where on the canvas a finger sets `value` (clamped), midway across the bar.
  Vector2 PointFor(float value) const;

  void Configure(const JsonValue& json) override;

 protected:
  void Awake() override { ShowFill(); }
  void PointerDown(Vector2 canvasPoint) override;
  void PointerDrag(Vector2 canvasPoint) override;
  bool followsPointer() const override { return true; }

 private:
  void SetFromPoint(Vector2 canvasPoint);
  void ShowFill();
  float value_ = 0.0f;
};

}  // namespace engine
