#pragma once
// The run state: one process-wide blackboard shared by the game manager, the
// track generator, the player and the menus. Nothing here is saved by itself;
// ResetData prepares it for each run, and fields it leaves alone belong to
// whoever writes them. Touched only from the game thread.
#include <deque>
#include <string>
#include <vector>

#include "core/GameConstants.hpp"
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/RingQueue.hpp"

class stCell;
class KitTile;

class TempData {
 public:
  TempData() = delete;

  // Game flow. The type is spelled ::GameState because the field shares its
  // name.
  static inline ::GameState GameState = ::GameState::MainMenu;
  static inline bool IsPaused = false;
  static inline bool InCutscene = false;
  static inline bool ShowEndTutorial = false;
  static inline bool HasSeenDeathScreenThisRun = false;

  // Player and track position.
  static inline engine::Vector3 PlayerPosition{0.0f, 0.0f, 0.0f};
  static inline stCell* PlayerCurrentCell = nullptr;
  // 0 at the entry of the current cell, 1 at its exit.
  static inline float PlayerTimer = 0.0f;
  // Cells per second, boosts included.
  static inline float PlayerRunSpeed = 0.3f;
  static inline float HelicopterMod = 1.0f;
  // Appended at the back, consumed from the front.
  static inline engine::RingQueue<const KitTile*> TileSpawnList;
  static inline enCellTag CurrentTag = enCellTag::Utah;
  // Given to every newly created cell.
  static inline enCellSubTheme CurrentSubTheme = enCellSubTheme::Park1;

  // Run counters.
  static inline int DistanceThisRun = 0;
  static inline float ScoreThisRun = 0.0f;
  static inline int CoinsCollectedOnRun = 0;
  // The best score of the run's own kind (normal or relaxed).
  static inline int BestScore = 0;
  static inline bool HitHighscore = false;
  // The run rides the relaxed speed curve and keeps the relaxed best. Taken
  // from the option when the run starts (ResetData): a toggle mid-run only
  // changes the next run, so a run never mixes the two kinds.
  static inline bool RelaxedRun = false;
  static inline bool HasDoubleCoinsUpgrade = false;

  // Multipliers.
  static inline int InnerScoreMultiplier = 1;
  static inline int ScoreCoinMultiplier = 0;
  static inline int CoinMultiplier = 1;

  // Powerups and the coin sprint. A time counts as running while above 0.
  static inline int GoodBadCount = 0;
  static inline int CoinSprintValue = 100;
  static inline bool CoinSprintEnabled = false;
  static inline float CoinSprintTime = 0.0f;
  static inline float MagnetTimeRemaining = -10000.0f;
  static inline float SprintTimeRemaining = -10000.0f;
  static inline float CoinMultiplierTimeRemaining = -10000.0f;
  static inline float ScoreMultiplierTimeRemaining = -10000.0f;
  static inline float DoubleJumpTimeRemaining = -1000.0f;
  static inline float InvincibilityTimeRemaining = 0.0f;
  static inline float InvincibilityCooldown = 0.0f;
  static inline bool IsSuperBoosting = false;
  static inline float SuperBoostTime = 0.0f;
  static inline int SuperBoostLevel = 0;
  static inline float BoostTimeRemaining = 0.0f;
  static inline bool ShouldDeathRocket = false;

  // Revive.
  static inline bool IsResurrectionActive = false;
  static inline bool IsSuperResurrectionActive = false;
  static inline float ResurrectionTimeLeft = 0.0f;
  static inline float ResurrectionCooldownLeft = 0.0f;
  static inline int BoughtResurrectionsThisRun = 0;

  // Character and options.
  static inline int CharacterUsedOnRun = 0;
  static inline int CharacterCostumeUsedOnRun = 0;
  static inline int CurrentCharacterCostume = 0;
  // At their defaults until the menus load the saved ones.
  static inline float OptionSensitivity = 0.5f;
  static inline float OptionMusicVolume = 1.0f;
  static inline float OptionSoundVolume = 1.0f;
  // Player options read by play itself; the options screen and the saved
  // data keep them in step.
  static inline bool OptionReducedMotion = false;
  static inline bool OptionRelaxedSpeed = false;
  static inline bool OptionLargerText = false;

  // Kept for the record: written (some of them), reset, but read by nothing.
  static inline bool WatchingVid = false;
  static inline bool NotificationsEnabled = false;
  static inline int BikeCostumeUsedOnRun = 0;
  static inline float GliderPower = 0.0f;
  static inline bool SpawnFlightTiles = false;
  static inline std::string VersionNumber = GameConstants::VersionNumber();
  static inline std::vector<enCellType> TileForceSpawnList;
  static inline bool UsingDistanceCulling = true;
  static inline int ChavTilesRemaining = 0;
  static inline float ChavTimeUntilAvailable = 10.0f;
  static inline int ChavsHit = 1;
  static inline int ChavsSpawned = 0;
  static inline int ChavsBashedOnRun = 0;
  static inline int ChavsAboutToSpawn = 0;
  static inline float ThemeChangeTimer = 30.0f;
  static inline float CameraZRotation = 0.0f;
  static inline float tileOffsetY = 0.0f;
  static inline float TutorialSpeed = 1.0f;
  static inline int CoinsMostCollectedOnRun = 0;
  static inline std::string CoinHUDString;
  static inline int CoinsSpawned = 0;
  static inline int CoinsMissed = 0;
  static inline int DistanceMostRun = 0;
  static inline int DistanceTotalRun = 0;
  static inline int CoinSprint = 100;
  static inline int PowerupsCollected = 0;
  static inline bool CanUseResurrection = true;
  static inline bool IsSprinting = false;
  static inline float ResurrectionTime = 0.0f;
  static inline int ResurrectionsThisRun = 0;
  static inline int FreeResurrectionsThisRun = 0;
  static inline bool MovingBackBarDown = false;
  static inline std::string DeathReason;
  static inline float UpdateTimeMultiplier = 1.0f;
  static inline bool HasPostedToFacebook = false;
  static inline bool HasPostedToTwitter = false;
  static inline bool DebuggingCamera = false;
  static constexpr float CoinSpawnTime = 0.9f;

  // Read by the player and the death sequences but set by nothing, so the
  // branches that test them never run in play; kept so that they read as written.
  static inline bool IsInTutorial = false;
  static inline bool IsInvincible = false;

  static void AddDistanceToRun(int dist);
  static void AddScoreToRun(float score);
  // Shiny coins are never doubled by the coin doubler; the coin multiplier
  // applies to both kinds.
  static void AddCoinsToRun(int coins, bool isShiny);
  // Moves the coin-sprint gauge. Frozen during a sprint, and an empty gauge
  // is not drained; otherwise a drain may take it below zero.
  static void AddGoodBadItems(int count);

  static int ScoreMultiplier() { return InnerScoreMultiplier; }
  static void SetScoreMultiplier(int value) { InnerScoreMultiplier = value; }

  static void LoadSavedData();
  // Start of every run. Leaves GameState, CurrentSubTheme, the spawn queue
  // and the current cell to their owners.
  static void ResetData();
  // Per-run player fields, cleared when the player is reset.
  static void ResetPlayerValues();
  // Every field back to its value at process start (tests, fresh process).
  static void ResetToInitial();
};
