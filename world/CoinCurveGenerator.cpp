/*
 * Works out how many coins a jump arc deserves and spawns them along a Bezier curve. GenerateCurve
 * picks height, stretch and end offsets by jump type, asks CoinCount for the number, then takes
 * each coin from the manager and adds it to the cell's list. The offsets are static and are
 * written before the argument checks, so even a call that lays no coins can change them.
 */
#include "world/CoinCurveGenerator.hpp"

#include "core/GameConstants.hpp"
#include "core/TempData.hpp"
#include "engine/base/KitUtility.hpp"
#include "engine/base/Log.hpp"
#include "world/Coin.hpp"
#include "world/GameCoinManager.hpp"

#include <array>
#include <cmath>

int CoinCurveGenerator::CoinCount(std::int32_t minCoins, std::int32_t maxCoins, float baseRunSpeed) {
  // Run speeds 0.3..0.6 map onto 0.1..1.1 of the span: faster runs cover
  // more ground in the air, so their arcs get more coins.
  const float share = (baseRunSpeed - 0.3f) * 3.3333333f + 0.1f;
  // With 5..15 coins at speed 0.5 the share is about 0.77, so 7 whole coins are added to 5, giving
  // 12. Below about 0.27 the share turns negative and the count drops under minCoins.
  const float extra = share * static_cast<float>(maxCoins - minCoins);
  const float count = static_cast<float>(minCoins) + std::trunc(extra);
  // Converting a NaN or an out-of-range float to int is undefined, so both this test and the cap
  // come before the cast.
  if (!std::isfinite(count) || count <= 0.0f) return 0;
  if (count >= static_cast<float>(kMaxCoinsPerArc)) return kMaxCoinsPerArc;
  return static_cast<int>(count);
}

void CoinCurveGenerator::GenerateCurve(const engine::Vector3& Position, float length,
                                       std::vector<Coin*>* cellCoins, GameCoinManager* m_CoinManager,
                                       std::int32_t minCoins, std::int32_t maxCoins, std::int32_t jumpType,
                                       bool fromCenter, float boostMult) {
  if (TempData::CoinSprintEnabled) return;

  float height = GameConstants::CoinCurveHeightJump;
  float stretch = GameConstants::CoinCurveLengthJump;
  // An unlisted type matches no case and keeps the jump height and stretch set above.
  switch (static_cast<JumpType>(jumpType)) {
    case JumpType::STANDARD:
      curveStartOffset = 0.0f;
      curveEndOffset = 0.0f;
      break;
    case JumpType::SPRING:
      height = GameConstants::CoinCurveHeightSpring;
      stretch = GameConstants::CoinCurveLengthSpring;
      curveStartOffset = GameConstants::CoinCurveOffsetStartSpring;
      curveEndOffset = GameConstants::CoinCurveOffsetEndSpring;
      break;
    case JumpType::RAMP:
      height = GameConstants::CoinCurveHeightRamp;
      stretch = GameConstants::CoinCurveLengthRamp;
      curveStartOffset = GameConstants::CoinCurveOffsetStartRamp;
      curveEndOffset = GameConstants::CoinCurveOffsetEndRamp;
      break;
  }
  length *= stretch;

  engine::Vector3 start = Position;
  // Uses the stretched length, so the arc really is centred on Position.
  if (fromCenter) start.z -= length * 0.5f;

  // Coins without a cell would never be given back.
  if (!cellCoins || !m_CoinManager) return;
  // A boost multiplier of zero would make the base speed infinite.
  if (!(boostMult > 0.0f)) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      engine::Log::Warning("CoinCurveGenerator: boost multiplier {} is not positive; no arc laid", boostMult);
    }
    return;
  }
  const int n = CoinCount(minCoins, maxCoins, TempData::PlayerRunSpeed / boostMult);
  if (n <= 0) return;

  // The inner control points share one height; on a cubic Bezier that lifts the middle to three
  // quarters of it, so a height of 4 peaks at 3.
  const std::array<engine::Vector3, 4> points{
      start,
      start + engine::Vector3(0.0f, height, 0.33f * length),
      start + engine::Vector3(0.0f, height, 0.66f * length),
      start + engine::Vector3(0.0f, 0.0f, length),
  };
  // With offsets of 0.1 at both ends the span is 0.8, and five coins sit at t = 0.1, 0.3, 0.5, 0.7
  // and 0.9.
  const float span = 1.0f - (curveStartOffset + curveEndOffset);
  for (int i = 0; i < n; ++i) {
    // One coin has no spacing to divide; it goes to the middle of the span.
    const float t = n == 1 ? curveStartOffset + span * 0.5f
                           : curveStartOffset + static_cast<float>(i) * span / static_cast<float>(n - 1);
    Coin* coin = m_CoinManager->SpawnCoin(KitUtility::Bezier(points, t));
    cellCoins->push_back(coin);
    // Must follow the spawn, because Spawn clears this flag on the coin it hands out.
    coin->FromCurve = true;
  }
}
