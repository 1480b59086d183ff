#include "engine/widgets/Widgets.hpp"

#include "engine/input/Input.hpp"
#include "engine/input/InputRecord.hpp"

#include "engine/base/Log.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/Selectable.hpp"
#include "engine/widgets/Slider.hpp"

namespace engine {

namespace {
Selectable* FindActiveSelectable(const SceneObject& object, std::string_view name) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return nullptr;
  if (object.name() == name) {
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

namespace {
// Told to the recording, if any, before the widget is looked for: a replay
// presses the same names in the same frames, found or not.
void Record(InputRecord::Kind kind, std::string_view name, float value) {
  InputObserver* observer = Input::observer();
  if (!observer) return;
  InputRecord record;
  record.kind = kind;
  record.widget = std::string(name);
  record.z = value;
  observer->OnInput(record);
}

Selectable* FindOnTopCanvas(WidgetSystem& system, std::string_view name) {
  for (const Canvas* canvas : system.CanvasesTopDown()) {
    if (Selectable* widget = FindActiveSelectable(canvas->sceneObject(), name)) return widget;
  }
  Log::Warning("Widgets: no active widget \"{}\" to press", name);
  return nullptr;
}
}  // namespace

bool Widgets::SetByName(Scene& scene, std::string_view name, float value) {
  Record(InputRecord::Kind::Set, name, value);
  WidgetSystem& system = scene.Extension<WidgetSystem>();
  Selectable* widget = FindOnTopCanvas(system, name);
  if (!widget) return false;
  auto* slider = dynamic_cast<Slider*>(widget);
  if (!slider) {
    Log::Warning("Widgets: \"{}\" is no slider to set", name);
    return false;
  }
  std::string reason;
  if (!system.Press(*widget, &reason, slider->PointFor(value))) {
    Log::Warning("Widgets: \"{}\" not set: {}", name, reason);
    return false;
  }
  return true;
}

void Widgets::SetFromScript(void* scene, const std::string& name, float value) {
  SetByName(*static_cast<Scene*>(scene), name, value);
}

bool Widgets::PressByName(Scene& scene, std::string_view name) {
  Record(InputRecord::Kind::Press, name, 0.0f);
  WidgetSystem& system = scene.Extension<WidgetSystem>();
  Selectable* widget = FindOnTopCanvas(system, name);
  if (!widget) return false;
  std::string reason;
  if (!system.Press(*widget, &reason)) {
    Log::Warning("Widgets: \"{}\" not pressed: {}", name, reason);
    return false;
  }
  return true;
}

void Widgets::PressFromScript(void* scene, const std::string& name) {
  PressByName(*static_cast<Scene*>(scene), name);
}

}  // namespace engine
