/*
 * Turns a canvas's settings into a scaling for a given screen size and ties the component to the
 * scene's WidgetSystem. Scalings are computed afresh on every call, so a changed field or a
 * resized window shows at the next one. Enabling and disabling add and remove the canvas, and its
 * update steps the system.
 */
#include "engine/widgets/Canvas.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Screen.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/widgets/WidgetSystem.hpp"

namespace engine {

CanvasScaling Canvas::scaling() const {
  return ScalingFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
}

CanvasScaling Canvas::ScalingFor(Vector2 screenPixels) const {
  // The platform reports the unsafe edges for the whole drawable; a picture
  // of another size takes them in proportion.
  const Vector2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  // A 500 × 1000 picture of a 1000 × 2000 screen gives 0.5 on both axes. A screen without area
  // would divide by zero, so the edges then keep their size.
  const Vector2 ratio = screen.x > 0.0f && screen.y > 0.0f ? screenPixels / screen : Vector2(1.0f);
  return CanvasScaling::Compute(screenPixels, referenceResolution, scaleMode, match,
                                Screen::safeArea.Scaled(ratio.x, ratio.y));
}

Canvas* Canvas::Of(const SceneObject& widget) {
  // The search starts at the widget itself, so a canvas inside another canvas finds itself; null
  // means none lies at or above.
  for (const Transform* t = &widget.transform(); t; t = t->parent()) {
    if (Canvas* c = t->sceneObject().GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

void Canvas::Configure(const JsonValue& json) {
  referenceResolution = ReadVector2(json["referenceResolution"], referenceResolution);
  const JsonValue mode = json["scaleMode"];
  // A missing mode keeps the current one; an unknown one resets it.
  if (!mode.IsMissing() && !ParseCanvasScaleMode(mode.AsString(), &scaleMode)) {
    Log::Warning("Canvas at {}: unknown scale mode \"{}\", expanding", json.Path(), mode.AsString());
    scaleMode = CanvasScaleMode::Expand;
  }
  match = json["match"].AsFloat(match);
  sortOrder = json["sortOrder"].AsInt(sortOrder);
}

void Canvas::OnEnable() { scene().Extension<WidgetSystem>().AddCanvas(*this); }
void Canvas::OnDisable() { scene().Extension<WidgetSystem>().RemoveCanvas(*this); }
void Canvas::Update() { scene().Extension<WidgetSystem>().Step(); }

}  // namespace engine
