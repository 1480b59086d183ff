/*
 * Turns the controller's state into one input record per step, lets RiderMotion::Step work out
 * lean, height and slide, and adds the result to the rider's position. While it runs, Step asks
 * its questions and reports its events through World, which answers with downward ray casts and
 * passes landings, ramp launches and slide ends on to the controller and the animation. The motion
 * state lives in PlayerMovement itself, so it carries over from step to step, while World is built
 * anew for each one. Slides and the rocket ride are started by separate calls that change the
 * state the next step reads.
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

GroundKind KindOf(const std::string& tag) {
  if (tag == "Ramp" || tag == "MegaRamp") return GroundKind::Ramp;
  if (tag == "Slide") return GroundKind::Slide;
  return GroundKind::Plain;
}

}  // namespace

// The physics scene under the rider, and the controller's reactions.
class PlayerMovement::World final : public IRiderWorld {
 public:
  World(PlayerMovement& movement, GamePlayer& player, PlayerAnimation* anim, const engine::ClipPlayer* clips)
      : movement_(movement), player_(player), anim_(anim), clips_(clips) {}

  // Casts into the shared m_GroundRayCast, because Landed and GroundTag read the object behind the
  // latest ground probe. A miss clears it, so no earlier ground is taken for the present one.
  GroundProbe Ground(const engine::Vector3& origin) override {
    engine::RaycastHit& hit = movement_.m_GroundRayCast;
    if (!Cast(origin, hit)) {
      hit = engine::RaycastHit{};
      return {};
    }
    return {KindOf(hit.tag()), hit.distance, hit.point.y};
  }

  // Uses a hit of its own so that a wheel probe leaves m_GroundRayCast alone. The kind is Plain
  // whatever the tag; distance and height carry the answer.
  GroundProbe Wheel(const engine::Vector3& origin) override {
    engine::RaycastHit hit;
    if (!Cast(origin, hit)) return {};
    return {GroundKind::Plain, hit.distance, hit.point.y};
  }

  void Landed(RiderMotionState& /*state*/) override {
    // The landing may start a jump or a drowning; the hit is copied so that a
    // ray cast meanwhile cannot change what the reactions read.
    const engine::RaycastHit hit = movement_.m_GroundRayCast;
    player_.OnJumpLanded(hit.transform, hit);
  }

  void Airborne() override { player_.EndGroundTrail(); }
  void SlideSurface(bool onSlide) override { player_.onSlide = onSlide; }

  void RampLaunched() override {
    if (anim_) anim_->RampJump();
  }

  void JumpDrop(const RiderMotionState& state, float clearance) override {
    if (anim_) anim_->JumpDrop(state.m_PlayerJumpVelocity, Dead(), clearance);
  }

  // Without a clip player the answer is false.
  bool SlideClipPlaying() override { return clips_ && clips_->IsPlaying("slide1"); }
  bool Dead() override { return player_.currentPlayerState() == PlayerState::Dead; }

  void SlideEnded() override {
    if (anim_) anim_->CheckSlide();
  }

 private:
  bool Cast(const engine::Vector3& origin, engine::RaycastHit& hit) {
    return engine::Physics::Raycast(player_.scene(), origin, kDown, kGroundRayLength, &hit,
                                    GamePlayer::m_BreakableLayerMask);
  }

  PlayerMovement& movement_;
  GamePlayer& player_;
  PlayerAnimation* anim_;
  const engine::ClipPlayer* clips_;
};

void PlayerMovement::UpdatePlayerMovement(float step, GamePlayer& player, PlayerAnimation* playerAnim,
                                          const engine::ClipPlayer* clips) {
  const engine::Vector3 model =
      player.PlayerTransform ? player.PlayerTransform->position() : engine::Vector3(0.0f);
  RiderStepInput in;
  in.step = step;
  in.runSpeed = TempData::PlayerRunSpeed;
  in.helicopterMod = TempData::HelicopterMod;
  in.timeMultiplier = player.PlayerUpdateTimeMultiplier();
  in.deathRocket = player.currentPlayerState() == PlayerState::DeathRocket;
  in.inPipe = player.inPipe;
  // Device tilt steers only the rocket ride; otherwise both tilt fields keep their defaults. The
  // blend is clamped to 0..1, so a frame longer than a second cannot overshoot.
  if (in.deathRocket) {
    in.tiltWanted = engine::Input::acceleration().x * kTiltScale;
    in.tiltBlend = engine::math::Clamp01(engine::Time::deltaTime);
  }
  in.from = engine::Vector3(model.x, model.y, player.Position.z);

  World world(*this, player, playerAnim, clips);
  const RiderStepResult result = RiderMotion::Step(*this, in, world);
  // Once the lean has stopped moving, the lane change is over and the side check is switched off.
  if (!in.deathRocket && !result.leanMoved) player.checkSides = false;
  // Lanes lie along world x whatever the direction: the track only runs north.
  player.Position.x += m_tilt;
  if (result.placed) player.Position.y += m_PlayerJumpHeight;
}

void PlayerMovement::ResetHeight() {
  m_PlayerJumpHeight = 0.0f;
  m_PlayerJumpVelocity = 0.0f;
}

// The motion state decides first, so a refused slide does not restart the clip.
bool PlayerMovement::OnSlide(PlayerAnimation* playerAnim, bool onBelly) {
  if (!RiderMotion::StartSlide(*this)) return false;
  if (playerAnim) playerAnim->Slide(onBelly);
  return true;
}

// Takes the request flag down as it is granted, so one request gives one true. During a ride the
// flag is left standing.
bool PlayerMovement::CheckDeathRocket(PlayerState& currentState, PlayerAnimation* /*playerAnim*/) {
  if (currentState == PlayerState::DeathRocket || !TempData::ShouldDeathRocket) return false;
  TempData::ShouldDeathRocket = false;
  currentState = PlayerState::DeathRocket;
  return true;
}
