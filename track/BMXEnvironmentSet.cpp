/*
 * Fills the five static sets with records for their model paths, 29 in all: six for each theme and
 * five for the tutorial. Initialise calls Build once per set, and each record registers itself
 * with the manager as it is constructed. The manager then only has to walk its list, without
 * knowing the sets.
 */
#include "track/BMXEnvironmentSet.hpp"

#include <utility>

namespace {

using Slot = std::optional<BMXEnvironmentAssetData> BMXEnvironmentThemeSet::*;

// Records are made in argument order: start (if any), straight, crossroad,
// then the transitions as listed.
void Build(BMXEnvironmentThemeSet& set, const char* start, const char* straight,
           const char* crossroad, std::initializer_list<std::pair<Slot, const char*>> transitions) {
  // Emplace constructs the record inside the optional, because records can be neither copied nor
  // moved. Only a path is passed, so the constructor's default tag applies.
  if (start) set.StartTile.emplace(start);
  set.Straight1.emplace(straight);
  set.StraightCross.emplace(crossroad);
  // Each slot is a pointer to a member, so the same list form can name any transition of whichever
  // set is being built.
  for (const auto& [slot, path] : transitions) (set.*slot).emplace(path);
  // These point at the records inside this same set, so they hold only as long as those optionals
  // keep their values.
  set.StraightTiles = {&*set.Straight1};
  set.CrossroadTiles = {&*set.StraightCross};
}

}  // namespace

void BMXEnvironmentSet::Initialise() {
  // Straight1 serves as the mark because Build fills it for every set, whereas a start tile may be
  // left out.
  if (City1.Straight1) return;
  using T = BMXEnvironmentThemeSet;
  Build(City1, "Environments/ForestTheme/ForestStartEnv", "Environments/ForestTheme/ForestEnv1",
        "Environments/ForestTheme/ForestEnv2",
        {{&T::TransitionCity2, "Environments/ForestTheme/ForestEnv3"},
         {&T::TransitionPark1, "Environments/ForestTheme/ForestEnv4"},
         {&T::TransitionPark2, "Environments/ForestTheme/ForestEnv5"}});
  // The ice theme has no fifth model: its way into Park2 looks like its way into City2.
  Build(Park1, "Environments/IceTheme/IceStartEnv", "Environments/IceTheme/IceEnv1",
        "Environments/IceTheme/IceEnv2",
        {{&T::TransitionCity1, "Environments/IceTheme/IceEnv3"},
         {&T::TransitionCity2, "Environments/IceTheme/IceEnv4"},
         {&T::TransitionPark2, "Environments/IceTheme/IceEnv4"}});
  Build(City2, "Environments/DesertTheme/DesertStartEnv", "Environments/DesertTheme/DesertEnv1",
        "Environments/DesertTheme/DesertEnv2",
        {{&T::TransitionCity1, "Environments/DesertTheme/DesertEnv3"},
         {&T::TransitionPark1, "Environments/DesertTheme/DesertEnv4"},
         {&T::TransitionPark2, "Environments/DesertTheme/DesertEnv5"}});
  // The paths are those of City1, but the numbers lead elsewhere: ForestEnv3 goes to City2 from
  // City1, and to City1 from here.
  Build(Park2, "Environments/ForestTheme/ForestStartEnv", "Environments/ForestTheme/ForestEnv1",
        "Environments/ForestTheme/ForestEnv2",
        {{&T::TransitionCity1, "Environments/ForestTheme/ForestEnv3"},
         {&T::TransitionCity2, "Environments/ForestTheme/ForestEnv4"},
         {&T::TransitionPark1, "Environments/ForestTheme/ForestEnv5"}});
  // The tutorial starts on City1's start tile.
  Build(Tutorial, nullptr, "Environments/ForestTheme/ForestEnv1",
        "Environments/ForestTheme/ForestEnv2",
        {{&T::TransitionCity2, "Environments/ForestTheme/ForestEnv3"},
         {&T::TransitionPark1, "Environments/ForestTheme/ForestEnv4"},
         {&T::TransitionPark2, "Environments/ForestTheme/ForestEnv5"}});
}
