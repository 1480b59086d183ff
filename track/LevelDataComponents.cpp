/*
 * Ties three component types to fixed text names in the registry, so that scene templates can
 * create them by name.
 */
#include "track/LevelDataComponents.hpp"

#include "track/KitSegmentLoader.hpp"
#include "track/KitTileLoader.hpp"
#include "world/ObstacleOverride.hpp"

void RegisterLevelDataComponents(engine::ComponentRegistry& registry) {
  registry.Register<ObstacleOverride>("ObstacleOverride");
  registry.Register<KitTileLoader>("KitTileLoader");
  registry.Register<KitSegmentLoader>("KitSegmentLoader");
}
