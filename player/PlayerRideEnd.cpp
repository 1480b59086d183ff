// The ways a ride ends: the crash, drowning and the death rocket, and the
// run closed and saved when no revive follows.
#include "core/DailyRide.hpp"
#include "core/GameConstants.hpp"
#include "core/IMenuManagerHooks.hpp"
#include "core/TempData.hpp"
#include "engine/base/KitUtility.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "services/GameHaptics.hpp"
#include "track/GameManager.hpp"
#include "track/stCell.hpp"

#include <algorithm>
#include <cstdint>

void GamePlayer::KillPlayer(bool forceDeath, engine::SceneObject* hitObject, bool instantKill) {
  const bool alreadyDown = currentPlayerState_ == PlayerState::Dead;
  // One ride ends once: later hits of the same frame, or a landing in water
  // during the crash, change nothing.
  if (alreadyDown && !forceDeath) return;

  stCell* cell = TempData::PlayerCurrentCell;
  if (currentPlayerState_ == PlayerState::DeathRocket && !forceDeath && !instantKill) {
    // The rocket ploughs on: what stood here goes, the track ahead is new.
    if (cell) cell->RemoveObstacles();
    if (gameManager) gameManager->DestroyAndCreate(false, false);
    if (playerMovement) playerMovement->m_PlayerSlide = 0.0f;
    return;
  }

  // The ridden part of this cell; the cell's full 25 comes only on leaving it.
  // A rider already down was credited when it fell.
  if (!alreadyDown) {
    crashCellCredit_ =
        static_cast<int>(TempData::PlayerTimer * static_cast<float>(GameConstants::DistancePerTile));
    TempData::DistanceThisRun += crashCellCredit_;
  }

  if (forceDeath) {
    StopRideEndRoutines();
    // A rider already down has had its ride recorded.
    if (!alreadyDown) rideLog_.RecordRideEnd(RunEndReason::Quit, nullptr);
    rideLog_.EndRun(/*closed=*/false);
    ResetPlayerData();
    CleanupPlayerObjects();
    return;
  }

  GameHaptics::Crash();
  if (instantKill || !playerMovement ||
      !playerMovement->CheckDeathRocket(currentPlayerState_, playerAnim.get())) {
    rideLog_.RecordRideEnd(instantKill ? RunEndReason::Drown : RunEndReason::Crash, hitObject);
    deathSequence_ = routines().Start(PlayDeathAnimation());
    return;
  }

  // The state is DeathRocket now, so the growth lays empty straights.
  rideLog_.RecordRideEnd(RunEndReason::Rocket, hitObject);
  deathSequence_ = routines().Start(StartRocketUp());
  if (cell) cell->RemoveObstacles();
  if (gameManager) gameManager->DestroyAndCreate(false, false);
}

void GamePlayer::Drown(const engine::RaycastHit& hit) {
  if (currentPlayerState_ == PlayerState::Dead) return;
  deathAnim = AnimationType::SWIM;
  SetShadowVisible(false);
  KillPlayer(false, hit.sceneObject, true);
  for (engine::SceneObject* splash : SplashParticles) {
    if (!splash) continue;
    splash->transform().SetPosition(hit.point);
    // Restarting the object replays its effect from the start.
    splash->SetActive(false);
    splash->SetActive(true);
  }
}

engine::Routine GamePlayer::CountRunTime(float seconds, bool& inRun) {
  inRun = true;
  // The frame that starts the wait is not part of it.
  const std::int64_t startFrame = engine::Time::frameCount;
  float counted = 0.0f;
  while (counted < seconds) {
    co_await engine::EndOfFrame{};
    if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) {
      inRun = false;
      co_return;
    }
    const bool paused = TempData::GameState == GameState::Pause || TempData::IsPaused;
    if (engine::Time::frameCount != startFrame && !paused) counted += engine::Time::deltaTime;
  }
}

engine::Routine GamePlayer::PlayDeathAnimation() {
  SetShadowVisible(false);
  currentPlayerState_ = PlayerState::Dead;
  if (playerAnim) playerAnim->PlayDeathAnim(deathAnim);
  if (gameManager) gameManager->StopObstacleMovement();

  bool inRun = true;
  co_await CountRunTime(kCrashTime, inRun);
  if (!inRun) co_return;
  EndOfRide();
}

engine::Routine GamePlayer::StartRocketUp() {
  rocketSpeed = 4.0f;
  bool inRun = true;
  co_await CountRunTime(kRocketLaunchTime, inRun);
  if (!inRun) co_return;
  deathSequence_ = routines().Start(EndRocket());
  if (playerMovement) playerMovement->m_PlayerJumpVelocity = kRocketLaunchVelocity;
}

engine::Routine GamePlayer::EndRocket() {
  bool inRun = true;
  co_await CountRunTime(kRocketRideTime, inRun);
  if (!inRun) co_return;

  rocketSpeed = kRocketSlowSpeed;
  co_await CountRunTime(kRocketSlowTime, inRun);
  if (!inRun) co_return;

  // Sinks at a constant rate: in the rocket gravity acts only while rising.
  if (playerMovement) playerMovement->m_PlayerJumpVelocity = GameConstants::PlayerFallGravity;
  co_await CountRunTime(kRocketSinkTime, inRun);
  if (!inRun) co_return;

  currentPlayerState_ = PlayerState::Dead;
  // The ride was recorded at the hit; it ends here, with what the rocket earned.
  rideLog_.UpdateLastRide();
  co_await CountRunTime(kCrashTime, inRun);
  if (!inRun) co_return;
  EndOfRide();
}

void GamePlayer::EndOfRide() {
  if (TempData::IsResurrectionActive || TempData::IsSuperResurrectionActive) {
    // Down again within a revive's grace: up again at once, free.
    if (TempData::PlayerCurrentCell) TempData::PlayerCurrentCell->RezUsedOnCell = true;
    OnMenuResurrect();
  } else if (TempData::IsInTutorial || !GameConstants::UsingGems()) {
    SendToDeathMenu();
  } else {
    OpenResurrectionPrompt();
  }
}

void GamePlayer::SavePlayerData() {
  const int distance = TempData::DistanceThisRun;
  const int coins = TempData::CoinsCollectedOnRun;
  // A balance or a total at the top of the range stays there.
  SaveData::SetTotalDistance(KitUtility::AddSaturated(SaveData::TotalDistance(), distance));
  SaveData::SetTotalCoins(KitUtility::AddSaturated(SaveData::TotalCoins(), coins));
  SaveData::SetMostCoins(std::max(SaveData::MostCoins(), coins));
  SaveData::SetFurthestDistance(std::max(SaveData::FurthestDistance(), distance));
  SaveData::SetCoins(KitUtility::AddSaturated(SaveData::Coins(), coins));
  // Each kind of run keeps its own best: a relaxed one never beats a normal one.
  const bool relaxed = TempData::RelaxedRun;
  if ((relaxed ? SaveData::BestScoreRelaxed() : SaveData::BestScore()) < TempData::ScoreThisRun) {
    if (relaxed) {
      SaveData::SetBestScoreRelaxed(TempData::ScoreThisRun);
    } else {
      SaveData::SetBestScore(TempData::ScoreThisRun);
    }
    TempData::HitHighscore = true;
    TempData::BestScore = KitUtility::TruncateFloatToInt(TempData::ScoreThisRun);
  }
  if (const auto day = DailyRide::DayOfRun()) {
    DailyRide::Record(*day, KitUtility::TruncateFloatToInt(TempData::ScoreThisRun));
  }
}

void GamePlayer::SendToDeathMenu() {
  // The run closes once: saving twice would pay its coins twice.
  if (TempData::GameState == GameState::Death) return;
  StopRideEndRoutines();
  if (gameManager) gameManager->StopObstacleSounds();
  ResetPlayerData();
  TempData::GameState = GameState::Death;
  currentPlayerState_ = PlayerState::Dead;
  CleanupPlayerObjects();
  SavePlayerData();
  // The run's coins raise the balance in memory only; they go into this flush
  // so that closing the app at the game-over popup keeps them.
  SaveData::SaveCoins();
  SaveData::SaveAll();
  rideLog_.EndRun(/*closed=*/true);
  menus().OnGameOverMenuShow();
}

void GamePlayer::StopRideEndRoutines() {
  routines().Stop(deathSequence_);
  routines().Stop(reviveWait_);
  deathSequence_ = {};
  reviveWait_ = {};
}
