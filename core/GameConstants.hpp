#pragma once
// Tuning constants, fixed at build time. Speeds are in cells per second,
// distances in world units unless a name says otherwise, times in seconds,
// chances in percent unless the value is a fraction below 1.
#include <array>
#include <string>

#include "core/GameEnums.hpp"

struct GameConstants {
  // Build flag for the alternative store build.
  static constexpr bool CompileForAmazonAppStore = false;

  // The base that VersionNumber extends: the result is "1.0.0" while the store flag is false and
  // "1.0.0.amzn" when it is true.
  static constexpr const char* BaseVersionNumber = "1.0.0";
  static std::string VersionNumber() {
    return CompileForAmazonAppStore ? std::string(BaseVersionNumber) + ".amzn"
                                    : std::string(BaseVersionNumber);
  }
  static constexpr bool UsingGems() { return true; }

  // Chance of a powerup slot being filled. Drops once the run is fast, where
  // riders have less time to steer for items. Read-only: there is no setter.
  static float GlobalPowerupChance();

  // The length is part of the array's type, so adding a cell type also means raising the 1.
  static constexpr std::array<enCellType, 1> TutorialCells{enCellType::Run};

  // Run speed and track.
  static constexpr float MinSpeed = 0.3f;
  static constexpr float MaxSpeed = 0.6f;
  static constexpr float TimeTillMaxSpeed = 200.0f;
  // The share of MaxSpeed that a relaxed run's base speed stops at.
  static constexpr float RelaxedSpeedShare = 0.8f;
  // With reduced motion: the share of particles still emitted, and of a
  // fade's length still taken.
  static constexpr float ReducedMotionParticleShare = 0.3f;
  static constexpr float ReducedMotionFadeShare = 0.5f;
  static constexpr float JumpSpeedMod = 1.3f;
  static constexpr float ActionMaxTimeAllowed = 0.4f;
  // Links speeds in cells to world units: 0.3 cells per second is about 12 units per second, and
  // 0.6 about 24.
  static constexpr float CellSpacing = 39.99f;
  // Six cells at CellSpacing span about 240 units, which is more than the 200 of
  // ObstacleSpawnDistance; lowering this to 4 would leave only about 160.
  static constexpr int MaxCells = 6;
  // A whole number on a different scale from CellSpacing, so the two are not interchangeable.
  static constexpr int DistancePerTile = 25;
  static constexpr float StartPosZ = -5.89f;
  static constexpr float ObstacleSpawnDistance = 200.0f;
  static constexpr float ObstacleRemoveAfterDropDistance = 60.0f;

  // Jumping, sliding, leaning.
  static constexpr float PlayerJumpForce = 3.96f;
  // Negative is downward, against a positive jump force. Taken as an initial upward speed, 3.96
  // against this gravity peaks after about 0.54 seconds at a height of about 1.06.
  static constexpr float PlayerJumpGravity = -7.38f;
  // Weaker than the jump gravity, so a fall takes longer than the rise: from a height of 1.06 at
  // rest, about 0.63 seconds.
  static constexpr float PlayerFallGravity = -5.4f;
  static constexpr float SlideMultiplier = 1.63f;
  static constexpr float Hill_Down_Offset = -10.0f;
  static constexpr float SMOOTH_START_HEIGHT = 0.89f;

  // Pickups.
  static constexpr float CoinPickupDistance = 1.0f;
  // Ten times CoinPickupDistance.
  static constexpr float MagnetDistance = 10.0f;
  static constexpr float PowerupPickupDistance = 0.5f;

  // Coin arcs over jumps, ramps and springs.
  static constexpr float CoinCurveHeightJump = 1.25f;
  // The jump arc has a height and a length only; the ramp and spring arcs also have an offset for
  // each end.
  static constexpr float CoinCurveLengthJump = 1.0f;
  static constexpr float CoinCurveHeightRamp = 1.95f;
  static constexpr float CoinCurveOffsetStartRamp = 0.1f;
  static constexpr float CoinCurveOffsetEndRamp = 0.1f;
  static constexpr float CoinCurveLengthRamp = 1.6f;
  static constexpr float CoinCurveHeightSpring = 5.3f;
  static constexpr float CoinCurveOffsetStartSpring = 0.2f;
  static constexpr float CoinCurveOffsetEndSpring = 0.2f;
  static constexpr float CoinCurveLengthSpring = 2.5f;

  // Revive cooldown at run start and after each revive.
  static constexpr float ResurrectionTimeout = 4.0f;

  static constexpr int UpgradeMaxLevel = 7;

  // Glider and mounts.
  static constexpr int MaxGliderTap = 20;
  static constexpr int MaxGliderLevel = 1;
  static constexpr float GliderTapDropSpeed = 0.1f;
  static constexpr float MountTimeBetweenSpawns = 1.0f;
  // On the percent scale, so 100 means certain.
  static constexpr float MountSpawnChance = 100.0f;
  static constexpr float ManholePopupSpeed = 2.0f;

  // Camera.
  static constexpr float CameraStartDamping = 2.0f;
  static constexpr float CameraEndDamping = 5.0f;
  static constexpr float CameraNormalDistance = 4.0f;
  // Equal to CameraNormalDistance, so switching between the two distances makes no difference
  // until one of them is changed.
  static constexpr float CameraChaseDistance = 4.0f;
  static constexpr float CameraDistanceStartDamping = 100.0f;
  static constexpr float CameraDistanceEndDamping = 6.0f;
  static constexpr float CameraTargetOffsetForward = 0.4f;
  static constexpr float CameraTargetOffsetUp = 1.0f;
  static constexpr float CameraSlideDuck = -0.7f;
  static constexpr float CameraPipeDuck = -0.7f;
  static constexpr float CameraBridgeDuck = -0.8f;
  static constexpr float CameraHeightLevelSeperator = 0.28f;
  static constexpr float CameraHeightLevelUpDamping = 6.0f;
  static constexpr float CameraSlideDamping = 5.0f;
  static constexpr float CameraPipeDamping = 8.0f;
  static constexpr float CameraBridgeDamping = 3.0f;
  static constexpr float CameraHeightLevelDownDamping = 2.4f;
  static constexpr float CameraXLevelDamping = 8.0f;

  // Movement.
  static constexpr bool CanStumble = false;
  static constexpr float STUMBLE_DISTANCE = 0.2f;
  static constexpr float SprintSpeed = 4.0f;
  static constexpr float SensitivityLowest = 0.1f;
  static constexpr float SpringMultiplyer = 1.5f;
  static constexpr float PlayerBaseHeight = 0.0f;
  static constexpr float PlayerFlyingHeight = 0.25f;
  static constexpr float TiltRange = 1.5f;
  static constexpr float TiltSpeed = 6.0f;
  static constexpr float TiltSpeedIncrease = 0.1f;
  static constexpr float TiltLerpSpeed = 1.5f;
  static constexpr float MinCeilingDistance = 0.01f;

  // Track population. The DistanceUntil* values are run distances at which a
  // kind of cell starts to appear.
  static constexpr float ScenerySpawnRate = 0.9f;
  static constexpr float TileBaseHeightRuin = -0.1f;
  static constexpr float TileBaseHeightBridge = 0.65f;
  static constexpr int DistanceToDisplayCounter = 250;
  // The cell thresholds climb from 250 here to 1500 for the hard left-right cells, which spreads
  // the new kinds over the run. Moving one past its neighbour changes the order in which they are
  // introduced.
  static constexpr int DistanceUntilSlideCells = 250;
  static constexpr int DistanceUntilCornerCells = 500;
  static constexpr int DistanceUntilSlideJumpCells = 750;
  static constexpr int DistanceUntilJunctionCells = 1000;
  // The same distance as the junction cells, so both kinds reach their threshold together.
  static constexpr int DistanceUntilLeftRightCells = 1000;
  static constexpr int DistanceUntilDinosaurCells = 1250;
  static constexpr int DistanceUntilHardLeftRightCells = 1500;
  // A fraction: 0.2 is one in five, where PowerupChance would write 20.
  static constexpr float ChanceOfHardLeftRightCell = 0.2f;
  // The timer limits come in pairs and the minimum must stay at or below the maximum. Both pairs
  // centre on 0.5 seconds: this one allows 0.075 either way, the jump pair only 0.01.
  static constexpr float ObstacleBrokenTileMinTimer = 0.425f;
  static constexpr float ObstacleBrokenTileMaxTimer = 0.575f;
  static constexpr float ObstacleJumpMinTimer = 0.49f;
  static constexpr float ObstacleJumpMaxTimer = 0.51f;

  // Coins.
  static constexpr float CoinHeight = 0.5f;
  static constexpr float CoinLength = 0.44f;
  static constexpr float CoinWidth = 0.24f;
  static constexpr float CoinPickupDistanceY = 1.0f;
  static constexpr float RingCheckDistance = 1.0f;
  // Twice the reach of the other two ring distances, so the check is more lenient along z.
  static constexpr float RingCheckDistanceZ = 2.0f;
  static constexpr float RingCheckDistanceY = 1.0f;
  static constexpr float CoinHeightRange = 0.075f;
  static constexpr float CoinHeightCurve = 10.0f;
  static constexpr float CoinHeightOffset = 0.0f;
  static constexpr float CoinHeightMultiplier = 0.4f;
  static constexpr float CoinSinMultiplier = 2.53f;
  static constexpr int CoinNumberPerSpawn = 4;
  static constexpr float CoinSpawnChance = 0.25f;
  // Percent, although CoinSpawnChance above and CoinDualLaneChance below are fractions: 15 here
  // equals 0.15 there. Moving a value between them without converting it would change the odds a
  // hundredfold.
  static constexpr float DoubleCoinChance = 15.0f;
  static constexpr float TripleCoinChance = 15.0f;
  static constexpr float CoinDualLaneChance = 0.35f;
  static constexpr int CoinNumberPerLaneSpawn = 10;
  static constexpr int CoinsSpawnedUntilDualLanes = 500;
  static constexpr float CoinDiagonalChance = 0.8f;
  static constexpr int CoinNumberPerDiagonalSpawn = 10;
  // Counted in coins, not distance. It is lower than CoinsSpawnedUntilDualLanes, so the diagonal
  // threshold is passed 200 coins earlier.
  static constexpr int CoinsSpawnedUntilDiagonal = 300;

  // Animation playback speeds.
  static constexpr float AnimationSpeedJump = 1.0f;
  static constexpr float AnimationSpeedRun = 3.5f;
  static constexpr float AnimationSpeedSlide = 0.7f;
  static constexpr float AnimationSpeedAttack = 1.5f;

  // Powerups.
  static constexpr float PowerupChance = 15.0f;
  // Lies inside the normal range of 0.3 to 0.6, whereas PowerupMaxSpeed is well above it and also
  // beyond the 0.66 limit in GlobalPowerupChance.
  static constexpr float PowerupMinSpeed = 0.4f;
  static constexpr float PowerupSpeedAdjustRateSlow = 0.8f;
  static constexpr float PowerupSpeedAdjustRateFast = 0.3f;
  static constexpr float PowerupMaxSpeed = 2.0f;
  static constexpr float PowerupHeight = 0.3f;

  // Separate from ResurrectionTimeout, the 4 second cooldown; the similar names are easy to swap.
  static constexpr float ResurrectionTime = 29.0f;

  // Chasers.
  static constexpr int ChaserAmount = 3;
  static constexpr bool RenderChasers = false;
  static constexpr float ChaserTime = 7.5f;
  static constexpr int ParticleSmokeAmount = 20;
  static constexpr float ChavAttackDistance = 0.75f;
  // A fraction again, so 0.2 is one in five.
  static constexpr float ChavTileChance = 0.2f;
  static constexpr int ChavNumTilesToSpawn = 5;
  static constexpr float ChavMaxWidth = 0.27f;
  static constexpr float ChavBashFlightWidth = 0.5f;
};
