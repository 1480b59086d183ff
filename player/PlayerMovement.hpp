#pragma once
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"
#include "engine/physics/PhysicsTypes.hpp"

#include <string>

namespace engine {
class ClipPlayer;
}
class GamePlayer;
class PlayerAnimation;

// The rider's motion across and above the track for one run: the lane lean,
// the jump and the ground under the bike, ramps and slides. The controller
// calls UpdatePlayerMovement once per movement step; the motion along the
// track is the controller's own.
//
// Vertical speeds are in jump units: height changes by velocity × step ×
// JumpSpeedMod × HelicopterMod, and gravity acts with the same factors.
class PlayerMovement {
 public:
  static constexpr float kLane = 1.5f;
  // Lean speed at the base run speed; it scales with the speed.
  static constexpr float kLeanSpeed = 6.0f;
  static constexpr float kBaseSpeed = 0.3f;
  // Ground rays start this far above the bike's feet.
  static constexpr float kRayHeight = 0.55f;
  static constexpr float kGroundRayLength = 1000.0f;
  // Ground contact allows this much clearance (the ray's start included).
  static constexpr float kGroundReach = 0.56f;
  static constexpr float kSlideGroundReach = 0.75f;
  static constexpr float kInstaDropVelocity = -16.2f;
  static constexpr float kRampLaunchVelocity = 5.0f;
  // Summed wheel clearance above which a ramp launches the bike.
  static constexpr float kRampClearance = 1.0f;
  static constexpr float kSlideLength = 1.5f;
  // A slide may restart only once the running one is nearly over.
  static constexpr float kSlideRestart = 0.2f;
  static constexpr float kSlidePressDown = -10.0f;
  // Death rocket steering: device tilt to lean.
  static constexpr float kTiltScale = 7.3f * 3.0f;
  static constexpr float kRiseSink = -0.1f;

  // Ground and wheel rays.
  engine::RaycastHit m_GroundRayCast;
  engine::RaycastHit m_RampCheckRayCast;
  engine::Vector3 playerPosAtJump{0.0f};
  float m_PlayerJumpHeight = 0.0f;
  float m_PlayerJumpVelocity = 0.0f;
  float m_PlayerSlide = 0.0f;
  float rampDistanceToGround = 0.0f;
  engine::Vector3 frontWheelHit{0.0f};
  engine::Vector3 backWheelHit{0.0f};
  float frontOffset = 0.5f;
  float backOffset = 0.1f;
  float upOffset = 0.4f;
  bool wasOnRamp = false;
  bool jumped = false;
  // Blocks ramp launches when set; nothing sets it.
  bool fromJump = false;
  // The model's pitch; relaxed towards 0, so it stays 0.
  float xRot = 0.0f;

  // Lean: lanes at -1.5, 0 and 1.5.
  float m_tilt = 0.0f;
  float m_TargetTilt = 0.0f;
  float m_GliderTilt = 0.0f;

  // `clips` is the model's clip player (may be null): a slide lasts as long
  // as its clip.
  void UpdatePlayerMovement(float step, GamePlayer& player, PlayerAnimation* playerAnim,
                            const engine::ClipPlayer* clips);

  void UpdateLean(float step, GamePlayer& player);
  // Death rocket steering by the device's tilt.
  void UpdateTilt(float step, GamePlayer& player);
  void UpdateJump(float dTime, GamePlayer& player, PlayerAnimation* playerAnim);
  void UpdateSlide(float dTime, GamePlayer& player, PlayerAnimation* playerAnim,
                   const engine::ClipPlayer* clips);

  // Starts a slide unless one is running with more than kSlideRestart left;
  // answers whether it started.
  bool OnSlide(PlayerAnimation* playerAnim, bool onBelly);
  // Arms the rocket ride if the HUD asked for one: the state becomes
  // DeathRocket and the answer is true.
  bool CheckDeathRocket(PlayerState& currentState, PlayerAnimation* playerAnim);

  // Height, velocity and the jump reference point back to 0.
  void ResetHeight();

  bool GroundHit() const { return m_GroundRayCast.collider != nullptr; }
  const std::string& GroundTag() const { return m_GroundRayCast.tag(); }

 private:
  void AngleBike(const engine::Vector3& feet, GamePlayer& player);
  void CheckRampJump(bool onRamp, PlayerAnimation* playerAnim);
  void Land(GamePlayer& player);
};
