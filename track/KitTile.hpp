#pragma once
#include "core/GameEnums.hpp"
#include "core/TrkObstacleDefinition.hpp"
#include "engine/base/Math.hpp"
#include "track/GoodBadDefinition.hpp"
#include "track/KitCoinCurveDefinition.hpp"

#include <string>
#include <vector>

// What one tile carries. Tiles are shared and read-only once loaded; cells
// and the spawn queue point at them.
class KitTile {
 public:
  // Names beginning with "Tutorial" drive the tutorial prompts.
  std::string Name;
  enCellType Type = enCellType::StartTile;
  std::vector<engine::Vector3> CoinLocations;
  std::vector<KitCoinCurveDefinition> CoinCurves;
  std::vector<GoodBadDefinition> Powerups;
  std::vector<TrkObstacleDefinition> Obstacles;

  // "Straight empty": a bare Run tile that exists without any level data;
  // track growth pads the track with it.
  static const KitTile& StraightEmpty();
};
