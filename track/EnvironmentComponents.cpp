/*
 * Ties three component types, ThemeSky among them, to the names under which templates ask for
 * them.
 */
#include "track/EnvironmentComponents.hpp"

#include "track/CellCollisionManager.hpp"
#include "track/ThemeSky.hpp"
#include "track/TrkSegmentManager.hpp"

void RegisterEnvironmentComponents(engine::ComponentRegistry& registry) {
  registry.Register<TrkSegmentManager>("TrkSegmentManager");
  registry.Register<CellCollisionManager>("CellCollisionManager");
  registry.Register<ThemeSky>("ThemeSky");
}
