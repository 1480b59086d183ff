/*
 * Plays the rider model's clips and keeps an animation state beside them that says what the rider
 * is doing. Action methods such as Jump, Slide and Stumble start or fade a clip and set the state;
 * CheckRightAnimationPlaying, meant to be called repeatedly, compares that state with the clips
 * still playing and returns to the run clip once an action has played out. It also stores the
 * rider's PlayerState, which JumpDrop and Stumble read, so those two act on the value from its
 * latest call.
 */
#include "player/PlayerAnimation.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>

using engine::ClipId;

PlayerAnimation::PlayerAnimation(engine::SceneObject& model, IDodgeSound* dodgeSound)
    : playerTransform(&model.transform()), dodgeSound_(dodgeSound) {
  m_playerAnimator = model.GetComponentInChildren<engine::Animator>(/*includeInactive=*/true);
  // Without an animator Start and Fade do nothing, but the animation state still changes with each
  // action.
  if (!m_playerAnimator) return;
  player_ = m_playerAnimator->clipPlayer();
  m_playerAnimator->SetSpeed(kStartSpeed);
  if (!player_) return;
  auto find = [this](std::string_view name) { return player_->Find(name); };
  // The ids are matched by position, so this order must follow the fields of Clips; a swapped pair
  // would play the wrong clip without any error.
  clips_ = Clips{find("run"),
                 find("head turn"),
                 find("turn left"),
                 find("turn right"),
                 find("jump1"),
                 find("jump2"),
                 find("jump3"),
                 find("drop"),
                 find("slide1"),
                 find("slide2"),
                 find("slide3"),
                 find("stumble"),
                 find("crash1"),
                 find("basket"),
                 find("DeathRocketStart"),
                 find("DeathRocketRide"),
                 find("DeathRocketEnd")};
}

// Without a clip player the answer is false, so callers treat the clip as finished.
bool PlayerAnimation::Playing(ClipId id) const { return player_ && player_->IsPlaying(id); }

void PlayerAnimation::Start(ClipId id) {
  if (m_playerAnimator) m_playerAnimator->Play(id);
}

void PlayerAnimation::Fade(ClipId id, float duration) {
  if (m_playerAnimator) m_playerAnimator->CrossFade(id, duration);
}

void PlayerAnimation::PlayRun() {
  // The first call fades in even if the run clip is already playing. Later calls return here
  // before the state is set, so a caller that needs RUNNING in that case has to set it itself, as
  // StartBoost and EndBoost do.
  if (playedStartRun && Playing(clips_.run)) return;
  playedStartRun = true;
  Fade(clips_.run, kCrossFade);
  m_playerAnimationState = AnimationState::RUNNING;
}

// Leaves the animation state alone: a swerve in mid-jump stays JUMPING. On the ground the turn
// starts outright, in the air it blends out of the current clip.
void PlayerAnimation::ChangeLane(bool left, bool IsOnGround) {
  if (m_playerAnimationState == AnimationState::SUPER_BOOST) return;
  if (dodgeSound_) dodgeSound_->PlayDodge();
  const ClipId turn = left ? clips_.turnLeft : clips_.turnRight;
  // Playing is only true with a clip player, so player_ can be used in this branch without a check
  // of its own.
  if (Playing(turn)) {
    // A second swerve the same way starts the lean over rather than letting
    // the first one run out.
    player_->Rewind(turn);
    Fade(turn, kCrossFade);
  } else if (IsOnGround) {
    Start(turn);
  } else {
    Fade(turn, kCrossFade);
  }
}

void PlayerAnimation::Jump() {
  if (m_playerAnimationState == AnimationState::SUPER_BOOST) return;
  Start(clips_.jump1);
  // CheckRightAnimationPlaying has no case for JUMPING, so the state holds until another call,
  // such as JumpDrop, changes it.
  m_playerAnimationState = AnimationState::JUMPING;
}

void PlayerAnimation::DoubleJump() {
  if (m_playerAnimationState == AnimationState::SUPER_BOOST) return;
  Start(clips_.jump2);
  m_playerAnimationState = AnimationState::DOUBLE_JUMPING;
}

void PlayerAnimation::JumpDrop(float m_PlayerJumpVelocity, bool IsDead, float distance) {
  if (IsDead) return;
  // While one of these clips plays, the state is left alone as well. The list includes run, so a
  // ramp jump, which plays run, does not turn into FALLING here.
  for (ClipId id : {clips_.slide1, clips_.drop, clips_.slide2, clips_.slide3, clips_.run}) {
    if (Playing(id)) return;
  }
  if (m_playerAnimationState == AnimationState::SUPER_BOOST ||
      m_playerAnimationState == AnimationState::RIDE_DEATH_ROCKET) {
    return;
  }
  if (currentPlayerState != PlayerState::Running) return;
  // Only a bike clearly above the ground tucks for the drop; a short hop
  // lands straight out of the jump clip.
  if (m_PlayerJumpVelocity < 0.0f && distance > kDropClearance) Fade(clips_.drop, kDropCrossFade);
  // Set even when no drop clip was faded in, for example at a velocity of 3 or close to the
  // ground. The FALLING case in CheckRightAnimationPlaying needs it to bring the run clip back
  // after landing.
  m_playerAnimationState = AnimationState::FALLING;
}

void PlayerAnimation::JumpLand() {
  // A hop that never tucked is not handled here; it returns to run through the FALLING case.
  if (!Playing(clips_.drop)) return;
  Start(clips_.run);
  m_playerAnimationState = AnimationState::RUNNING;
}

void PlayerAnimation::RampJump() {
  Start(clips_.run);
  m_playerAnimationState = AnimationState::RAMP_JUMP;
}

void PlayerAnimation::Slide(bool onBelly) {
  if (m_playerAnimationState == AnimationState::SUPER_BOOST) return;
  if (player_ && player_->IsPlaying()) player_->Stop();
  // Drawn even on the belly, so the random sequence does not depend on it.
  const int r = engine::Random::Range(0, 3);
  // The random index must stay within these three entries, so a further slide clip means changing
  // the range above too.
  const ClipId pick[] = {clips_.slide1, clips_.slide2, clips_.slide3};
  Fade(onBelly ? clips_.slide2 : pick[r], kCrossFade);
  m_playerAnimationState = AnimationState::SLIDING;
}

// Lets a slide clip play to its end before the run clip returns; PlayRun then also replaces the
// SLIDING state.
void PlayerAnimation::CheckSlide() {
  if (m_playerAnimationState == AnimationState::SUPER_BOOST ||
      m_playerAnimationState == AnimationState::RIDE_DEATH_ROCKET) {
    return;
  }
  if (Playing(clips_.slide1) || Playing(clips_.slide2) || Playing(clips_.slide3)) return;
  PlayRun();
}

void PlayerAnimation::Stumble(bool /*left*/) {
  // Tests the stored PlayerState, unlike the methods above that test the animation state.
  if (currentPlayerState == PlayerState::SuperBoost) return;
  // One stumble clip serves both sides.
  m_playerAnimationState = AnimationState::STUMBLE_RIGHT;
  Fade(clips_.stumble, kCrossFade);
}

void PlayerAnimation::PlayDeathAnim(AnimationType deathAnim) {
  // The defaults serve HIT_LARGE and DEFAULT; most other cases change only the state, so HIT_DUCK
  // still plays crash1. No state set here has a case in CheckRightAnimationPlaying, so the run
  // clip is not brought back over a crash.
  ClipId clip = clips_.crash1;
  AnimationState state = AnimationState::HIT_LARGE;
  switch (deathAnim) {
    case AnimationType::HIT_LARGE:
    case AnimationType::DEFAULT:
      break;
    case AnimationType::HIT_MOVING:
    case AnimationType::HIT_BANANA:
      state = AnimationState::HIT_MOVING;
      break;
    case AnimationType::HIT_DUCK:
      state = AnimationState::HIT_DUCK;
      break;
    case AnimationType::HIT_JUMP:
      state = AnimationState::HIT_JUMP;
      break;
    case AnimationType::SWIM:
      // Drowning keeps pedalling under the splash.
      clip = clips_.run;
      state = AnimationState::HIT_MOVING;
      break;
  }
  Start(clip);
  m_playerAnimationState = state;
}

void PlayerAnimation::HelmetHit() {
  m_playerAnimationState = AnimationState::HELMET_HIT;
  Start(clips_.run);
}

void PlayerAnimation::StartBoost() {
  // Set before PlayRun, which returns early when the run clip is already playing and would leave
  // the old state in place.
  m_playerAnimationState = AnimationState::RUNNING;
  PlayRun();
}

void PlayerAnimation::PlayBoost() {
  // CheckRightAnimationPlaying calls this again and again during a super boost; without the test
  // the clip would start over each time.
  if (!Playing(clips_.basket)) Start(clips_.basket);
}

void PlayerAnimation::EndBoost() {
  m_playerAnimationState = AnimationState::RUNNING;
  PlayRun();
}

// Starts no clip itself: the next CheckRightAnimationPlaying sees RUNNING and fades in run if no
// riding clip is playing.
void PlayerAnimation::StopHelicopter() { m_playerAnimationState = AnimationState::RUNNING; }

void PlayerAnimation::StartDeathRocket() {}

void PlayerAnimation::StopDeathRocket() {}

void PlayerAnimation::PauseAnimation() {
  if (m_playerAnimator) m_playerAnimator->SetEnabled(false);
}

void PlayerAnimation::ResumeAnimation() {
  if (m_playerAnimator) m_playerAnimator->SetEnabled(true);
}

void PlayerAnimation::UpdateAnimationSpeeds(float PlayerUpdateTimeMultiplier) {
  // Replaces the start speed from the constructor.
  if (m_playerAnimator) m_playerAnimator->SetSpeed(1.0f);
  if (PlayerUpdateTimeMultiplier == 1.0f || !player_) return;
  // Jumps follow the rider's own clock, never faster than authored.
  const float speed = std::min(PlayerUpdateTimeMultiplier, 1.0f);
  // A multiplier of 0.6 plays the jumps at 0.6, while 1.4 is capped at 1.
  player_->SetSpeed(clips_.jump1, speed);
  player_->SetSpeed(clips_.jump2, speed);
  player_->SetSpeed(clips_.jump3, speed);
}

void PlayerAnimation::CheckRightAnimationPlaying(bool IsOnGround, PlayerState currentState) {
  // Stored before the early returns below, so JumpDrop and Stumble also learn of states in which
  // nothing is checked here.
  currentPlayerState = currentState;
  if (currentState == PlayerState::DeathRocket) {
    // The ride clip waits until neither the start nor the end clip is playing, so it does not cut
    // them short.
    if (m_playerAnimationState == AnimationState::RIDE_DEATH_ROCKET && player_ &&
        !Playing(clips_.deathRocketRide) && !Playing(clips_.deathRocketStart) &&
        !Playing(clips_.deathRocketEnd)) {
      player_->Play(clips_.deathRocketRide);
    }
    return;
  }
  if (currentState != PlayerState::Running && currentState != PlayerState::SuperBoost) return;

  // Turns and the head turn count as riding, so they play out before run is faded in again.
  const bool riding = Playing(clips_.run) || Playing(clips_.headTurn) || Playing(clips_.turnLeft) ||
                      Playing(clips_.turnRight);
  switch (m_playerAnimationState) {
    case AnimationState::RUNNING:
      if (!riding) PlayRun();
      break;
    case AnimationState::FALLING:
      // A landing during jump1 lets that clip finish first; run follows on a later call.
      if (IsOnGround && !riding && !Playing(clips_.jump1) && !Playing(clips_.slide1)) PlayRun();
      break;
    case AnimationState::SLIDING:
      if (IsOnGround && !Playing(clips_.slide1) && !Playing(clips_.slide2) && !Playing(clips_.slide3))
        PlayRun();
      break;
    case AnimationState::STUMBLE_LEFT:
    case AnimationState::STUMBLE_RIGHT:
      if (IsOnGround && !Playing(clips_.stumble)) PlayRun();
      break;
    case AnimationState::HELMET_HIT:
      if (IsOnGround && !Playing(clips_.run)) PlayRun();
      break;
    case AnimationState::SUPER_BOOST:
      PlayBoost();
      break;
    // Jumps, ramp jumps and crashes end up here and keep their clip until another method changes
    // the state.
    default:
      break;
  }
}

// Does not touch the animation state, so in RUNNING the next check can fade run in over a clip
// started here.
void PlayerAnimation::PlayPlayerAnimation(std::string_view anim, bool crossfade, float crossFadeDuration) {
  if (!m_playerAnimator) return;
  if (crossfade) {
    m_playerAnimator->CrossFade(anim, crossFadeDuration);
  } else {
    m_playerAnimator->Play(anim);
  }
}

// Never ends by itself and uses this object after every wait, so it must be stopped before the
// object goes. If run is not playing when the wait is over, that look back is skipped and a full
// interval passes before the next try.
engine::Routine PlayerAnimation::LookBack() {
  for (;;) {
    co_await engine::WaitForSeconds{kLookBackInterval};
    if (Playing(clips_.run)) Fade(clips_.headTurn, kCrossFade);
  }
}
