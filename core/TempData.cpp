/*
 * Adds to the run's counters and puts the shared run state back to known values at three depths.
 * ResetData prepares a run and pulls the saved best score and coin doubler in on the way,
 * ResetPlayerValues clears the player's boosts, timers and revive flags, and ResetToInitial
 * restores the values of process start. The first two overlap without either covering the other,
 * so a field dropped from one is not necessarily cleared by the other.
 */
#include "core/TempData.hpp"

#include "engine/base/KitUtility.hpp"
#include "persistence/SaveData.hpp"

void TempData::AddDistanceToRun(int dist) {
  // The sum saturates, so a huge distance stops at the limit of int instead of wrapping negative.
  DistanceThisRun = KitUtility::AddSaturated(DistanceThisRun, dist);
}

void TempData::AddScoreToRun(float score) { ScoreThisRun += score; }

void TempData::AddCoinsToRun(int coins, bool isShiny) {
  // The doubler applies before the multiplier, so the two compound: with the doubler owned and
  // CoinMultiplier at 2, 3 ordinary coins add 12 and 3 shiny ones add 6.
  if (!isShiny && HasDoubleCoinsUpgrade) {
    coins = KitUtility::MultiplySaturated(coins, 2);
  }
  CoinsCollectedOnRun =
      KitUtility::AddSaturated(CoinsCollectedOnRun, KitUtility::MultiplySaturated(coins, CoinMultiplier));
}

void TempData::AddGoodBadItems(int count) {
  if (CoinSprintEnabled) {
    return;
  }
  // Only a gauge at exactly zero refuses a drain. From 3, a count of -5 leaves -2, and later
  // drains carry on down from there.
  if (GoodBadCount == 0 && count <= 0) {
    return;
  }
  GoodBadCount += count;
}

// RelaxedRun picks which saved best is read, so it must be settled before this is called.
void TempData::LoadSavedData() {
  // Truncation, not rounding: a saved 99.9 is a best of 99.
  BestScore =
      KitUtility::TruncateFloatToInt(RelaxedRun ? SaveData::BestScoreRelaxed() : SaveData::BestScore());
}

// Boost, sprint and coin multiplier timers and the revive flags are not touched here;
// ResetPlayerValues clears those.
void TempData::ResetData() {
  // The order is kept as the game has always run it; LoadSavedData sits in
  // the middle of it.
  WatchingVid = false;
  SuperBoostTime = 0.0f;
  CoinSprintTime = 0.0f;
  InCutscene = false;
  // Must come before LoadSavedData, which would otherwise fetch the best score for the previous
  // run's kind.
  RelaxedRun = OptionRelaxedSpeed;
  LoadSavedData();
  CoinSprint = 100;
  GoodBadCount = 0;
  CoinSprintValue = 100;
  HitHighscore = false;
  ScoreThisRun = 0.0f;
  SuperBoostLevel = 0;
  InvincibilityTimeRemaining = 0.0f;
  InvincibilityCooldown = 0.0f;
  MagnetTimeRemaining = 0.0f;
  ScoreMultiplierTimeRemaining = 0.0f;
  DoubleJumpTimeRemaining = 0.0f;
  ScoreCoinMultiplier = 0;
  ChavsHit = 1;
  CoinsCollectedOnRun = 0;
  CoinHUDString = "0";
  ChavsAboutToSpawn = 0;
  ChavsSpawned = 0;
  ChavsBashedOnRun = 0;
  CoinsSpawned = 0;
  CoinsMissed = 0;
  ResurrectionsThisRun = 0;
  PowerupsCollected = 0;
  HasPostedToTwitter = false;
  HasSeenDeathScreenThisRun = false;
  HasPostedToFacebook = false;
  // Read again for every run, so a doubler saved between runs counts from the next one; any saved
  // value other than 1 means not owned.
  HasDoubleCoinsUpgrade = SaveData::CoinDoubler() == 1;
  PlayerRunSpeed = 0.3f;
  DistanceThisRun = 0;
  // A revive cannot start in the first seconds of a run.
  ResurrectionCooldownLeft = GameConstants::ResurrectionTimeout;
  tileOffsetY = 0.0f;
  SpawnFlightTiles = false;
  CoinSprintEnabled = false;
}

void TempData::ResetPlayerValues() {
  ShouldDeathRocket = false;
  PlayerRunSpeed = 0.3f;
  HelicopterMod = 1.0f;
  IsResurrectionActive = false;
  IsSuperResurrectionActive = false;
  BoostTimeRemaining = 0.0f;
  InvincibilityTimeRemaining = 0.0f;
  // 0 here, unlike the 100 of ResetData; nothing reads it either way.
  CoinSprint = 0;
  GoodBadCount = 0;
  IsSuperBoosting = false;
  ChavTilesRemaining = 0;
  ChavTimeUntilAvailable = 10.0f;
  CoinMultiplierTimeRemaining = 0.0f;
  ScoreMultiplierTimeRemaining = 0.0f;
  MagnetTimeRemaining = 0.0f;
  SprintTimeRemaining = 0.0f;
  BoughtResurrectionsThisRun = 0;
  FreeResurrectionsThisRun = 0;
  // Neither this nor ResetData touches CoinMultiplier or InnerScoreMultiplier, so both carry over
  // from run to run unless other code sets them.
  TileForceSpawnList.clear();
}

// Must list every field of the header with its initial value there.
void TempData::ResetToInitial() {
  GameState = ::GameState::MainMenu;
  IsPaused = false;
  InCutscene = false;
  ShowEndTutorial = false;
  HasSeenDeathScreenThisRun = false;

  PlayerPosition = engine::Vector3(0.0f, 0.0f, 0.0f);
  // Only the pointer is dropped; the cell itself is not destroyed here.
  PlayerCurrentCell = nullptr;
  PlayerTimer = 0.0f;
  PlayerRunSpeed = 0.3f;
  HelicopterMod = 1.0f;
  TileSpawnList.clear();
  CurrentTag = enCellTag::Utah;
  CurrentSubTheme = enCellSubTheme::Park1;

  DistanceThisRun = 0;
  ScoreThisRun = 0.0f;
  CoinsCollectedOnRun = 0;
  BestScore = 0;
  HitHighscore = false;
  RelaxedRun = false;
  HasDoubleCoinsUpgrade = false;

  InnerScoreMultiplier = 1;
  ScoreCoinMultiplier = 0;
  CoinMultiplier = 1;

  GoodBadCount = 0;
  CoinSprintValue = 100;
  CoinSprintEnabled = false;
  CoinSprintTime = 0.0f;
  // A timer runs only while above 0, so these negative values mean "not running", just like the 0
  // that the per-run resets store.
  MagnetTimeRemaining = -10000.0f;
  SprintTimeRemaining = -10000.0f;
  CoinMultiplierTimeRemaining = -10000.0f;
  ScoreMultiplierTimeRemaining = -10000.0f;
  DoubleJumpTimeRemaining = -1000.0f;
  InvincibilityTimeRemaining = 0.0f;
  InvincibilityCooldown = 0.0f;
  IsSuperBoosting = false;
  SuperBoostTime = 0.0f;
  SuperBoostLevel = 0;
  BoostTimeRemaining = 0.0f;
  ShouldDeathRocket = false;

  IsResurrectionActive = false;
  IsSuperResurrectionActive = false;
  ResurrectionTimeLeft = 0.0f;
  ResurrectionCooldownLeft = 0.0f;
  BoughtResurrectionsThisRun = 0;

  CharacterUsedOnRun = 0;
  CharacterCostumeUsedOnRun = 0;
  CurrentCharacterCostume = 0;
  OptionSensitivity = 0.5f;
  OptionMusicVolume = 1.0f;
  OptionSoundVolume = 1.0f;
  OptionReducedMotion = false;
  // The next ResetData copies this into RelaxedRun, so a run started before the saved options are
  // loaded is a normal one.
  OptionRelaxedSpeed = false;
  OptionLargerText = false;

  WatchingVid = false;
  NotificationsEnabled = false;
  BikeCostumeUsedOnRun = 0;
  GliderPower = 0.0f;
  SpawnFlightTiles = false;
  VersionNumber = GameConstants::VersionNumber();
  TileForceSpawnList.clear();
  UsingDistanceCulling = true;
  ChavTilesRemaining = 0;
  ChavTimeUntilAvailable = 10.0f;
  ChavsHit = 1;
  ChavsSpawned = 0;
  ChavsBashedOnRun = 0;
  ChavsAboutToSpawn = 0;
  ThemeChangeTimer = 30.0f;
  CameraZRotation = 0.0f;
  tileOffsetY = 0.0f;
  TutorialSpeed = 1.0f;
  CoinsMostCollectedOnRun = 0;
  // Empty here, whereas ResetData sets "0"; the text is a number only once a run has been
  // prepared.
  CoinHUDString.clear();
  CoinsSpawned = 0;
  CoinsMissed = 0;
  DistanceMostRun = 0;
  DistanceTotalRun = 0;
  CoinSprint = 100;
  PowerupsCollected = 0;
  CanUseResurrection = true;
  IsSprinting = false;
  ResurrectionTime = 0.0f;
  ResurrectionsThisRun = 0;
  FreeResurrectionsThisRun = 0;
  MovingBackBarDown = false;
  DeathReason.clear();
  UpdateTimeMultiplier = 1.0f;
  HasPostedToFacebook = false;
  HasPostedToTwitter = false;
  DebuggingCamera = false;

  IsInTutorial = false;
  IsInvincible = false;
}
