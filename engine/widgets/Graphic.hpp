#pragma once
// Base of the widgets that show something (panels, texts, images): a colour
// with alpha, and whether the widget stops touches that land on it. What a
// viewer sees is `effectiveColor()`: the colour with its alpha multiplied by
// every group above it.
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Graphic : public Component {
 public:
  Vector4 color{1.0f};  // linear RGBA
  // Touches that land on the widget stop here, whether or not anything below
  // it in the hierarchy would act on them.
  bool raycastTarget = true;

  void SetColor(const Vector4& c) { color = c; }
  void SetAlpha(float alpha) { color.a = alpha; }
  float effectiveAlpha() const;
  Vector4 effectiveColor() const;

  // Eases the colour's alpha to `alpha` over `seconds` of game time, one step
  // a frame; a new fade replaces the one running. On an inactive widget, or
  // with no time, the alpha is set at once.
  void CrossFadeAlpha(float alpha, float seconds);
  bool isFading() { return routines().IsRunning(fade_); }

  void Configure(const JsonValue& json) override;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

 private:
  RoutineId fade_;
};

}  // namespace engine
