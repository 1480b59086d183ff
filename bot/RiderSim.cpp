/*
 * Rides a simplified bike over the track view in fixed time steps, so that lines can be tried
 * without the game. Step moves the rider sideways and forward, then Vertical settles ground,
 * gravity and landing, Contacts tests what the probe meets, and SideBlocked looks for walls beside
 * a lane change; a death in one skips the rest. Jump, Lane and Bounce only alter the state, and
 * the movement follows in Step. All that changes is held in RiderState, so copies of a state can
 * be ridden independently.
 */
#include "bot/RiderSim.hpp"

#include <algorithm>
#include <cmath>

using Kind = TrackFeature::Kind;

namespace {
// The bike's probes sit this far above its feet, and higher while it rises.
constexpr float kProbe = 0.1f;
constexpr float kRisingProbe = 0.25f;
constexpr float kProbeAhead = 0.05f;
// Ground rays start this far above the feet; contact allows this much clearance.
constexpr float kRayHeight = 0.55f;
constexpr float kGroundReach = 0.01f;
constexpr float kSlideGroundReach = 0.2f;
constexpr float kInstaDrop = -16.2f;
constexpr float kSlidePress = -10.0f;
// A slide start acts again once no more than this is left of the current slide.
constexpr float kSlideRestart = 0.2f;
// Wheel rays: in front of and behind the feet, started above them.
constexpr float kFrontWheel = 0.5f;
constexpr float kBackWheel = 0.1f;
constexpr float kWheelRayStart = 0.6f;
constexpr float kWheelUp = 0.4f;
constexpr float kLaunchClearance = 1.0f;
// Side rays: two origins along the bike; a wall nearer than this turns it back.
constexpr float kSideFront = 0.85f;
constexpr float kSideBack = -0.1f;
constexpr float kSideReach = 0.2f;
constexpr float kPipeExit = 0.1f;
constexpr float kLane = 1.5f;
}  // namespace

int RiderState::lane() const {
  // Uses the target, so a rider in mid-change already counts as in the new lane: -1.5, 0 and 1.5
  // give 0, 1 and 2.
  return std::clamp(static_cast<int>(std::lround(targetX / kLane)) + 1, 0, 2);
}

bool RiderState::settled() const {
  return grounded && std::abs(x - targetX) < 1e-3f && slide <= 0.0f && !inPipe && !onSlide &&
         velocity <= 0.0f;
}

bool RiderSim::CanJump(const RiderState& s) const {
  if (s.dead || s.inPipe || s.onSlide || !s.grounded) return false;
  return !view_.InNoJumpZone({s.x, s.height, s.z});
}

bool RiderSim::Jump(RiderState& s) const {
  if (!CanJump(s)) return false;
  // A stronger upward speed, such as a spring's, is kept. Clearing grounded below stops a second
  // jump before landing.
  s.velocity = std::max(s.velocity, kJumpVelocity);
  s.slide = 0.0f;
  s.grounded = false;
  return true;
}

bool RiderSim::CanChangeLane(const RiderState& s, int direction) const {
  if (s.dead || s.inPipe || s.onSlide) return false;
  // Counted from the target, so a second swipe during a lane change adds to the first. From 1.5,
  // another step right would be 3.0 and is refused; the small tolerance absorbs rounding.
  const float target = s.targetX + static_cast<float>(direction) * kLane;
  return target >= -kLane - 1e-3f && target <= kLane + 1e-3f;
}

bool RiderSim::Lane(RiderState& s, int direction) const {
  if (!CanChangeLane(s, direction)) return false;
  s.targetX += static_cast<float>(direction) * kLane;
  return true;
}

void RiderSim::Bounce(RiderState& s) const {
  // The cooldown keeps one spring from firing again on each step the rider spends inside it, or
  // twice in a step through both landing and contact.
  if (s.springCooldown > 0.0f) return;
  s.velocity = std::max(s.velocity, kJumpVelocity * kSpringFactor);
  s.springCooldown = kSpringCooldown;
  s.slide = 0.0f;
  s.grounded = false;
}

void RiderSim::Step(RiderState& s) const {
  if (s.dead) return;
  const float dt = kStep;
  const float zFrom = s.z;
  const float r = s.leanRate * dt;
  if (s.x < s.targetX) {
    // Capped at the distance left, so the rider stops exactly on the target instead of swinging
    // around it.
    s.x += std::min(r, s.targetX - s.x);
  } else if (s.x > s.targetX) {
    s.x -= std::min(r, s.x - s.targetX);
  }
  s.z += s.speed * dt;
  Vertical(s);
  if (s.dead) return;
  Contacts(s, zFrom);
  if (s.dead) return;
  if (std::abs(s.x - s.targetX) > 1e-4f && SideBlocked(s)) {
    // The game turns the bike back and stumbles it; a plan that needs that is no plan.
    s.dead = true;
    return;
  }
  // The slide does not run down inside a pipe.
  if (s.slide > 0.0f && !s.inPipe) {
    s.slide -= kSlideRate * dt;
    if (s.slide <= 0.0f) s.slide = 0.0f;
  }
  if (s.inPipe && s.z + kPipeExit > s.pipeEnd) s.inPipe = false;
  if (s.springCooldown > 0.0f) s.springCooldown -= dt;
}

void RiderSim::Vertical(RiderState& s) const {
  const float dt = kStep;
  const TrackFeature* surface = nullptr;
  const float ground = view_.GroundAt(s.x, s.z, s.height + kRayHeight, &surface);
  const float front = view_.GroundAt(s.x, s.z + kFrontWheel, s.height + kWheelRayStart);
  const float back = view_.GroundAt(s.x, s.z - kBackWheel, s.height + kWheelRayStart);
  // Each wheel adds its clearance plus 0.2, so level ground gives 0.4 in all, and the limit of 1.0
  // is passed once both wheels are more than 0.3 up.
  const float wheels = (s.height + kWheelRayStart - front - kWheelUp) +
                       (s.height + kWheelRayStart - back - kWheelUp);
  const bool onRamp = surface && surface->kind == Kind::Slope && surface->launches;
  if (wheels <= kLaunchClearance) {
    s.jumped = false;
  } else if (!s.jumped) {
    s.jumped = true;
    // wasOnRamp still holds the previous step's value here, so the launch comes as the wheels
    // leave a ramp; it is updated only afterwards. Leaving a plain ledge sets jumped without a
    // launch.
    if (s.wasOnRamp) s.velocity = kRampLaunch;
  }
  s.wasOnRamp = onRamp;

  const bool slideSurface = surface && surface->pressesDown;
  const float clearance = s.height - ground;
  const bool contact = clearance <= (slideSurface ? kSlideGroundReach : kGroundReach);
  // Callers set the velocity before calling this, because a spring's Bounce raises it and clears
  // grounded again; setting it afterwards would cancel the bounce.
  auto land = [&] {
    s.height = ground;
    s.grounded = true;
    s.onSlide = slideSurface;
    if (!surface) return;
    if (surface->kind == Kind::Spring) Bounce(s);
    if (surface->kind == Kind::Water) s.dead = true;
  };
  // A rising rider is left alone, or a jump would be undone on its first step while the feet are
  // still within reach of the ground.
  if ((clearance <= 0.0f || contact) && s.velocity <= 0.0f) {
    s.velocity = slideSurface ? kInstaDrop : 0.0f;
    land();
    return;
  }
  s.height += s.velocity * dt * kSpeedMod;
  // The clearance dates from before the move and the height from after it, so a fall that passes
  // through the ground within one step goes to the other branch and is set on the surface.
  if (clearance >= -0.1f && s.height >= ground) {
    s.velocity -= kGravity * dt * kSpeedMod;
    s.grounded = s.height - ground <= kGroundReach && s.velocity <= 0.0f;
  } else {
    if (s.velocity <= 0.0f) s.velocity = slideSurface ? kInstaDrop : 0.0f;
    land();
  }
}

bool RiderSim::Hits(const TrackFeature& f, const RiderState& s, float zFrom, float probeY) const {
  // The test sweeps the whole step along z: from 9.8 to 10.2 the probe covers 9.85 to 10.25 and
  // meets a box at 10.0 to 10.1 that neither end lies in. Sideways and in height only one position
  // is tested.
  const float front = s.z + kProbeAhead;
  return front >= f.z0 - margins_.z && zFrom + kProbeAhead <= f.z1 + margins_.z &&
         s.x >= f.x0 - margins_.x && s.x <= f.x1 + margins_.x && probeY >= f.y0 - margins_.y &&
         probeY <= f.y1 + margins_.y;
}

void RiderSim::Contacts(RiderState& s, float zFrom) const {
  // The probe sits 0.1 above the feet, or 0.35 while rising.
  const float probeY = s.height + kProbe + (s.velocity > 0.0f ? kRisingProbe : 0.0f);
  const float front = s.z + kProbeAhead;
  for (const TrackFeature& f : view_.features()) {
    // Stopping here relies on the view listing its features in order of z0.
    if (f.z0 - margins_.z > front) break;
    switch (f.kind) {
      case Kind::Solid:
      case Kind::Wire:
        // The previous step's probe height is tried as well, since the height can change within
        // the step; a negative value means there is none yet.
        if (Hits(f, s, zFrom, probeY) || (s.lastProbe >= 0.0f && Hits(f, s, zFrom, s.lastProbe))) {
          s.dead = true;
        }
        break;
      case Kind::Beam:
        if (s.slide <= 0.0f && Hits(f, s, zFrom, probeY)) s.dead = true;
        break;
      case Kind::Water:
        // Touching down anywhere near the water counts as in it.
        if (s.grounded && s.z >= f.z0 - margins_.z && s.z <= f.z1 + margins_.z &&
            s.x >= f.x0 - margins_.x && s.x <= f.x1 + margins_.x && s.height <= f.y1 + 0.05f) {
          s.dead = true;
        }
        break;
      case Kind::Pipe: {
        const bool entering = front >= f.z0 && zFrom + kProbeAhead <= f.z1 && s.x >= f.x0 &&
                              s.x <= f.x1 && probeY >= f.y0 && probeY <= f.y1;
        if (s.inPipe) break;
        // Entry needs the bare opening and a grounded rider, while a rider in the air dies on
        // touching the box with its margins.
        if (entering && s.grounded) {
          s.inPipe = true;
          s.pipeEnd = f.z1;
        } else if (!s.grounded && Hits(f, s, zFrom, probeY)) {
          s.dead = true;
        }
        break;
      }
      case Kind::Spring:
        if (s.slide <= 0.0f && front >= f.z0 && zFrom + kProbeAhead <= f.z1 && s.x >= f.x0 &&
            s.x <= f.x1 && probeY >= f.y0 && probeY <= f.y1) {
          Bounce(s);
        }
        break;
      case Kind::SlideStart:
        if (front >= f.z0 && zFrom + kProbeAhead <= f.z1 && s.x >= f.x0 && s.x <= f.x1 &&
            probeY >= f.y0 && probeY <= f.y1 && s.slide <= kSlideRestart) {
          s.slide = kSlideLength;
          s.velocity = kSlidePress;
        }
        break;
      case Kind::Slope:
      case Kind::Deck:
        break;
    }
    if (s.dead) return;
  }
  s.lastProbe = probeY;
}

bool RiderSim::SideBlocked(const RiderState& s) const {
  const float dir = s.targetX > s.x ? 1.0f : -1.0f;
  const float y = s.height + kProbe;
  const float origins[2] = {s.z + kSideFront, s.z + kSideBack};
  for (const TrackFeature& f : view_.features()) {
    // origins[0] is the forward ray, so features sorted beyond it cannot reach the rear one
    // either.
    if (f.z0 - margins_.z > origins[0]) break;
    if (y < f.y0 || y > f.y1 + margins_.y) continue;
    bool alongside = false;
    for (float oz : origins) alongside |= oz >= f.z0 - margins_.z && oz <= f.z1 + margins_.z;
    if (!alongside) continue;
    // A ray that starts inside a box does not see it.
    if (s.x > f.x0 && s.x < f.x1) continue;
    const float gap = dir > 0.0f ? f.x0 - margins_.x - s.x : s.x - (f.x1 + margins_.x);
    // A gap above minus the margin means the rider is still short of the real face. Leaning right
    // from x 0 with a margin of 0.1, a wall at 0.25 leaves 0.15 and blocks, while one at 0.5
    // leaves 0.4 and does not.
    if (gap > -margins_.x && gap < kSideReach) return true;
  }
  return false;
}
