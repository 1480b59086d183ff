#pragma once
#include "engine/scene/SceneObject.hpp"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Template;

// Maps the objects and components of a prototype tree to their copies.
// Flat and sorted once the tree is copied: the scene keeps one and reuses it,
// so a copy costs the heap nothing for its map once the largest tree was made.
class CloneMap {
 public:
  SceneObject* Find(const SceneObject* original) const;
  Component* Find(const Component* original) const;
  template <typename T>
  T* FindComponent(const T* original) const {
    return static_cast<T*>(Find(static_cast<const Component*>(original)));
  }

 private:
  friend class Scene;
  void Clear();
  void Sort();
  std::vector<std::pair<const SceneObject*, SceneObject*>> objects_;
  std::vector<std::pair<const Component*, Component*>> components_;
};

// Per-scene services that engine modules attach (the physics world, say),
// so the scene itself need not know them.
class SceneExtension {
 public:
  virtual ~SceneExtension() = default;
};

// Owns every scene object and runs the component steps.
class Scene {
 public:
  Scene() = default;
  // A dormant scene only stores prototypes (templates): its components are
  // never woken, enabled or stepped.
  struct Dormant {};
  explicit Scene(Dormant) : dormant_(true) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Deep copy of `original` (from any scene) and its descendants into this scene.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);

  // Takes effect at the end of the frame, so pointers held this frame stay
  // valid; the object and its descendants get no further steps meanwhile.
  void Destroy(SceneObject& object);

  void Update();
  void LateUpdate();
  // Frees what was destroyed this frame.
  void EndFrame();

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      o->GetComponents(out);
    }
  }
  SceneObject* Find(std::string_view name) const;  // active objects only

  // The scene the frame loop runs; single-instance lookups search it.
  static Scene* Current() { return s_current; }
  static void SetCurrent(Scene* scene) { s_current = scene; }
  bool dormant() const { return dormant_; }

  std::size_t objectCount() const { return objects_.size(); }
  // Objects ever created in this scene; the pools are checked against it.
  std::size_t objectsCreated() const { return objectsCreated_; }

  template <typename T>
  T& Extension() {
    // One slot number per type, fixed on first use: queries in hot paths
    // reach their extension without hashing.
    static const std::size_t index = NextExtensionSlot();
    if (extensions_.size() <= index) extensions_.resize(index + 1);
    auto& slot = extensions_[index];
    if (!slot) slot = std::make_unique<T>(*this);
    return static_cast<T&>(*slot);
  }

 private:
  friend class SceneObject;
  friend class Component;

  void Register(Component& component);
  void RunStep(bool late);
  SceneObject& CloneTree(const SceneObject& original, Transform* parent, CloneMap& map);
  void FreeObject(SceneObject* object);
  // The last steps of a component: OnDisable if it was live, OnDestroy if it woke.
  static void Finalize(Component& component);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  // Components in update order; destroyed ones become null and are compacted in EndFrame.
  // By execution order: the components that step, and those that step late.
  std::vector<Component*> updateOrder_;
  std::vector<Component*> lateOrder_;
  std::vector<Component*> pending_;  // created during a step; merged before the next
  std::vector<SceneObject*> doomed_;
  // Scratch reused frame after frame, so that adding and freeing objects
  // costs the heap nothing once they have reached their largest.
  std::vector<Component*> adding_;
  std::vector<SceneObject*> freeing_;
  std::vector<SceneObject*> freeStack_;
  std::vector<SceneObject*> markStack_;
  CloneMap cloneMap_;
  bool cloning_ = false;
  static std::size_t NextExtensionSlot();

  std::vector<std::unique_ptr<SceneExtension>> extensions_;
  std::size_t objectsCreated_ = 0;
  bool stepping_ = false;
  bool dormant_ = false;

  static inline Scene* s_current = nullptr;
};

}  // namespace engine
