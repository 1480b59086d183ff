#pragma once
#include "engine/base/Math.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class Coin;
class GameCoinManager;

// A ring of shiny coins in the air: it opens from a point into a spinning
// circle facing the player, closes onto its centre when ridden through, and
// can be pulled toward a magnetised player. Its coins live in the cell's coin
// list; the ring only moves them.
class CoinCircleGenerator {
 public:
  static constexpr float kMagnetSpeed = 10.0f;
  static constexpr float kSpinPerFrame = 1.0f;  // degrees; per frame, not per second
  static constexpr engine::Vector3 kNoRingPosition{0.0f, 1000.0f, 0.0f};

  engine::SceneObject* coin = nullptr;  // not used
  std::vector<Coin*> coins;
  std::int32_t coinsInCircle = 30;
  float ringSpeed = 5.0f;
  float radius = 0.5f;
  float moveTarget = 0.0f;
  float currentMoveAmount = 0.0f;
  engine::SceneObject* coinHolder = nullptr;
  engine::Transform* coinHolderTran = nullptr;
  bool collected = false;
  bool active = false;
  GameCoinManager* m_CoinManager = nullptr;
  bool OnMagnet = false;

  CoinCircleGenerator() = default;
  CoinCircleGenerator(std::int32_t coinsInCircle_, float ringSpeed_, float radius_)
      : coinsInCircle(coinsInCircle_), ringSpeed(ringSpeed_), radius(radius_) {}
  CoinCircleGenerator(const CoinCircleGenerator&) = delete;
  CoinCircleGenerator& operator=(const CoinCircleGenerator&) = delete;

  // Spawns a centre coin (which stays put) and `amount` ring coins at
  // startPos, all into the cell's coin list.
  void OnStart(std::vector<Coin*>* cellCoins, GameCoinManager* coinManager, std::int32_t amount,
               const engine::Vector3& startPos);
  // The ring's frame step; does nothing while the magnet holds it.
  void OnUpdate();
  // Closes the ring onto its centre; only the first call counts.
  void CollectAllCoins(GameCoinManager* coinManager);
  void ApplyMagnet(const engine::Vector3& playerPosition);
  engine::Vector3 GetRingPos() const;
  // Hands the coins back to the manager's object and gives up the holder.
  // The coins themselves go back through the cell's coin list.
  void Release();

 private:
  // A coin the ring was given may since have been picked up and handed out
  // elsewhere; it is still the ring's only while it hangs under the holder.
  bool Owns(const Coin* c) const;
};
