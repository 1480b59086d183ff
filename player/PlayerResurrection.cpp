// The rider's side of reviving: frozen while the prompt is open, back on a
// fresh track when a revive is granted, and the grace that follows.
#include "core/GameConstants.hpp"
#include "core/IMenuManagerHooks.hpp"
#include "core/TempData.hpp"
#include "engine/base/Time.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "track/GameManager.hpp"
#include "track/stCell.hpp"

#include <climits>

int GamePlayer::ResurrectionCost() {
  int cost = kResurrectionBaseCost;
  for (int i = 0; i < TempData::BoughtResurrectionsThisRun; ++i) {
    // No balance reaches this; the price only must not wrap round to cheap.
    if (cost > INT_MAX / 2) return INT_MAX;
    cost *= 2;
  }
  return cost;
}

bool GamePlayer::ReviveRunning() { return reviveWait_ && routines().IsRunning(reviveWait_); }

bool GamePlayer::BuyResurrection() {
  // A second press while the first revive lands must not pay again.
  if (!ReviveOffered()) return false;
  const int cost = ResurrectionCost();
  const int balance = SaveData::Coins();
  if (balance < cost) return false;
  SaveData::SetCoins(balance - cost);
  SaveData::SetCompletedResTutorial(true);
  ++TempData::BoughtResurrectionsThisRun;
  OnMenuResurrect();
  return true;
}

void GamePlayer::OpenResurrectionPrompt() {
  m_IsInResurrectionMenu = true;
  menus().OpenResurrectionMenu(*this);
}

void GamePlayer::OnMenuResurrect() {
  // Only a ride that has ended is revived, and only once.
  if (currentPlayerState_ != PlayerState::Dead || ReviveRunning()) return;
  reviveWait_ = routines().Start(WaitForResurrection());
}

engine::Routine GamePlayer::WaitForResurrection() {
  bool inRun = true;
  co_await CountRunTime(kReviveWait, inRun);
  if (!inRun) co_return;

  m_IsInResurrectionMenu = false;
  currentPlayerState_ = PlayerState::Running;
  ActivatePaidResurrection();
  SetShadowVisible(true);
  if (gameManager) gameManager->CreateResurrectionCells();
  // The rider goes on from where the timer puts it on the new first cell,
  // even short of the start depth: held there, it would stand still while
  // time and score ran.
  holdAtStartDepth_ = false;

  // The rider goes on at the fraction of the cell where it fell, so that
  // stretch is ridden again and must not count twice.
  TempData::DistanceThisRun -= crashCellCredit_;
  crashCellCredit_ = 0;
  // The new track starts at the origin: no sample path leads there from the crash.
  previousPlayerPos = engine::Vector3(0.0f);
  restartSamplePath_ = true;
}

void GamePlayer::ActivatePaidResurrection() {
  TempData::IsResurrectionActive = true;
  // Back at the base speed, whatever the crash or the rocket left behind.
  boostMult_ = 1.0f;
  if (const stCell* cell = TempData::PlayerCurrentCell) m_PlayerDirection = cell->CellDirection;
  if (playerMovement) playerMovement->ResetHeight();
  if (playerAnim) {
    playerAnim->currentPlayerState = PlayerState::Running;
    playerAnim->RampJump();
  }
  menus().OnResurrectionUsed();
}

void GamePlayer::UpdateResurrectionTimers() {
  const float dt = engine::Time::deltaTime;
  if (TempData::IsResurrectionActive) {
    TempData::ResurrectionTimeLeft -= dt;
    if (TempData::ResurrectionTimeLeft <= 0.0f) {
      // The grace lasts until the rider leaves the cell it was revived in,
      // unless it came back too early in that cell to deserve one.
      if (TempData::PlayerTimer < kGraceMinTimer) {
        TempData::IsResurrectionActive = false;
      } else if (TempData::PlayerCurrentCell) {
        TempData::PlayerCurrentCell->RezUsedOnCell = true;
      }
    }
  }
  if (!TempData::IsResurrectionActive && !TempData::IsSuperResurrectionActive) {
    TempData::ResurrectionCooldownLeft -= dt;
  }
}

void GamePlayer::OnUsedResurrection() {
  TempData::IsResurrectionActive = false;
  TempData::IsSuperResurrectionActive = false;
  TempData::ResurrectionTimeLeft = 0.0f;
  TempData::ResurrectionCooldownLeft = GameConstants::ResurrectionTimeout;
}
