#pragma once
namespace engine {
class ComponentRegistry;
}

// Registers the world-object components by their template names:
// "PoolingManager", "PooledObject", "ObstacleAudioSource", "SmashObstacle",
// "TrkBreakableObject", "SpecialObjectWall", "BillboardPlane".
// ("ObstacleOverride" comes with the level-data components.)
void RegisterWorldObjectComponents(engine::ComponentRegistry& registry);
