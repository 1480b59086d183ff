#pragma once
#include "core/GameEnums.hpp"
#include "track/BMXEnvironmentManager.hpp"

#include <array>
#include <optional>

// The scenery models of one sub-theme. A record that the sub-theme does not
// have (the tutorial's start tile, a transition into itself) stays empty.
struct BMXEnvironmentThemeSet {
  std::optional<BMXEnvironmentAssetData> StartTile;
  std::optional<BMXEnvironmentAssetData> Straight1;
  std::optional<BMXEnvironmentAssetData> StraightCross;
  std::optional<BMXEnvironmentAssetData> TransitionCity1;
  std::optional<BMXEnvironmentAssetData> TransitionPark1;
  std::optional<BMXEnvironmentAssetData> TransitionCity2;
  std::optional<BMXEnvironmentAssetData> TransitionPark2;

  // What the random straight and crossroad draws choose from.
  std::array<const BMXEnvironmentAssetData*, 1> StraightTiles{};
  std::array<const BMXEnvironmentAssetData*, 1> CrossroadTiles{};
};

// The five environment sets, all tagged Utah. Built once by
// BMXEnvironmentManager::Initialise; the order in which the records are made
// is the order in which the manager loads them.
class BMXEnvironmentSet {
 public:
  static inline BMXEnvironmentThemeSet City1;
  static inline BMXEnvironmentThemeSet Park1;
  static inline BMXEnvironmentThemeSet City2;
  static inline BMXEnvironmentThemeSet Park2;
  static inline BMXEnvironmentThemeSet Tutorial;

  // City1, Park1, City2, Park2, Tutorial; within a set start, straight,
  // crossroad, then the transitions. A second call changes nothing.
  static void Initialise();

  // The set whose straights, crossroads and transitions a sub-theme rides
  // (Default rides City1's).
  static const BMXEnvironmentThemeSet& ForTheme(enCellSubTheme theme);
  // The set's way into `to`: empty for its own theme, the tutorial's into
  // City1, and Default or Tutorial as the destination.
  static const std::optional<BMXEnvironmentAssetData>& TransitionInto(const BMXEnvironmentThemeSet& set,
                                                                      enCellSubTheme to);
};
