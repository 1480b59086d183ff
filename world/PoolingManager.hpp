#pragma once
#include "core/Singleton.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/Random.hpp"
#include "world/KitManagedObject.hpp"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

// Lends out copies of templates and takes them back, so the track can be
// rebuilt while the player rides without making or freeing scene objects
// once each template's pool has grown to the most it ever had out at once.
// The pool owns every object it makes (parented under its own object) and the
// handle that wraps it; callers keep the handle until they recycle it.
//
// A recycled object is not cleaned: it keeps the parent, pose and state its
// last holder left, and whoever takes it next sets what matters to them.
class PoolingManager : public Singleton<PoolingManager> {
 public:
  // A template as the pool knows it: the prototype's root, compared by
  // identity. From a shared template the pool also keeps the template alive
  // for as long as its pool exists, so no other template can reuse the address.
  class TemplateRef {
   public:
    TemplateRef(std::nullptr_t) {}
    TemplateRef(const engine::SceneObject* root) : root_(root) {}
    TemplateRef(const engine::SceneObject& root) : root_(&root) {}
    TemplateRef(const engine::Template* tmpl);
    TemplateRef(const engine::Template& tmpl);
    TemplateRef(const std::shared_ptr<const engine::Template>& tmpl);

    const engine::SceneObject* root() const { return root_; }

   private:
    friend class PoolingManager;
    const engine::SceneObject* root_ = nullptr;
    const std::shared_ptr<const engine::Template>* shared_ = nullptr;
  };

  // Every object of one template, in the order they were made.
  struct ManagedObjectPool {
    std::vector<std::unique_ptr<KitManagedObject>> Objects;
    std::shared_ptr<const engine::Template> keepAlive;
  };

  // The single instance, set when the component wakes.
  static inline PoolingManager* Manager = nullptr;

  PoolingManager() = default;
  PoolingManager(const PoolingManager& other);

  // A pooled copy at a world position and rotation (origin and identity by
  // default). A scene without a manager gets one (logged); null, logged, for
  // a null template or when there is no scene at all.
  static KitManagedObject* Create(const TemplateRef& tmpl);
  static KitManagedObject* Create(const TemplateRef& tmpl, const engine::Vector3& position);
  static KitManagedObject* Create(const TemplateRef& tmpl, const engine::Vector3& position,
                                  const engine::Quaternion& rotation);
  // One of the templates, drawn uniformly, at the origin. Null for an empty range.
  template <typename Templates>
  static KitManagedObject* CreateRandom(const Templates& templates);

  // Back to its pool. Null does nothing; a handle the pool did not make, or
  // one already back, is logged and ignored.
  static void Recycle(KitManagedObject* object);
  // Destroys an object made outside the pool (player model, shadow, look-at
  // target). Null does nothing; an object of the pool is recycled instead.
  static void Recycle(engine::SceneObject* object);
  // Destroys every pooled object and forgets every pool. Every handle the
  // pool gave out is invalid afterwards.
  static void NUKE();

  // For tests and diagnostics.
  const ManagedObjectPool* FindPool(const TemplateRef& tmpl) const;
  std::size_t PoolCount() const { return m_ManagedObjectPools.size(); }
  // Objects made by the pools since the start, never lowered: it rises only
  // when some pool has more out at once than ever before.
  std::size_t ObjectsMade() const { return objectsMade_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static PoolingManager* Require();

  KitManagedObject* GetPooledObject(const TemplateRef& tmpl, const engine::Vector3& position,
                                    const engine::Quaternion& rotation);
  KitManagedObject* FindFreeObjectInPool(ManagedObjectPool& pool) const;
  KitManagedObject* CreateNewObjectInPool(ManagedObjectPool& pool, const engine::SceneObject& tmpl);
  void DestroyManagedObject(KitManagedObject& object);
  void DestroyObject(engine::SceneObject& object);
  void NUKEALL();
  void NUKEOBJECT(engine::SceneObject& object);

  std::unordered_map<const engine::SceneObject*, ManagedObjectPool> m_ManagedObjectPools;
  // The pools' templates in the order the pools were made: what goes over
  // every pool goes this way, never in the map's order of addresses, which
  // differs from one run and platform to the next.
  std::vector<const engine::SceneObject*> poolOrder_;
  // What the pool made, to tell its own handles and objects from strangers
  // without touching a handle that may already be gone.
  std::unordered_set<const KitManagedObject*> ownedHandles_;
  std::unordered_map<const engine::SceneObject*, KitManagedObject*> ownedObjects_;
  std::size_t objectsMade_ = 0;
};

template <typename Templates>
KitManagedObject* PoolingManager::CreateRandom(const Templates& templates) {
  const auto count = static_cast<int>(std::size(templates));
  if (count == 0) {
    engine::Log::Warning("PoolingManager: CreateRandom was given no templates");
    return nullptr;
  }
  const int index = engine::Random::Range(0, count);
  return Create(templates[static_cast<std::size_t>(index)]);
}
