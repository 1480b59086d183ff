/*
 * Moves one ring of pooled coins. OnStart borrows a holder object from the coin manager and hangs
 * the ring coins under it; OnUpdate then turns the holder and eases the coins toward moveTarget.
 * CollectAllCoins only changes that target and the speed, so the closing itself is done by later
 * OnUpdate calls. ApplyMagnet takes over by setting OnMagnet, which stops OnUpdate until the next
 * OnStart. Release a ring before starting it again, since OnStart overwrites the holder pointer.
 */
#include "world/CoinCircleGenerator.hpp"

#include "engine/base/DetMath.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"
#include "world/Coin.hpp"
#include "world/GameCoinManager.hpp"

#include "engine/base/Format.hpp"

#include <string>

namespace {
constexpr float kMinMagnetDistance = 0.00001f;
constexpr int kNameNumberLimit = 100000;
}  // namespace

// DestroyCoin moves a returned coin back under the manager's object, so this parent test fails
// from then on, even if the coin is later spawned for another ring. With no holder nothing is
// owned.
bool CoinCircleGenerator::Owns(const Coin* c) const {
  return c && coinHolderTran && c->m_ObjectTransform && c->m_ObjectTransform->parent() == coinHolderTran;
}

void CoinCircleGenerator::OnStart(std::vector<Coin*>* cellCoins, GameCoinManager* coinManager,
                                  std::int32_t amount, const engine::Vector3& startPos) {
  if (!cellCoins || !coinManager) {
    engine::Log::Warning("CoinCircleGenerator: a ring needs a cell and a coin manager");
    return;
  }
  if (amount < 0) amount = 0;
  coinsInCircle = amount;
  m_CoinManager = coinManager;
  coinHolder = &coinManager->TakeRingHolder(startPos);
  coinHolderTran = &coinHolder->transform();
  currentMoveAmount = 0.0f;
  OnMagnet = false;

  // The centre coin goes only into the cell's list, not into coins, so neither the spin nor the
  // magnet moves it.
  cellCoins->push_back(coinManager->SpawnSpecialCoin(startPos));

  // "coin " and five digits stay within the short-string buffer.
  std::string name = fmt::format("coin {}", engine::Random::Range(0, kNameNumberLimit));
  coins.clear();
  coins.reserve(static_cast<std::size_t>(amount));
  for (std::int32_t i = 0; i < amount; ++i) {
    Coin* c = coinManager->SpawnSpecialCoin(startPos);
    cellCoins->push_back(c);
    coins.push_back(c);
    c->transform().SetParent(coinHolderTran);
    c->sceneObject().SetName(name);
  }
  collected = false;
  active = true;
  ringSpeed = 3.0f;
  moveTarget = radius;
}

void CoinCircleGenerator::OnUpdate() {
  if (OnMagnet || !coinHolderTran) return;
  const float dt = engine::Time::deltaTime;
  // Covers a share of the remaining gap: at dt 0.02 and speed 3 that is 6%, so a ring opening to
  // 0.5 first grows by 0.03. The clamp keeps a long frame from overshooting.
  currentMoveAmount += (moveTarget - currentMoveAmount) * engine::math::Clamp01(dt * ringSpeed);
  coinHolderTran->RotateAround(coinHolderTran->position(), engine::math::Forward, kSpinPerFrame);
  const std::size_t n = coins.size();
  for (std::size_t i = 0; i < n; ++i) {
    Coin* c = coins[i];
    if (!Owns(c) || !c->IsActive) continue;
    // The angle depends on the slot, not on how many coins are left: with 30 coins slot 1 stays at
    // 12 degrees, and a collected coin leaves a gap.
    const engine::det::SinCos a =
        engine::det::SinCosDegrees(360.0f / static_cast<float>(n) * static_cast<float>(i));
    c->transform().SetLocalPosition(
        engine::Vector3(a.cos * currentMoveAmount, a.sin * currentMoveAmount, 0.0f));
    c->UpdatePosition(c->transform().position());
  }
}

void CoinCircleGenerator::CollectAllCoins(GameCoinManager* coinManager) {
  if (collected) return;
  // The ring still needs a manager to hand its holder back to.
  if (coinManager) m_CoinManager = coinManager;
  moveTarget = 0.0f;
  collected = true;
  ringSpeed = 5.0f;
}

void CoinCircleGenerator::ApplyMagnet(const engine::Vector3& playerPosition) {
  OnMagnet = true;
  const float step = kMagnetSpeed * engine::Time::deltaTime;
  for (Coin* c : coins) {
    if (!Owns(c) || !c->IsActive) continue;
    engine::Transform& t = c->transform();
    const engine::Vector3 toPlayer = playerPosition - c->Position;
    const float distance = glm::length(toPlayer);
    // Dividing by a length near zero would give a useless direction, so a coin already at the
    // player stays where it is.
    const engine::Vector3 direction =
        distance < kMinMagnetDistance ? engine::Vector3(0.0f) : toPlayer / distance;
    t.SetPosition(t.position() + direction * step);
    c->UpdatePosition(t.position());
  }
}

engine::Vector3 CoinCircleGenerator::GetRingPos() const {
  return coinHolderTran ? coinHolderTran->position() : kNoRingPosition;
}

void CoinCircleGenerator::Release() {
  if (coinHolder && m_CoinManager) {
    engine::Transform& home = m_CoinManager->transform();
    for (Coin* c : coins) {
      // Coins must leave before the holder is pooled, or the next ring to take it would carry them
      // along. Coins already spawned elsewhere fail Owns and keep their parent.
      if (Owns(c)) c->transform().SetParent(&home);
    }
    m_CoinManager->ReturnRingHolder(*coinHolder);
  }
  coinHolder = nullptr;
  coinHolderTran = nullptr;
  active = false;
}
