#pragma once
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"
#include "world/Coin.hpp"

#include <memory>
#include <vector>

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

// Keeps every coin of the game in two pools, ordinary and shiny, hands them
// out to the track and takes them back, and spins the coins near the player.
// The game manager fills the pools at start-up and calls OnUpdate every
// playing frame, after the player and the cells.
class GameCoinManager : public engine::ComponentOf<GameCoinManager> {
 public:
  static constexpr float RotationSpeed = 180.0f;  // degrees per second

  // The live instance, set when the component wakes and cleared when it goes.
  static inline GameCoinManager* m_Instance = nullptr;

  // The common spin angle in degrees; never wrapped.
  float rot = 0.0f;
  std::shared_ptr<const engine::Template> CoinTemplate;
  std::shared_ptr<const engine::Template> SpecialCoinTemplate;
  std::vector<Coin*> Coins;
  std::vector<Coin*> InactiveCoins;
  std::vector<Coin*> SpecialCoins;
  std::vector<Coin*> InactiveSpecialCoins;

  GameCoinManager() = default;
  // Copies carry the templates only: the coins belong to the original.
  GameCoinManager(const GameCoinManager& other);

  void CreateCoins(int count);
  void CreateSpecialCoins(int count);

  Coin* SpawnCoin(const engine::Vector3& position);
  // The coin follows parentObject at `position` from it.
  Coin* SpawnCoin(const engine::Vector3& position, engine::SceneObject* parentObject);
  Coin* SpawnSpecialCoin(const engine::Vector3& position);

  void DestroyCoin(Coin* coin);
  void DestroyCoin(Coin* coin, CoinDestroyReason reason);
  static void RecycleCoin(Coin* coin, CoinDestroyReason reason);
  static GameCoinManager* Instance() { return m_Instance; }

  // Advances the coins' spin; the track then spins the coins of the cells
  // near the rider with SpinCoins (the rest are too far away to see it).
  void OnUpdate();
  void SpinCoins(std::vector<Coin*>& coins) const;

  // Empty holders for coin rings, kept here so that a ring costs no new scene
  // object once a few have been made. A ring takes one at its centre and
  // gives it back (emptied) when it is released.
  engine::SceneObject& TakeRingHolder(const engine::Vector3& position);
  void ReturnRingHolder(engine::SceneObject& holder);

  // {"type": "GameCoinManager", "CoinTemplate": "Coins/Coin",
  //  "SpecialCoinTemplate": "Coins/ShinyCoin"}: template resource paths.
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Coin& MakeCoin(bool shiny);
  Coin* Spawn(bool shiny, const engine::Vector3& position, engine::SceneObject* parentObject);

  std::vector<engine::SceneObject*> freeRingHolders_;
  engine::Quaternion spin_ = engine::math::Identity();
  Coin::ParentFrame frame_;
  bool loggedMissingTemplate_ = false;
};
