/*
 * Works out the rider's lean, height and slide for one step and adds the lean and height to the
 * controller's Position. Both are whole offsets, not changes since the last step, so Position must
 * start from a fresh base each time. The lean runs first, then the jump, then the slide, which
 * therefore judges its end by this step's vertical velocity. One downward ray per step fills
 * m_GroundRayCast, which the ramp check, the height and the landing all read.
 */
#include "player/PlayerMovement.hpp"

#include "core/GameConstants.hpp"
#include "core/TempData.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/SceneObject.hpp"
#include "player/GamePlayer.hpp"
#include "player/PlayerAnimation.hpp"

#include <algorithm>

namespace {

constexpr engine::Vector3 kDown{0.0f, -1.0f, 0.0f};

bool IsRampTag(const std::string& tag) { return tag == "Ramp" || tag == "MegaRamp"; }

}  // namespace

void PlayerMovement::UpdatePlayerMovement(float step, GamePlayer& player, PlayerAnimation* playerAnim,
                                          const engine::ClipPlayer* clips) {
  UpdateLean(step, player);
  UpdateJump(step, player, playerAnim);
  UpdateSlide(step, player, playerAnim, clips);
}

void PlayerMovement::ResetHeight() {
  m_PlayerJumpHeight = 0.0f;
  m_PlayerJumpVelocity = 0.0f;
  playerPosAtJump = engine::Vector3(0.0f);
}

void PlayerMovement::UpdateLean(float step, GamePlayer& player) {
  if (player.currentPlayerState() == PlayerState::DeathRocket) {
    UpdateTilt(step, player);
  } else {
    m_TargetTilt = std::clamp(m_TargetTilt, -kLane, kLane);
    // The lane change keeps pace with the ride, boosts included.
    const float r = kLeanSpeed * step * (TempData::PlayerRunSpeed / kBaseSpeed);
    bool moved = false;
    if (m_tilt < m_TargetTilt) {
      // The min stops the lean from overshooting. At base speed a step of 0.02 gives r = 6 × 0.02
      // = 0.12, but from 1.45 towards 1.5 only 0.05 is added.
      m_tilt += std::min(r, m_TargetTilt - m_tilt);
      moved = true;
    }
    if (m_tilt > m_TargetTilt) {
      m_tilt += std::max(-r, m_TargetTilt - m_tilt);
      moved = true;
    }
    if (!moved) player.checkSides = false;
  }
  // Lanes lie along world x whatever the direction: the track only runs north.
  player.Position.x += m_tilt;
}

void PlayerMovement::UpdateTilt(float step, GamePlayer& player) {
  const float wanted = engine::Input::acceleration().x * kTiltScale;
  // The clamp limits the blend to 1, so a very long frame reaches the wanted lean but does not
  // pass it.
  m_GliderTilt += (wanted - m_GliderTilt) * engine::math::Clamp01(engine::Time::deltaTime);
  m_GliderTilt = std::clamp(m_GliderTilt, -kLane, kLane);
  m_tilt = engine::math::MoveTowards(
      m_tilt, m_GliderTilt, kLeanSpeed * player.PlayerUpdateTimeMultiplier() * step);
}

void PlayerMovement::UpdateJump(float dTime, GamePlayer& player, PlayerAnimation* playerAnim) {
  const engine::Vector3 model =
      player.PlayerTransform ? player.PlayerTransform->position() : engine::Vector3(0.0f);
  // Height and x come from where the model stands, z from this step's Position, so the ray probes
  // the ground at the new point along the track.
  playerPosAtJump = engine::Vector3(model.x, model.y + kRayHeight, player.Position.z);

  engine::Scene& scene = player.scene();
  if (!engine::Physics::Raycast(scene, playerPosAtJump, kDown, kGroundRayLength, &m_GroundRayCast,
                                GamePlayer::m_BreakableLayerMask)) {
    // No ground at all: this step the bike rides at height 0.
    m_GroundRayCast = engine::RaycastHit{};
    // Jump height and velocity are left as they were, so the motion resumes from them when a ray
    // finds ground again.
    return;
  }

  // Must run before CheckRampJump, which reads the wheel clearance summed here. Both precede the
  // ground test, so a ramp launch's upward velocity already counts in this step.
  AngleBike(playerPosAtJump - engine::Vector3(0.0f, kRayHeight, 0.0f), player);
  CheckRampJump(IsRampTag(GroundTag()), playerAnim);

  // The ray starts 0.55 above the feet: a hit at 0.80 means 0.25 of air, one at 0.45 means the
  // feet are 0.10 under the surface.
  const float clearance = m_GroundRayCast.distance - kRayHeight;
  const float groundY = m_GroundRayCast.point.y;
  const float vertical = dTime * GameConstants::JumpSpeedMod * TempData::HelicopterMod;
  // A positive velocity skips this branch; otherwise a jump begun on the ground would be cancelled
  // at once.
  if ((clearance <= 0.0f || player.IsOnGround()) && m_PlayerJumpVelocity <= 0.0f) {
    m_PlayerJumpVelocity = player.ShouldInstaDrop() ? kInstaDropVelocity : 0.0f;
    m_PlayerJumpHeight = groundY;
    Land(player);
  } else {
    m_PlayerJumpHeight += m_PlayerJumpVelocity * vertical;
    // Sinking by up to 0.1 is tolerated in flight: a clearance of -0.05 passes, -0.2 puts the bike
    // back on the surface.
    if (clearance >= kRiseSink && m_PlayerJumpHeight >= groundY) {
      // The rocket hovers at its apex until its sequence lets it sink.
      const bool hovering = player.currentPlayerState() == PlayerState::DeathRocket &&
                            m_PlayerJumpVelocity <= 0.0f;
      if (!hovering) m_PlayerJumpVelocity += GameConstants::PlayerJumpGravity * vertical;
    } else {
      // Sunk into the ground (an upward slope): stand on it.
      m_PlayerJumpHeight = groundY;
      // An upward velocity is kept, so a slope rising under the bike does not end a jump.
      if (m_PlayerJumpVelocity <= 0.0f) {
        m_PlayerJumpVelocity = player.ShouldInstaDrop() ? kInstaDropVelocity : 0.0f;
      }
      Land(player);
    }
  }

  player.Position.y += m_PlayerJumpHeight;
  if (playerAnim) {
    playerAnim->JumpDrop(m_PlayerJumpVelocity, player.currentPlayerState() == PlayerState::Dead,
                         clearance);
  }
}

void PlayerMovement::Land(GamePlayer& player) {
  // The landing may start a jump or a drowning; the hit is copied so that a
  // ray cast meanwhile cannot change what the reactions read.
  const engine::RaycastHit hit = m_GroundRayCast;
  player.OnJumpLanded(hit.transform, hit);
}

void PlayerMovement::AngleBike(const engine::Vector3& feet, GamePlayer& player) {
  engine::Scene& scene = player.scene();
  rampDistanceToGround = 0.0f;
  // Rays start 0.6 above the feet, yet only 0.4 is subtracted, so a wheel on flat ground reads 0.2
  // and both together 0.4. The launch threshold of 1.0 is thus passed when the feet are more than
  // 0.3 up. A wheel whose ray finds nothing adds 0.
  const engine::Vector3 lift = engine::math::Up * (upOffset * 1.5f);
  if (engine::Physics::Raycast(scene, feet + engine::math::Forward * frontOffset + lift, kDown,
                               kGroundRayLength, &m_RampCheckRayCast,
                               GamePlayer::m_BreakableLayerMask)) {
    frontWheelHit = m_RampCheckRayCast.point;
    rampDistanceToGround += m_RampCheckRayCast.distance - upOffset;
  }
  if (engine::Physics::Raycast(scene, feet - engine::math::Forward * backOffset + lift, kDown,
                               kGroundRayLength, &m_RampCheckRayCast,
                               GamePlayer::m_BreakableLayerMask)) {
    backWheelHit = m_RampCheckRayCast.point;
    rampDistanceToGround += m_RampCheckRayCast.distance - upOffset;
  }
  // The pitch would follow the wheels; it is relaxed to level, so it stays 0.
  xRot = 0.0f;
}

void PlayerMovement::CheckRampJump(bool onRamp, PlayerAnimation* playerAnim) {
  if (rampDistanceToGround <= kRampClearance) {
    jumped = false;
  } else if (!jumped) {
    // The first step with both wheels clear of the ground, right off a ramp.
    jumped = true;
    if (wasOnRamp && !fromJump) {
      m_PlayerJumpVelocity = kRampLaunchVelocity;
      if (playerAnim) playerAnim->RampJump();
    }
  }
  // Written last, so the launch test above still sees whether the previous step was on a ramp.
  wasOnRamp = onRamp;
}

void PlayerMovement::UpdateSlide(float dTime, GamePlayer& player, PlayerAnimation* playerAnim,
                                 const engine::ClipPlayer* clips) {
  if (m_PlayerSlide <= 0.0f) return;
  // Stays 0 inside a pipe, which holds the slide for as long as inPipe is set.
  float decrement = 0.0f;
  if (!player.inPipe) {
    // The multiplier is capped at 1, so a faster ride does not shorten the slide, while a slower
    // one stretches it.
    decrement = std::min(player.PlayerUpdateTimeMultiplier(), 1.0f) * dTime *
                GameConstants::SlideMultiplier;
    m_PlayerSlide -= decrement;
  }
  if (m_PlayerSlide > 0.0f) return;
  const bool clipPlaying = clips && clips->IsPlaying("slide1");
  if (player.IsOnGround() && m_PlayerJumpVelocity <= 0.0f &&
      player.currentPlayerState() != PlayerState::Dead && !clipPlaying) {
    m_PlayerSlide = 0.0f;
    if (playerAnim) playerAnim->CheckSlide();
  } else if (clipPlaying) {
    // The slide lasts as long as its clip.
    m_PlayerSlide += decrement;
  }
}

bool PlayerMovement::OnSlide(PlayerAnimation* playerAnim, bool onBelly) {
  // With 0.5 left the request is refused and nothing changes; with 0.1 left the slide starts over
  // at its full 1.5.
  if (m_PlayerSlide > kSlideRestart) return false;
  m_PlayerSlide = kSlideLength;
  // Pressed onto the ground at once.
  m_PlayerJumpVelocity = kSlidePressDown;
  if (playerAnim) playerAnim->Slide(onBelly);
  return true;
}

bool PlayerMovement::CheckDeathRocket(PlayerState& currentState, PlayerAnimation* /*playerAnim*/) {
  if (currentState == PlayerState::DeathRocket || !TempData::ShouldDeathRocket) return false;
  // Clearing the request makes it good for one ride. The state is a reference, so the caller's own
  // state changes before this returns.
  TempData::ShouldDeathRocket = false;
  currentState = PlayerState::DeathRocket;
  return true;
}
