/*
 * Advances the rider by one movement step: the sideways lean, then height and jump velocity
 * against the probed ground, then the slide timer. The functions keep nothing themselves: what
 * lasts between steps is in RiderMotionState, while IRiderWorld answers the probes and hears of
 * landings, launches and slide ends. Jump and StartSlide only set velocity and timer, which the
 * next Step acts on.
 */
#include "player/RiderMotion.hpp"

#include <algorithm>

namespace {

// The float order of every expression here is the game's: a reordered sum
// rounds differently and the rides drift apart over a run.

bool Lean(RiderMotionState& s, const RiderStepInput& in, const RiderTuning& t) {
  if (in.deathRocket) {
    s.m_GliderTilt += (in.tiltWanted - s.m_GliderTilt) * in.tiltBlend;
    s.m_GliderTilt = std::clamp(s.m_GliderTilt, -t.lane, t.lane);
    // Smoothed twice: the glider tilt closes a fraction of its gap, then the lean follows at a
    // capped rate. The false below means leanMoved stays unset in the rocket even when the lean
    // changes.
    s.m_tilt = engine::math::MoveTowards(s.m_tilt, s.m_GliderTilt, t.leanSpeed * in.timeMultiplier * in.step);
    return false;
  }
  s.m_TargetTilt = std::clamp(s.m_TargetTilt, -t.lane, t.lane);
  // The lane change keeps pace with the ride, boosts included.
  const float r = t.leanSpeed * in.step * (in.runSpeed / t.baseSpeed);
  bool moved = false;
  // Two tests, not one: the second takes back the first one's rounding overshoot.
  if (s.m_tilt < s.m_TargetTilt) {
    // The smaller of step and gap lands on the target: with r at 0.3 and 0.1 left, it moves 0.1.
    s.m_tilt += std::min(r, s.m_TargetTilt - s.m_tilt);
    moved = true;
  }
  if (s.m_tilt > s.m_TargetTilt) {
    s.m_tilt += std::max(-r, s.m_TargetTilt - s.m_tilt);
    moved = true;
  }
  return moved;
}

void AngleBike(RiderMotionState& s, const engine::Vector3& feet, IRiderWorld& world, const RiderTuning& t) {
  s.rampDistanceToGround = 0.0f;
  const engine::Vector3 lift = engine::math::Up * (t.wheelUp * 1.5f);
  const GroundProbe front = world.Wheel(feet + engine::math::Forward * t.frontWheel + lift);
  if (front.kind != GroundKind::None) s.rampDistanceToGround += front.distance - t.wheelUp;
  const GroundProbe back = world.Wheel(feet - engine::math::Forward * t.backWheel + lift);
  if (back.kind != GroundKind::None) s.rampDistanceToGround += back.distance - t.wheelUp;
}

void CheckRampJump(RiderMotionState& s, IRiderWorld& world, const RiderTuning& t) {
  if (s.rampDistanceToGround <= t.rampClearance) {
    s.jumped = false;
  } else if (!s.jumped) {
    // The first step with both wheels clear of the ground, right off a ramp.
    s.jumped = true;
    // wasOnRamp still holds the previous step's ground here; it is refreshed only at the end.
    if (s.wasOnRamp) {
      s.m_PlayerJumpVelocity = t.rampLaunch;
      world.RampLaunched();
    }
  }
  s.wasOnRamp = s.ground.kind == GroundKind::Ramp;
}

// Vertical and Slide both ask, so Airborne can be reported twice in one step.
bool TestGround(const RiderMotionState& s, IRiderWorld& world, const RiderTuning& t) {
  const bool grounded = RiderMotion::OnGround(s, t);
  if (!grounded) world.Airborne();
  return grounded;
}

float LandingVelocity(RiderMotionState& s, IRiderWorld& world, const RiderTuning& t) {
  s.onSlide = s.ground.kind == GroundKind::Slide;
  world.SlideSurface(s.onSlide);
  return s.onSlide ? t.instaDrop : 0.0f;
}

// Returns false when the ray found no ground.
bool Vertical(RiderMotionState& s, const RiderStepInput& in, IRiderWorld& world, const RiderTuning& t) {
  const engine::Vector3 origin(in.from.x, in.from.y + t.rayHeight, in.from.z);
  s.ground = world.Ground(origin);
  if (s.ground.kind == GroundKind::None) {
    // Height and velocity stay as they were, and the wheel and ramp checks are skipped.
    s.ground = GroundProbe{};
    return false;
  }

  AngleBike(s, origin - engine::Vector3(0.0f, t.rayHeight, 0.0f), world, t);
  CheckRampJump(s, world, t);

  // The ray starts rayHeight above the feet, so zero is touching and negative is sunk in.
  const float clearance = s.ground.distance - t.rayHeight;
  const float groundY = s.ground.y;
  const float vertical = in.step * t.speedMod * in.helicopterMod;
  // The velocity test lets a fresh jump leave while the ground is still within reach.
  if ((clearance <= 0.0f || TestGround(s, world, t)) && s.m_PlayerJumpVelocity <= 0.0f) {
    s.m_PlayerJumpVelocity = LandingVelocity(s, world, t);
    s.m_PlayerJumpHeight = groundY;
    world.Landed(s);
  } else {
    // Height moves by the old velocity before gravity changes it; swapping the two alters every
    // jump arc.
    s.m_PlayerJumpHeight += s.m_PlayerJumpVelocity * vertical;
    if (clearance >= t.riseSink && s.m_PlayerJumpHeight >= groundY) {
      // The rocket hovers at its apex until its sequence lets it sink.
      const bool hovering = in.deathRocket && s.m_PlayerJumpVelocity <= 0.0f;
      if (!hovering) s.m_PlayerJumpVelocity += t.gravity * vertical;
    } else {
      // Sunk into the ground (an upward slope): stand on it.
      s.m_PlayerJumpHeight = groundY;
      // A rising velocity is kept, so a jump into a slope can still lift off next step.
      if (s.m_PlayerJumpVelocity <= 0.0f) s.m_PlayerJumpVelocity = LandingVelocity(s, world, t);
      world.Landed(s);
    }
  }
  world.JumpDrop(s, clearance);
  return true;
}

void Slide(RiderMotionState& s, const RiderStepInput& in, IRiderWorld& world, const RiderTuning& t) {
  if (s.m_PlayerSlide <= 0.0f) return;
  float decrement = 0.0f;
  if (!in.inPipe) {
    // Capped at 1, so a faster ride does not shorten the slide, though a slower one stretches it.
    decrement = std::min(in.timeMultiplier, 1.0f) * in.step * t.slideRate;
    s.m_PlayerSlide -= decrement;
  }
  if (s.m_PlayerSlide > 0.0f) return;
  const bool clipPlaying = world.SlideClipPlaying();
  if (TestGround(s, world, t) && s.m_PlayerJumpVelocity <= 0.0f && !world.Dead() && !clipPlaying) {
    s.m_PlayerSlide = 0.0f;
    world.SlideEnded();
  } else if (clipPlaying) {
    // Gives the time back so the end is tried again next step: 0.01 less 0.02 returns to 0.01.
    s.m_PlayerSlide += decrement;
  }
}

}  // namespace

namespace RiderMotion {

// Slide comes after Vertical because it reads the ground and velocity settled there.
RiderStepResult Step(RiderMotionState& s, const RiderStepInput& in, IRiderWorld& world,
                     const RiderTuning& t) {
  RiderStepResult result;
  result.leanMoved = Lean(s, in, t);
  result.placed = Vertical(s, in, world, t);
  Slide(s, in, world, t);
  return result;
}

// Uses the last probe's distance from the raised ray start, so both reaches have to include
// rayHeight.
bool OnGround(const RiderMotionState& s, const RiderTuning& t) {
  const float reach = s.ground.kind == GroundKind::Slide ? t.slideGroundReach : t.groundReach;
  return s.ground.distance <= reach;
}

void Jump(RiderMotionState& s, float jumpMod, const RiderTuning& t) {
  const float v = jumpMod * t.jumpVelocity;
  // Only ever raises the velocity, so a stronger launch under way is not cut down.
  if (s.m_PlayerJumpVelocity < v) s.m_PlayerJumpVelocity = v;
  s.m_PlayerSlide = 0.0f;
}

bool StartSlide(RiderMotionState& s, const RiderTuning& t) {
  // Refused while more than slideRestart is left; near its end a slide can be renewed.
  if (s.m_PlayerSlide > t.slideRestart) return false;
  s.m_PlayerSlide = t.slideLength;
  // Pressed onto the ground at once.
  s.m_PlayerJumpVelocity = t.slidePress;
  return true;
}

}  // namespace RiderMotion
