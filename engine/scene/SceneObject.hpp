/*
 * Ties a transform, a list of owned components and the activation flags into one scene node.
 * Components enter through AddComponent, which takes ownership, and are found again by dynamic
 * type, either on this object or down the transform tree. The tree itself lives in Transform: the
 * searches follow its children, and it calls back through OnParentChanged when the parent changes,
 * so that the cached activation is worked out again.
 */
#pragma once
#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

inline constexpr const char* kUntagged = "Untagged";

// A node of the scene: name, tag, layer, activation, a transform and components.
// Objects are owned by their scene; Scene::Destroy frees them at the end of the frame.
class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // Exact, case-sensitive comparison; the view lets a literal be tested without building a string.
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  // Builds the component and hands it to the overload below, which returns the same object, so the
  // static_cast back to T holds.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Takes ownership; `component` must not be null. The reference stays valid when the list grows,
  // because the list holds pointers.
  Component& AddComponent(std::unique_ptr<Component> component);

  // Returns the first match in the order of adding, or null. T may be a base class, and disabled
  // components match too.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // Appends to `out` without clearing it, so one vector can gather from several objects.
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  // Depth first, this object first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;

  void OnParentChanged();
  void RefreshActive(bool parentActive);
  void AwakeComponents();

  Scene* scene_;
  std::string name_;
  std::string tag_ = kUntagged;
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached result of activeSelf_ and the parent's own value; only RefreshActive should change it,
  // or components miss their callbacks.
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool freed_ = false;  // finalised by EndFrame, awaiting deletion
  Transform transform_;
  // Declared after transform_, so components are destroyed first, while the transform still
  // exists.
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object has no active descendants, so the whole branch can be skipped.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (Transform* child : transform_.children()) {
    child->sceneObject().GetComponentsInChildren(out, includeInactive);
  }
}

// Defined here because it needs the full SceneObject type. It follows owner_, so the component
// must already have been added to an object.
template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
