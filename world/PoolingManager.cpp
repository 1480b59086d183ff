/*
 * Keeps one pool per template root and lends out handles to the scene objects copied from it. The
 * static calls find the instance through Manager, and GetPooledObject then reuses an idle handle
 * or has a new copy made. Recycling only switches a handle off, so it stays in its pool for the
 * next Create. The map, poolOrder_ and the two owned tables describe the same objects and must be
 * filled and cleared together.
 */
#include "world/PoolingManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"

PoolingManager::TemplateRef::TemplateRef(const engine::Template* tmpl)
    : root_(tmpl ? &tmpl->root() : nullptr) {}

PoolingManager::TemplateRef::TemplateRef(const engine::Template& tmpl) : root_(&tmpl.root()) {}

// Stores the address of the caller's shared_ptr, not a copy, so the reference must not outlive
// that pointer. GetPooledObject takes the owning copy.
PoolingManager::TemplateRef::TemplateRef(const std::shared_ptr<const engine::Template>& tmpl)
    : root_(tmpl ? &tmpl->root() : nullptr), shared_(&tmpl) {}

// A copy is a second, empty manager: pools belong to the scene objects one
// manager made.
PoolingManager::PoolingManager(const PoolingManager& other) : Singleton<PoolingManager>(other) {}

void PoolingManager::Awake() {
  // Comparing with this lets an instance that Require already registered wake without a warning.
  if (Manager && Manager != this) {
    engine::Log::Warning("PoolingManager: a second pool manager was created; the first one stays in use");
    return;
  }
  Manager = this;
}

void PoolingManager::OnDestroy() {
  // The scene frees the pooled objects with this one (they are its children);
  // only the handles are ours to drop.
  m_ManagedObjectPools.clear();
  poolOrder_.clear();
  ownedHandles_.clear();
  ownedObjects_.clear();
  // A surplus manager being destroyed must not unregister the one in use.
  if (Manager == this) Manager = nullptr;
  Singleton<PoolingManager>::OnDestroy();
}

PoolingManager* PoolingManager::Require() {
  if (Manager) return Manager;
  // Instance() finds one in the scene or makes one (with a warning); waking it sets Manager.
  PoolingManager* found = Instance();
  // Covers an instance that exists but has not registered itself through Awake yet.
  if (found && !Manager) Manager = found;
  return Manager;
}

KitManagedObject* PoolingManager::Create(const TemplateRef& tmpl) {
  return Create(tmpl, engine::Vector3(0.0f), engine::math::Identity());
}

KitManagedObject* PoolingManager::Create(const TemplateRef& tmpl, const engine::Vector3& position) {
  return Create(tmpl, position, engine::math::Identity());
}

KitManagedObject* PoolingManager::Create(const TemplateRef& tmpl, const engine::Vector3& position,
                                         const engine::Quaternion& rotation) {
  // Tested before Require, so a null template never causes a manager to be made.
  if (!tmpl.root()) {
    engine::Log::Error("PoolingManager: Create was given no template");
    return nullptr;
  }
  PoolingManager* manager = Require();
  if (!manager) {
    engine::Log::Error("PoolingManager: no scene to create {} in", tmpl.root()->name());
    return nullptr;
  }
  return manager->GetPooledObject(tmpl, position, rotation);
}

void PoolingManager::Recycle(KitManagedObject* object) {
  if (!object) return;
  // Looks up the address without reading the handle, so it has to come before activeInScene() and
  // name(), which do read it.
  if (!Manager || Manager->ownedHandles_.count(object) == 0) {
    engine::Log::Warning("PoolingManager: Recycle was given an object the pool did not make; ignored");
    return;
  }
  if (!object->activeInScene()) {
    engine::Log::Warning("PoolingManager: {} was recycled twice; ignored", object->name());
    return;
  }
  Manager->DestroyManagedObject(*object);
}

void PoolingManager::Recycle(engine::SceneObject* object) {
  if (!object) return;
  if (Manager) {
    auto it = Manager->ownedObjects_.find(object);
    if (it != Manager->ownedObjects_.end()) {
      // Destroying it would leave its handle dangling in the pool.
      engine::Log::Warning("PoolingManager: {} belongs to the pool; recycled instead of destroyed",
                           object->name());
      // Goes through the handle overload, so a second return of the same object is caught there
      // too.
      Recycle(it->second);
      return;
    }
    Manager->DestroyObject(*object);
    return;
  }
  object->scene().Destroy(*object);
}

void PoolingManager::NUKE() {
  // Uses Manager directly instead of Require: clearing the pools must not create a manager.
  if (Manager) Manager->NUKEALL();
}

const PoolingManager::ManagedObjectPool* PoolingManager::FindPool(const TemplateRef& tmpl) const {
  auto it = m_ManagedObjectPools.find(tmpl.root());
  return it == m_ManagedObjectPools.end() ? nullptr : &it->second;
}

KitManagedObject* PoolingManager::GetPooledObject(const TemplateRef& tmpl, const engine::Vector3& position,
                                                  const engine::Quaternion& rotation) {
  // Opens an empty pool the first time a root is seen and leaves an existing pool untouched.
  auto [it, added] = m_ManagedObjectPools.try_emplace(tmpl.root());
  ManagedObjectPool& pool = it->second;
  if (added) poolOrder_.push_back(tmpl.root());
  if (added && tmpl.shared_) pool.keepAlive = *tmpl.shared_;

  KitManagedObject* object = FindFreeObjectInPool(pool);
  if (!object) object = CreateNewObjectInPool(pool, *tmpl.root());

  // Setting this flag is what takes the handle out of the free ones; without it the next Create
  // for this template would lend the same object again.
  object->SetActiveInScene(true);
  object->sceneObject().SetActive(true);
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  return object;
}

KitManagedObject* PoolingManager::FindFreeObjectInPool(ManagedObjectPool& pool) const {
  // The flag alone decides: an object deactivated by someone else is still out.
  for (const auto& object : pool.Objects) {
    if (!object->activeInScene()) return object.get();
  }
  return nullptr;
}

KitManagedObject* PoolingManager::CreateNewObjectInPool(ManagedObjectPool& pool,
                                                        const engine::SceneObject& tmpl) {
  engine::SceneObject& made = scene().Instantiate(tmpl, &transform());
  // Each handle has its own allocation, so its address holds when the vector grows; callers and
  // both owned tables keep raw pointers to it.
  pool.Objects.push_back(std::make_unique<KitManagedObject>(made));
  KitManagedObject* object = pool.Objects.back().get();
  object->SetTemplateObject(&tmpl);
  ownedHandles_.insert(object);
  ownedObjects_.emplace(&made, object);
  ++objectsMade_;
  return object;
}

void PoolingManager::DestroyManagedObject(KitManagedObject& object) {
  object.SetActiveInScene(false);
  object.sceneObject().SetActive(false);
}

void PoolingManager::DestroyObject(engine::SceneObject& object) { NUKEOBJECT(object); }

void PoolingManager::NUKEALL() {
  for (const engine::SceneObject* tmpl : poolOrder_) {
    ManagedObjectPool& pool = m_ManagedObjectPools.at(tmpl);
    // Scene objects are reached through their handles, so they are destroyed before the handles
    // are cleared.
    for (const auto& object : pool.Objects) NUKEOBJECT(object->sceneObject());
    pool.Objects.clear();
  }
  m_ManagedObjectPools.clear();
  poolOrder_.clear();
  ownedHandles_.clear();
  ownedObjects_.clear();
}

void PoolingManager::NUKEOBJECT(engine::SceneObject& object) { object.scene().Destroy(object); }
