#pragma once
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"

// A powerup slot on a tile. Population draws the kind at random and reads
// only Position; the rest is kept as the data gives it.
class GoodBadDefinition {
 public:
  GoodBadType Type = GoodBadType::Water;
  engine::Vector3 Position{0.0f, 0.0f, 0.0f};
  float Chance = 10.0f;
  bool UseGlobalPowerupChance = true;
};
