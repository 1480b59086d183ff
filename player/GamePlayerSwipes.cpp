// Swipes: lane changes and jumps, as far as the tutorial lets them through.
#include "core/TempData.hpp"
#include "player/GamePlayer.hpp"
#include "player/InputManager.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "player/PlayerPowerups.hpp"

#include <cmath>

GamePlayer::SwipePermissions GamePlayer::AllowedSwipes() const { return TutorialGate::AllowedSwipes(); }

// The previous factor goes back into the gate, so tutorialMult carries over from one update to the
// next; the result is then published through TempData.
void GamePlayer::UpdateTutorial() {
  tutorialMult = TutorialGate::SpeedFactor(tutorialMult);
  TempData::TutorialSpeed = tutorialMult;
}

void GamePlayer::OnSwipeReceived(InputManager& /*sender*/, Swipe::SwipeDirection s) {
  if (TempData::GameState != GameState::Playing || currentPlayerState_ == PlayerState::Dead ||
      TempData::IsPaused || !playerMovement) {
    return;
  }
  const SwipePermissions allowed = AllowedSwipes();
  if (currentPlayerState_ != PlayerState::Running && currentPlayerState_ != PlayerState::SuperBoost) return;

  // These three conditions stop lane changes only; an upward swipe in the same situation still
  // reaches the jump check further down.
  if (!TempData::IsInvincible && playerUpdateTimeMultiplier_ <= 1.0f && !m_HasTurned) {
    const bool free = !inPipe && !onSlide;
    if (s == Swipe::SwipeDirection::Left && allowed.left && free) {
      m_MovingLeft = true;
      checkSides = true;
      // One swipe moves the target a whole lane. From 0 a left swipe gives -kLane; a second one
      // before the target changes gives -2 * kLane, which is past the outer lane and ends in a
      // stumble.
      playerMovement->m_TargetTilt -= PlayerMovement::kLane;
      if (playerAnim) playerAnim->ChangeLane(true, IsOnGround());
      tutorial_.StepDone(s);
    } else if (s == Swipe::SwipeDirection::Right && allowed.right && free) {
      m_MovingLeft = false;
      checkSides = true;
      playerMovement->m_TargetTilt += PlayerMovement::kLane;
      if (playerAnim) playerAnim->ChangeLane(false, IsOnGround());
      tutorial_.StepDone(s);
    }
    // Beyond the outer lane: the lean clamps the target back.
    if (std::abs(playerMovement->m_TargetTilt) > PlayerMovement::kLane) Stumble(m_MovingLeft, true);
  }

  // A jump does not depend on the lane conditions above, but during a super boost it is refused
  // until SuperBoostTime is down to kSuperBoostLanding.
  if (s == Swipe::SwipeDirection::Up && allowed.jump && !inPipe && !onSlide &&
      TempData::SuperBoostTime <= PlayerPowerups::kSuperBoostLanding) {
    OnJump();
    tutorial_.StepDone(s);
  }
}
