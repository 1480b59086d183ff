/*
 * Fades a graphic's own alpha with a routine that writes `color.a` frame by frame, while the alpha
 * of the groups above is multiplied in on every read and never stored.
 */
#include "engine/widgets/Graphic.hpp"

#include "engine/base/Time.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/WidgetGroup.hpp"

namespace engine {

namespace {
Routine FadeAlpha(Graphic& graphic, float from, float to, float seconds) {
  float t = 0.0f;
  while (t < seconds) {
    co_await NextFrame{};
    t += Time::deltaTime;
    graphic.color.a = math::Lerp(from, to, t / seconds);
  }
}
}  // namespace

float Graphic::effectiveAlpha() const { return color.a * WidgetGroup::AlphaOf(sceneObject()); }

Vector4 Graphic::effectiveColor() const { return {color.r, color.g, color.b, effectiveAlpha()}; }

void Graphic::CrossFadeAlpha(float alpha, float seconds) {
  // Stopped before the instant branch as well, or the old fade would overwrite the alpha set there
  // on its next step.
  routines().Stop(fade_);
  fade_ = {};
  if (seconds <= 0.0f || !isActiveAndEnabled()) {
    color.a = alpha;
    return;
  }
  fade_ = routines().Start(FadeAlpha(*this, color.a, alpha, seconds));
}

void Graphic::Configure(const JsonValue& json) {
  color = ReadColor(json["color"], color);
  raycastTarget = json["raycastTarget"].AsBool(raycastTarget);
}

}  // namespace engine
