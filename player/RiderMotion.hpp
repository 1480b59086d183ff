#pragma once
#include "core/GameConstants.hpp"
#include "engine/base/Math.hpp"

#include <cstdint>

// The rider's motion across and above the track, one step at a time: the
// lane lean, the jump and the ground under the bike, ramps and slides. The
// player controller, the autopilot's prediction and the route check all step
// this one function; only the world they probe differs.
//
// Vertical speeds are in jump units: height changes by velocity × step ×
// speedMod × helicopterMod, and gravity acts with the same factors.

enum class GroundKind : std::uint8_t {
  None,  // the ray missed
  Plain,
  Ramp,   // launches the bike when both wheels leave it
  Slide,  // presses the bike down and holds it
  Spring,
  Water,
};

struct GroundProbe {
  GroundKind kind = GroundKind::None;
  float distance = 0.0f;  // from the ray's origin down to the hit
  float y = 0.0f;         // world height of the hit
};

// The one table of the rider's tuning; GameConstants stays the source of the
// values it shares with the rest of the game.
struct RiderTuning {
  float lane = 1.5f;  // lanes at -lane, 0 and +lane
  // Lean speed at the base run speed; it scales with the speed.
  float leanSpeed = 6.0f;
  float baseSpeed = GameConstants::MinSpeed;
  // Ground rays start this far above the bike's feet.
  float rayHeight = 0.55f;
  // Ground contact allows this much clearance (the ray's start included).
  float groundReach = 0.56f;
  float slideGroundReach = 0.75f;
  float instaDrop = -16.2f;
  float rampLaunch = 5.0f;
  // Summed wheel clearance above which a ramp launches the bike.
  float rampClearance = 1.0f;
  // Below this clearance a rising bike is sunk into an upward slope.
  float riseSink = -0.1f;
  float jumpVelocity = GameConstants::PlayerJumpForce;
  float gravity = GameConstants::PlayerJumpGravity;
  float speedMod = GameConstants::JumpSpeedMod;
  float springFactor = GameConstants::SpringMultiplyer;
  float springCooldown = 0.5f;
  float slideLength = 1.5f;
  float slideRate = GameConstants::SlideMultiplier;
  // A slide may restart only once the running one is nearly over.
  float slideRestart = 0.2f;
  float slidePress = -10.0f;
  // Wheel rays: ahead of and behind the feet, started above them.
  float frontWheel = 0.5f;
  float backWheel = 0.1f;
  float wheelUp = 0.4f;
  // Death rocket steering: device tilt to lean.
  float tiltScale = 7.3f * 3.0f;
  // The forward probes sit higher while the bike rises, so a jump clears what
  // it is clearing.
  float risingProbe = 0.25f;
  // A wall nearer than this to a side ray turns the bike back.
  float sideBlockDistance = 0.2f;
  float pipeProbeAhead = 0.1f;
};

inline constexpr RiderTuning kRider{};

// The names follow the player controller's fields, which other code reads.
struct RiderMotionState {
  float m_tilt = 0.0f;  // lean: lanes at -1.5, 0 and 1.5
  float m_TargetTilt = 0.0f;
  float m_GliderTilt = 0.0f;        // the rocket's steering target
  float m_PlayerJumpHeight = 0.0f;  // the bike's feet, world y
  float m_PlayerJumpVelocity = 0.0f;
  float m_PlayerSlide = 0.0f;         // slide amount left
  float rampDistanceToGround = 0.0f;  // summed wheel clearance
  bool wasOnRamp = false;
  bool jumped = false;   // both wheels clear since the last contact
  bool onSlide = false;  // last ground test found a slide surface
  GroundProbe ground;    // the last step's ground ray
};

struct RiderStepInput {
  float step = 0.0f;
  float runSpeed = GameConstants::MinSpeed;
  float helicopterMod = 1.0f;
  float timeMultiplier = 1.0f;
  bool deathRocket = false;
  bool inPipe = false;
  // Rocket steering: the device tilt already scaled, and its blend this step.
  float tiltWanted = 0.0f;
  float tiltBlend = 0.0f;
  // x, y: where the last step put the bike; z: its new depth.
  engine::Vector3 from{0.0f};
};

// Probes in, and the reactions out at the points where the ride makes them.
class IRiderWorld {
 public:
  virtual ~IRiderWorld() = default;
  // Straight down from `origin`, through everything the bike rides on.
  virtual GroundProbe Ground(const engine::Vector3& origin) = 0;
  // A wheel ray: the same probe, but nothing keeps its hit.
  virtual GroundProbe Wheel(const engine::Vector3& origin) { return Ground(origin); }
  // The bike touched down on `state.ground`; may start a jump.
  virtual void Landed(RiderMotionState& /*state*/) {}
  // A ground test found the bike off the ground.
  virtual void Airborne() {}
  // A landing tested whether the ground is a slide surface.
  virtual void SlideSurface(bool /*onSlide*/) {}
  virtual void RampLaunched() {}
  virtual void JumpDrop(const RiderMotionState& /*state*/, float /*clearance*/) {}
  // A slide lasts as long as its clip.
  virtual bool SlideClipPlaying() { return false; }
  virtual bool Dead() { return false; }
  virtual void SlideEnded() {}
};

struct RiderStepResult {
  bool leanMoved = false;  // the lean moved towards its lane (not on the rocket)
  bool placed = false;     // false: the ray missed, and the bike rides at height 0 this step
};

namespace RiderMotion {

RiderStepResult Step(RiderMotionState& s, const RiderStepInput& in, IRiderWorld& world,
                     const RiderTuning& t = kRider);

bool OnGround(const RiderMotionState& s, const RiderTuning& t = kRider);

// A jump never slows a faster rise; it ends a slide.
void Jump(RiderMotionState& s, float jumpMod, const RiderTuning& t = kRider);

// Starts a slide unless one is running with more than slideRestart left;
// answers whether it started.
bool StartSlide(RiderMotionState& s, const RiderTuning& t = kRider);

}  // namespace RiderMotion
