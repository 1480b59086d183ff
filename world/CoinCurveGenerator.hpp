#pragma once
#include <vector>
#include "core/CoinCurveJumpType.hpp"
#include "engine/base/Math.hpp"

#include <cstdint>

class GameCoinManager;
class Coin;

// Lays arcs of coins over jumps, springs and ramps.
class CoinCurveGenerator {
 public:
  using JumpType = CoinCurveJumpType;

  // An arc never holds more coins than this, whatever speed it is asked for;
  // a runaway count would drain the pools into one cell.
  static constexpr int kMaxCoinsPerArc = 256;

  // Parameter offsets at the two ends of an arc. Shared by every arc: an
  // unknown jump type keeps the ones the previous arc used.
  static inline float curveStartOffset = 0.0f;
  static inline float curveEndOffset = 0.0f;

  // Lays an arc of ordinary coins along world +z into the cell's coin list.
  // The run speed without boost (PlayerRunSpeed / boostMult) decides how many
  // of minCoins..maxCoins (or a few more) it gets. With fromCenter, Position
  // is the middle of the arc rather than its start. An arc of one coin puts
  // it halfway along.
  static void GenerateCurve(const engine::Vector3& Position, float length, std::vector<Coin*>* cellCoins,
                            GameCoinManager* m_CoinManager, std::int32_t minCoins, std::int32_t maxCoins,
                            std::int32_t jumpType, bool fromCenter, float boostMult);
  static void GenerateCurve(const engine::Vector3& Position, float length, std::vector<Coin*>* cellCoins,
                            GameCoinManager* m_CoinManager, std::int32_t minCoins, std::int32_t maxCoins,
                            JumpType jumpType, bool fromCenter, float boostMult) {
    GenerateCurve(Position, length, cellCoins, m_CoinManager, minCoins, maxCoins,
                  static_cast<std::int32_t>(jumpType), fromCenter, boostMult);
  }

  // How many coins an arc of minCoins..maxCoins gets at this base run speed;
  // 0 or less means none.
  static int CoinCount(std::int32_t minCoins, std::int32_t maxCoins, float baseRunSpeed);
};
