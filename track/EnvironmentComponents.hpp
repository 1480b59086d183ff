#pragma once
#include "engine/scene/ComponentRegistry.hpp"

// Registers the scheduler's and the environments' components by their
// template names: "TrkSegmentManager", "CellCollisionManager".
void RegisterEnvironmentComponents(engine::ComponentRegistry& registry);
