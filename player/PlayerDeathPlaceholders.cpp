// Placeholders for the controller's collision, death and revive steps, so
// that rides end while those are being written: a point test against the
// obstacles, and every ending goes straight to the game-over path. The file
// goes away when the real steps land.
#include "core/GameManager.hpp"
#include "core/TempData.hpp"
#include "engine/scene/SceneObject.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/IMenuManagerHooks.hpp"

void GamePlayer::CalculateForwardCollisionForPosition(const engine::Vector3& playerPosition) {
  // Stored before the early returns, so it stays current even in samples where hits are ignored.
  previousPlayerPos = playerPosition;
  // Once SendToDeathMenu has set the state to Dead, later samples of the same frame stop here and
  // cannot end the ride again.
  if (!gameManager || m_CurrentPlayerState != PlayerState::Running) return;
  if (TempData::InvincibilityTimeRemaining > 0.0f || TempData::SprintTimeRemaining > 0.0f) return;
  if (engine::Transform* hit = gameManager->CheckIfCollides(playerPosition + PLAYER_RAY_OFFSET)) {
    CheckFrontRayTran(hit, true, true);
  }
}

void GamePlayer::CheckFrontRayTran(engine::Transform* frontRayTran, bool canHarm, bool /*hitBoth*/) {
  if (!frontRayTran || !canHarm) return;
  const std::string& tag = frontRayTran->sceneObject().tag();
  if (tag == "HarmlessObstacle" || tag == "Spring") return;
  // Recorded before KillPlayer, which leads on to SendToDeathMenu, where m_RideEnd is copied into
  // m_RunEnd.
  RecordRideEnd(RunEndReason::Crash, &frontRayTran->sceneObject());
  KillPlayer(false, &frontRayTran->sceneObject(), false);
}

void GamePlayer::KillPlayer(bool forceDeath, engine::SceneObject* /*hitObject*/, bool /*instantKill*/) {
  // The cast drops the fraction: with 25 per tile, a PlayerTimer of 0.5 adds 12, not 12.5.
  TempData::DistanceThisRun += static_cast<int>(TempData::PlayerTimer * GameConstants::DistancePerTile);
  if (forceDeath) {
    // A reason that is already recorded is kept; only a ride without one counts as quit.
    if (m_RideEnd.reason == RunEndReason::None) RecordRideEnd(RunEndReason::Quit, nullptr);
    ResetPlayerData();
    CleanupPlayerObjects();
    return;
  }
  SendToDeathMenu();
}

void GamePlayer::Drown(const engine::RaycastHit& hit) {
  deathAnim = AnimationType::SWIM;
  // The reason has to be set here, because KillPlayer ignores both the hit object and the
  // instant-kill flag.
  RecordRideEnd(RunEndReason::Drown, hit.sceneObject);
  KillPlayer(false, hit.sceneObject, true);
}

void GamePlayer::SendToDeathMenu() {
  if (gameManager) gameManager->StopObstacleSounds();
  ResetPlayerData();
  TempData::GameState = GameState::Death;
  m_CurrentPlayerState = PlayerState::Dead;
  m_RunEnd = m_RideEnd;
  CleanupPlayerObjects();
  // Comes before SaveAll so that this run's data is part of what gets saved.
  SavePlayerData();
  SaveData::SaveAll();
  m_Menus->OnGameOverMenuShow();
}

void GamePlayer::EndOfRide() { SendToDeathMenu(); }
void GamePlayer::OpenResurrectionPrompt() { SendToDeathMenu(); }
void GamePlayer::OnMenuResurrect() {}
void GamePlayer::ActivatePaidResurrection() {}
void GamePlayer::UpdateResurrectionTimers() {}
void GamePlayer::OnUsedResurrection() {}

// The co_return makes each of these a coroutine that finishes without waiting or changing any
// state.
engine::Routine GamePlayer::PlayDeathAnimation() { co_return; }
engine::Routine GamePlayer::StartRocketUp() { co_return; }
engine::Routine GamePlayer::EndRocket() { co_return; }
engine::Routine GamePlayer::WaitForResurrection() { co_return; }
