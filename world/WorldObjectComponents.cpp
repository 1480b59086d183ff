/*
 * Ties component types to the string names they are registered under. The strings are separate
 * from the class names, so renaming a class leaves its registered name as it was, and a further
 * type needs its own call here.
 */
#include "world/WorldObjectComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "world/BillboardPlane.hpp"
#include "world/ObstacleAudioSource.hpp"
#include "world/PooledObject.hpp"
#include "world/PoolingManager.hpp"
#include "world/SmashObstacle.hpp"
#include "world/SpecialObjectWall.hpp"
#include "world/TrkBreakableObject.hpp"

void RegisterWorldObjectComponents(engine::ComponentRegistry& registry) {
  registry.Register<PoolingManager>("PoolingManager");
  registry.Register<PooledObject>("PooledObject");
  registry.Register<ObstacleAudioSource>("ObstacleAudioSource");
  registry.Register<SmashObstacle>("SmashObstacle");
  registry.Register<TrkBreakableObject>("TrkBreakableObject");
  registry.Register<SpecialObjectWall>("SpecialObjectWall");
  registry.Register<BillboardPlane>("BillboardPlane");
}
