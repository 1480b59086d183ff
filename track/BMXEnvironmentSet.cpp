#include "track/BMXEnvironmentSet.hpp"

#include <utility>

namespace {

using Slot = std::optional<BMXEnvironmentAssetData> BMXEnvironmentThemeSet::*;

// Records are made in argument order: start (if any), straight, crossroad,
// then the transitions as listed.
void Build(BMXEnvironmentThemeSet& set, const char* start, const char* straight, const char* crossroad,
           std::initializer_list<std::pair<Slot, const char*>> transitions) {
  if (start) set.StartTile.emplace(start);
  set.Straight1.emplace(straight);
  set.StraightCross.emplace(crossroad);
  for (const auto& [slot, path] : transitions) (set.*slot).emplace(path);
  set.StraightTiles = {&*set.Straight1};
  set.CrossroadTiles = {&*set.StraightCross};
}

}  // namespace

void BMXEnvironmentSet::Initialise() {
  if (City1.Straight1) return;
  using T = BMXEnvironmentThemeSet;
  Build(City1, "Environments/ForestTheme/ForestStartEnv", "Environments/ForestTheme/ForestEnv1",
        "Environments/ForestTheme/ForestEnv2",
        {{&T::TransitionCity2, "Environments/ForestTheme/ForestEnv3"},
         {&T::TransitionPark1, "Environments/ForestTheme/ForestEnv4"},
         {&T::TransitionPark2, "Environments/ForestTheme/ForestEnv5"}});
  // Each transition ends in its destination's scenery: Park2 is forest, so
  // the ice theme's way into it is its way into City1.
  Build(Park1, "Environments/IceTheme/IceStartEnv", "Environments/IceTheme/IceEnv1",
        "Environments/IceTheme/IceEnv2",
        {{&T::TransitionCity1, "Environments/IceTheme/IceEnv3"},
         {&T::TransitionCity2, "Environments/IceTheme/IceEnv4"},
         {&T::TransitionPark2, "Environments/IceTheme/IceEnv3"}});
  Build(City2, "Environments/DesertTheme/DesertStartEnv", "Environments/DesertTheme/DesertEnv1",
        "Environments/DesertTheme/DesertEnv2",
        {{&T::TransitionCity1, "Environments/DesertTheme/DesertEnv3"},
         {&T::TransitionPark1, "Environments/DesertTheme/DesertEnv4"},
         {&T::TransitionPark2, "Environments/DesertTheme/DesertEnv5"}});
  // The second forest theme leaves by the forest models that end where it
  // goes: forest into City1, desert into City2, ice into Park1.
  Build(Park2, "Environments/ForestTheme/ForestStartEnv", "Environments/ForestTheme/ForestEnv1",
        "Environments/ForestTheme/ForestEnv2",
        {{&T::TransitionCity1, "Environments/ForestTheme/ForestEnv5"},
         {&T::TransitionCity2, "Environments/ForestTheme/ForestEnv3"},
         {&T::TransitionPark1, "Environments/ForestTheme/ForestEnv4"}});
  // The tutorial starts on City1's start tile.
  Build(Tutorial, nullptr, "Environments/ForestTheme/ForestEnv1", "Environments/ForestTheme/ForestEnv2",
        {{&T::TransitionCity2, "Environments/ForestTheme/ForestEnv3"},
         {&T::TransitionPark1, "Environments/ForestTheme/ForestEnv4"},
         {&T::TransitionPark2, "Environments/ForestTheme/ForestEnv5"}});
}

const BMXEnvironmentThemeSet& BMXEnvironmentSet::ForTheme(enCellSubTheme theme) {
  switch (theme) {
    case enCellSubTheme::Park1:
      return Park1;
    case enCellSubTheme::City2:
      return City2;
    case enCellSubTheme::Park2:
      return Park2;
    case enCellSubTheme::Tutorial:
      return Tutorial;
    case enCellSubTheme::Default:
    case enCellSubTheme::City1:
      break;
  }
  return City1;
}

const std::optional<BMXEnvironmentAssetData>& BMXEnvironmentSet::TransitionInto(
    const BMXEnvironmentThemeSet& set, enCellSubTheme to) {
  static const std::optional<BMXEnvironmentAssetData> none;
  switch (to) {
    case enCellSubTheme::City1:
      return set.TransitionCity1;
    case enCellSubTheme::Park1:
      return set.TransitionPark1;
    case enCellSubTheme::City2:
      return set.TransitionCity2;
    case enCellSubTheme::Park2:
      return set.TransitionPark2;
    case enCellSubTheme::Default:
    case enCellSubTheme::Tutorial:
      break;
  }
  return none;
}
