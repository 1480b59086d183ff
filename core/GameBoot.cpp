/*
 * Registers the game's component types and fills the scene: one "Managers" object receives both
 * loaders and the segment manager, then the level data is read through the loaders' static Load
 * calls.
 */
#include "core/GameBoot.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Scene.hpp"
#include "track/KitSegmentLoader.hpp"
#include "track/KitTileLoader.hpp"
#include "track/LevelDataComponents.hpp"
#include "track/LevelDataError.hpp"
#include "track/TrkSegmentManager.hpp"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterLevelDataComponents(registry);
}

bool StartGameScene(engine::Scene& scene) {
  engine::SceneObject& managers = scene.CreateObject("Managers");
  managers.AddComponent<KitTileLoader>();
  managers.AddComponent<KitSegmentLoader>();
  managers.AddComponent<TrkSegmentManager>();
  try {
    // Tiles first: the segments name them.
    KitTileLoader::Load("ServerData_tiles");
    // Skipped when the tile load throws, so segments are never read without their tiles.
    KitSegmentLoader::Load("ServerData_segments");
  } catch (const LevelDataError& e) {
    engine::Log::Error("{}", e.what());
    // The Managers object stays in the scene on this path.
    return false;
  }
  return true;
}
