#pragma once
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "player/RiderMotion.hpp"

#include <string>

namespace engine {
class ClipPlayer;
}
class GamePlayer;
class PlayerAnimation;

// The player's side of the rider's motion: it feeds the controller's state
// and the physics scene to RiderMotion once per movement step and applies the
// result to the rider's position. The motion along the track is the
// controller's own.
class PlayerMovement : public RiderMotionState {
 public:
  static constexpr float kLane = kRider.lane;
  static constexpr float kLeanSpeed = kRider.leanSpeed;
  static constexpr float kBaseSpeed = kRider.baseSpeed;
  static constexpr float kRayHeight = kRider.rayHeight;
  static constexpr float kGroundRayLength = 1000.0f;
  static constexpr float kGroundReach = kRider.groundReach;
  static constexpr float kSlideGroundReach = kRider.slideGroundReach;
  static constexpr float kInstaDropVelocity = kRider.instaDrop;
  static constexpr float kRampLaunchVelocity = kRider.rampLaunch;
  static constexpr float kRampClearance = kRider.rampClearance;
  static constexpr float kSlideLength = kRider.slideLength;
  static constexpr float kSlideRestart = kRider.slideRestart;
  static constexpr float kSlidePressDown = kRider.slidePress;
  static constexpr float kTiltScale = kRider.tiltScale;
  static constexpr float kRiseSink = kRider.riseSink;

  // The ground ray's hit: landings and drownings read the object it hit.
  engine::RaycastHit m_GroundRayCast;
  // The model's pitch; relaxed towards 0, so it stays 0.
  float xRot = 0.0f;

  // `clips` is the model's clip player (may be null): a slide lasts as long
  // as its clip.
  void UpdatePlayerMovement(float step, GamePlayer& player, PlayerAnimation* playerAnim,
                            const engine::ClipPlayer* clips);

  // Starts a slide unless one is running with more than kSlideRestart left;
  // answers whether it started.
  bool OnSlide(PlayerAnimation* playerAnim, bool onBelly);
  // Arms the rocket ride if the HUD asked for one: the state becomes
  // DeathRocket and the answer is true.
  bool CheckDeathRocket(PlayerState& currentState, PlayerAnimation* playerAnim);

  // Height and velocity back to 0.
  void ResetHeight();

  bool GroundHit() const { return m_GroundRayCast.collider != nullptr; }
  const std::string& GroundTag() const { return m_GroundRayCast.tag(); }

 private:
  class World;
};
