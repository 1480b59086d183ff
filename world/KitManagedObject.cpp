/*
 * Caches the object and its transform as plain pointers, so a handle must not be used after its
 * scene object is destroyed.
 */
#include "world/KitManagedObject.hpp"

#include "engine/scene/SceneObject.hpp"

KitManagedObject::KitManagedObject(engine::SceneObject& sceneObject)
    : m_CachedSceneObject(&sceneObject), m_CachedTransform(&sceneObject.transform()) {}

const std::string& KitManagedObject::name() const { return m_CachedSceneObject->name(); }

void KitManagedObject::SetName(std::string name) { m_CachedSceneObject->SetName(std::move(name)); }
