// Jumps and the ground under them: landings, springs, water, slides and
// pipes.
#include "core/GameConstants.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/fx/TrailRenderer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SceneObject.hpp"
#include "player/GameCamera.hpp"
#include "player/GamePlayer.hpp"
#include "player/GameStateChecks.hpp"
#include "player/IJumpSound.hpp"
#include "player/NoJumpZone.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "player/PlayerPowerups.hpp"
#include "player/RiderMotion.hpp"

#include <string>

namespace {

// Decides what a jump request or a landing does to the rider. OnJump jumps at once, spends the
// double jump or queues the request, and OnJumpLanded uses a queued jump before it looks at the
// surface. Swipes, queued jumps and springs all go through ApplyJumpForce, while canDoubleJump and
// canSpring limit how often the extra jumps can happen.
constexpr float kSpringCooldown = kRider.springCooldown;
constexpr float kSpringJump = kRider.springFactor;
constexpr float kPipeProbeAhead = kRider.pipeProbeAhead;

using game_state::GameIsInRun;
using game_state::GameIsPausedState;

}  // namespace

bool GamePlayer::IsOnGround() const {
  // Without a movement object the rider counts as grounded and the trail is left alone.
  if (!playerMovement) return true;
  const bool grounded = RiderMotion::OnGround(*playerMovement);
  if (!grounded) EndGroundTrail();
  return grounded;
}

void GamePlayer::EndGroundTrail() const {
  if (trailEmmiter) trailEmmiter->EndTrail();
}

void GamePlayer::OnJump() {
  if (!playerMovement) return;
  const bool grounded = IsOnGround();
  // The powerup must allow it and this flight's own double jump must be unspent; landing restores
  // the latter.
  const bool doubleJump = playerPowerups && playerPowerups->CanDoubleJump && canDoubleJump;
  if (grounded || doubleJump) {
    EndGroundTrail();
    // A request inside the zone is dropped, not queued, though the trail has already ended.
    if (PlayerTransform && NoJumpZone::IsInNoJumpZone(PlayerTransform->position())) {
      engine::Log::Debug("Was in no jump zone!");
      return;
    }
    if (grounded) {
      ApplyJumpForce(false, 1.0f);
    } else {
      ApplyJumpForce(true, 1.0f);
      canDoubleJump = false;
    }
    // Only a falling rider queues a jump; a request while rising is lost. The time stamp lets
    // UpdateRunSpeed discard it once it is too old.
    if (gameCamera) gameCamera->SetJumpUp();
  } else if (playerMovement->m_PlayerJumpVelocity < 0.0f) {
    m_ActionQueue.Add(QueueableAction{QueueableActionType::JUMP, engine::Time::time});
  }
}

void GamePlayer::ApplyJumpForce(bool doubleJump, float jumpMod) {
  if (!playerMovement) return;
  EndGroundTrail();
  // doubleJump only picks the animation; the strength comes from jumpMod alone.
  RiderMotion::Jump(*playerMovement, jumpMod);
  if (playerAnim) {
    if (doubleJump) {
      playerAnim->DoubleJump();
    } else {
      playerAnim->Jump();
    }
  }
  // Here rather than in the swipe's reaction, so that springs and buffered
  // jumps are heard too, and a swipe only once.
  if (jumpSound_) jumpSound_->PlayJump();
}

void GamePlayer::OnJumpLanded(engine::Transform* /*rayTran*/, const engine::RaycastHit& hit) {
  // Set before the rocket test, so a landing restores the double jump in every state.
  canDoubleJump = true;
  if (currentPlayerState_ == PlayerState::DeathRocket) return;
  if (playerAnim &&
      (currentPlayerState_ == PlayerState::Running || currentPlayerState_ == PlayerState::SuperBoost)) {
    playerAnim->JumpLand();
  }
  // Returning here skips the surface tags, so a queued jump leaves a spring unused and water
  // without drowning.
  if (m_ActionQueue.TakeNewest(QueueableActionType::JUMP)) {
    ApplyJumpForce(false, 1.0f);
    return;
  }
  const std::string& tag = hit.tag();
  if (tag == "Spring") {
    Spring();
  } else if (tag == "Water" && currentPlayerState_ != PlayerState::SuperBoost) {
    // Drowning may remove the model, so callers must test PlayerTransform again afterwards.
    Drown(hit);
  }
}

void GamePlayer::Spring() {
  if (!canSpring) return;
  ApplyJumpForce(false, kSpringJump);
  canSpring = false;
  routines().Start(ResetSpring());
}

engine::Routine GamePlayer::ResetSpring() {
  float counted = 0.0f;
  // The wait comes first, so the frame of the jump itself is not counted, and paused frames add
  // nothing to the cooldown.
  while (counted < kSpringCooldown) {
    co_await engine::NextFrame{};
    if (!GameIsInRun()) co_return;
    if (!GameIsPausedState()) counted += engine::Time::deltaTime;
  }
  canSpring = true;
}

bool GamePlayer::StartSlide() { return playerMovement && playerMovement->OnSlide(playerAnim.get(), true); }

void GamePlayer::CheckInPipe(const engine::Vector3& playerPos) {
  // Tests a point kPipeProbeAhead further along z, so the pipe ends slightly before the rider
  // reaches its edge. This can only clear inPipe, and a missing collider clears it too.
  if (!pipeCollider ||
      !pipeCollider->bounds().Contains(playerPos + engine::Vector3(0.0f, 0.0f, kPipeProbeAhead))) {
    inPipe = false;
  }
}
