#pragma once
// What the rider collects on the way and what it does to the run: coins,
// coin rings, the water and fire items that fill the coin-sprint gauge, the
// coin sprint itself (whose first run also ends the tutorial), the timed
// powerups kept in TempData and the super boost.
//
// The player controller makes one for each run and calls it: the pickups at
// every sample point of the frame's path, UpdatePowerups once per frame,
// CreateCoinRings from its state check and CheckSuperBoost at the end of
// every movement step.
#include "engine/base/Math.hpp"
#include "engine/base/Routine.hpp"

#include <cstddef>

namespace engine {
class SceneObject;
}
class GameCoinManager;
class GameManager;
class ICoinDisplay;
class ICoinSound;
class IPowerupMaterial;
class IPowerupsRider;
class MagnetController;
class stCell;

class PlayerPowerups {
 public:
  // Reach of each pickup, per axis. A grounded rider also needs its sample at
  // or below a coin's height.
  static constexpr engine::Vector3 kCoinReach{1.0f, 1.0f, 1.0f};
  static constexpr engine::Vector3 kRingReach{1.0f, 1.0f, 2.0f};
  static constexpr engine::Vector3 kItemReach{0.5f, 1.0f, 0.5f};
  static constexpr float kMagnetReach = 10.0f;
  static constexpr float kMagnetSpeed = 10.0f;

  static constexpr int kWaterGauge = 10;
  static constexpr int kFireGauge = -5;
  static constexpr int kCoinScore = 10;
  static constexpr int kSprintValueStep = 100;
  static constexpr int kSprintValueMax = 500;
  // The sprint goes on this long after its time runs out and the rings stop.
  static constexpr float kSprintEnd = -2.0f;

  static constexpr float kRingSpawnTime = 0.9f;
  static constexpr int kRingCoins = 5;
  static constexpr float kRingAhead = 25.0f + 30.0f;
  static constexpr float kRingAheadFast = 20.0f;
  static constexpr float kRingFastSpeed = 0.45f;
  static constexpr float kRingHighY = 1.5f;
  static constexpr float kRingLowY = 0.7f;
  static constexpr float kLane = 1.5f;

  static constexpr float kInvincibilityCooldown = 5.0f;
  static constexpr float kFlickerStep = 1.0f / 8.0f;

  static constexpr float kSuperBoostTime = 15.0f;
  static constexpr float kSuperBoostExtra = 5.0f;
  // Below this the rider leaves height 0 and the riding animation returns.
  static constexpr float kSuperBoostLanding = 2.0f;

  struct Links {
    IPowerupsRider* rider = nullptr;
    GameCoinManager* coinManager = nullptr;
    GameManager* gameManager = nullptr;
  };

  PlayerPowerups() = default;
  explicit PlayerPowerups(const Links& links) : links_(links) {}
  PlayerPowerups(const PlayerPowerups&) = delete;
  PlayerPowerups& operator=(const PlayerPowerups&) = delete;

  // The double jump is available (while DoubleJumpTimeRemaining runs).
  bool CanDoubleJump = false;
  MagnetController* magnetController = nullptr;
  // Flickers at the end of invincibility; the rider passes none, so nothing flickers.
  IPowerupMaterial* spcialMaterial = nullptr;
  engine::SceneObject* playerObject = nullptr;
  // Ring spawning during a coin sprint.
  float timeSinceLastCoin = 0.0f;
  float prevLane = 0.0f;

  void Start(MagnetController* magnet, IPowerupMaterial* material);
  // The audio controller and the HUD, once they exist; either may stay absent.
  void SetCoinSound(ICoinSound* sound) { coinSound_ = sound; }
  void SetCoinDisplay(ICoinDisplay* display) { coinDisplay_ = display; }

  // Pickups at one sample point. Coins on the previous, current and next
  // cell; rings on the current cell and the two after; items on the current.
  void UpdateCoins(const engine::Vector3& playerPosition);
  void CheckCoins(const engine::Vector3& playerPosition, stCell* cell);
  void UpdateCoinRings(const engine::Vector3& playerPosition);
  void UpdateCoinRingsForCell(const engine::Vector3& playerPosition, stCell* cell);
  void UpdatePowerUpCollisions(const engine::Vector3& playerPosition);

  // Coin sprint, then the timers; once per frame.
  void UpdatePowerups(float dT);
  // A ring every kRingSpawnTime while the sprint's time runs and the rider
  // lives, two cells ahead, at most one lane from the one before.
  void CreateCoinRings();
  // Takes up a super-boost request (TempData::IsSuperBoosting).
  void CheckSuperBoost();
  void StartShield() {}

  bool IsSuperBoostRunning() const { return routines_.IsRunning(m_SuperBoost); }

 private:
  void PickUpCoin(stCell& cell, std::size_t index);
  void StartCoinSprint();
  void EndCoinSprint();
  void UpdateTimers(float dT);
  float CoinSprintSeconds();
  engine::Routine EndSuperBoost();

  Links links_;
  ICoinSound* coinSound_ = nullptr;
  ICoinDisplay* coinDisplay_ = nullptr;
  // The super boost's countdown lives as long as this run's powerups.
  engine::RoutineRunner routines_;
  engine::RoutineId m_SuperBoost;
  bool loggedBadBoostLevel_ = false;
};
