#pragma once
#include "core/CoinCurveJumpType.hpp"
#include "engine/base/Math.hpp"

// A coin arc over a jump, relative to the cell origin.
class KitCoinCurveDefinition {
 public:
  CoinCurveJumpType JumpType = CoinCurveJumpType::STANDARD;
  engine::Vector3 Position{0.0f, 0.0f, 0.0f};
  int MinCoins = 6;
  int MaxCoins = 12;
  bool FromCenter = false;
};
