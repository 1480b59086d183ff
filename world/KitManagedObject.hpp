#pragma once
#include <string>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

// A caller's handle on one scene object, mostly one lent out by the pool.
// Not a component: the pool keeps these beside the objects it owns, and
// callers give the handle back instead of destroying the object.
class KitManagedObject {
 public:
  explicit KitManagedObject(engine::SceneObject& sceneObject);

  // The template the pool copied the object from; null for handles made elsewhere.
  const engine::SceneObject* templateObject() const { return m_TemplateReference; }
  void SetTemplateObject(const engine::SceneObject* tmpl) { m_TemplateReference = tmpl; }
  // True while lent out, false while waiting in the pool.
  bool activeInScene() const { return m_ActiveInScene; }
  void SetActiveInScene(bool active) { m_ActiveInScene = active; }

  engine::SceneObject& sceneObject() const { return *m_CachedSceneObject; }
  engine::Transform& transform() const { return *m_CachedTransform; }
  const std::string& name() const;
  void SetName(std::string name);

 private:
  engine::SceneObject* m_CachedSceneObject;
  engine::Transform* m_CachedTransform;
  const engine::SceneObject* m_TemplateReference = nullptr;
  bool m_ActiveInScene = false;
};
