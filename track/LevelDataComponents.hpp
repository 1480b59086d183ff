#pragma once
#include "engine/scene/ComponentRegistry.hpp"

// Registers the level-data components by their template names:
// "ObstacleOverride", "KitTileLoader", "KitSegmentLoader".
void RegisterLevelDataComponents(engine::ComponentRegistry& registry);
