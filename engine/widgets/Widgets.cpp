/*
 * Looks widgets up by name and presses them for screens and scripts. PressByName reports the
 * request to the input observer, searches the live canvases from the top down and leaves the press
 * itself to WidgetSystem, whose reason for a refusal ends up in the warning.
 */
#include "engine/widgets/Widgets.hpp"

#include "engine/input/Input.hpp"
#include "engine/input/InputRecord.hpp"

#include "engine/base/Log.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/Selectable.hpp"

namespace engine {

namespace {
Selectable* FindActiveSelectable(const SceneObject& object, std::string_view name) {
  // An inactive object hides everything below it from this search, unlike Widgets::Find.
  if (!object.activeInHierarchy() || object.isDestroyed()) return nullptr;
  if (object.name() == name) {
    // An object with the right name but no selectable does not end the search; it goes on among
    // the children.
    if (auto* s = object.GetComponent<Selectable>()) return s;
  }
  for (const Transform* child : object.transform().children()) {
    if (Selectable* s = FindActiveSelectable(child->sceneObject(), name)) return s;
  }
  return nullptr;
}
}  // namespace

SceneObject* Widgets::Find(const SceneObject& root, std::string_view name) {
  if (root.name() == name) return const_cast<SceneObject*>(&root);
  for (const Transform* child : root.transform().children()) {
    if (SceneObject* o = Find(child->sceneObject(), name)) return o;
  }
  return nullptr;
}

WidgetHit Widgets::HitTest(Scene& scene, Vector2 screenPoint) {
  return scene.Extension<WidgetSystem>().HitTest(screenPoint);
}

bool Widgets::PressByName(Scene& scene, std::string_view name) {
  // Told before the widget is looked up, so presses that are then refused are recorded as well.
  if (InputObserver* observer = Input::observer()) {
    InputRecord record;
    record.kind = InputRecord::Kind::Press;
    record.widget = std::string(name);
    observer->OnInput(record);
  }
  WidgetSystem& system = scene.Extension<WidgetSystem>();
  Selectable* widget = nullptr;
  for (const Canvas* canvas : system.CanvasesTopDown()) {
    if ((widget = FindActiveSelectable(canvas->sceneObject(), name))) break;
  }
  if (!widget) {
    Log::Warning("Widgets: no active widget \"{}\" to press", name);
    return false;
  }
  std::string reason;
  if (!system.Press(*widget, &reason)) {
    Log::Warning("Widgets: \"{}\" not pressed: {}", name, reason);
    return false;
  }
  return true;
}

void Widgets::PressFromScript(void* scene, const std::string& name) {
  // `scene` must really point to a Scene, as the cast checks nothing. The result is dropped; a
  // failure shows only in the log.
  PressByName(*static_cast<Scene*>(scene), name);
}

}  // namespace engine
