/*
 * Moves a predicted bike forward one fixed step at a time: it advances the depth, runs the shared
 * motion step over the view's ground, then tests the bike against nearby track features and, while
 * it leans across, against what lies beside it. Everything that changes is in the RiderState
 * passed in, so one simulator can step many candidate states over the same view. Death is a flag
 * in that state; once set, steps and swipes leave the state alone. Deadly boxes are widened by the
 * margins, while springs, slide bars and pipe mouths must be met exactly.
 */
#include "bot/RiderSim.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using Kind = TrackFeature::Kind;

namespace {
// The bike's forward probe, and the side rays' two origins along it.
constexpr float kProbe = GamePlayer::PLAYER_RAY_OFFSET.y;
constexpr float kProbeAhead = GamePlayer::PLAYER_RAY_OFFSET.z;
constexpr float kSideFront = GamePlayer::PLAYER_RAY_OFFSET_SIDE.z;
constexpr float kSideBack = GamePlayer::PLAYER_RAY_OFFSET_SIDE2.z;
constexpr float kLane = kRider.lane;

// A feature that presses down counts as a slide whatever its kind, so that test precedes the
// switch. A slope that does not launch is plain ground.
GroundKind KindOf(const TrackFeature* f) {
  if (!f) return GroundKind::Plain;
  if (f->pressesDown) return GroundKind::Slide;
  switch (f->kind) {
    case Kind::Slope:
      return f->launches ? GroundKind::Ramp : GroundKind::Plain;
    case Kind::Spring:
      return GroundKind::Spring;
    case Kind::Water:
      return GroundKind::Water;
    default:
      return GroundKind::Plain;
  }
}
}  // namespace

// The view's ground under the bike, and what touching down there does.
class RiderSim::SimWorld final : public IRiderWorld {
 public:
  SimWorld(const RiderSim& sim, RiderState& s) : sim_(sim), s_(s) {}

  GroundProbe Ground(const engine::Vector3& o) override {
    const TrackFeature* f = nullptr;
    const float g = sim_.view_.GroundAt(o.x, o.z, o.y, &f);
    // The kind and the distance travel back in one register. Built field by
    // field, they were two stores read back as one word, which stalls the
    // store buffer on every call (a fifth of the autopilot's step).
    static_assert(offsetof(GroundProbe, distance) == 4 && sizeof(GroundKind) == 1 &&
                  std::endian::native == std::endian::little);
    const float distance = o.y - g;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &distance, sizeof(bits));
    // The kind fills the lowest byte and the distance's bits the upper four, which on a
    // little-endian machine are offsets 0 and 4 of the probe.
    const std::uint64_t low = static_cast<std::uint64_t>(KindOf(f)) | static_cast<std::uint64_t>(bits) << 32;
    GroundProbe probe;
    std::memcpy(static_cast<void*>(&probe), &low, sizeof(low));
    probe.y = g;
    return probe;
  }

  // The death set here reaches the motion step through Dead().
  void Landed(RiderMotionState& /*state*/) override {
    if (s_.ground.kind == GroundKind::Spring) sim_.Bounce(s_);
    if (s_.ground.kind == GroundKind::Water) s_.dead = true;
  }

  bool Dead() override { return s_.dead; }

 private:
  const RiderSim& sim_;
  RiderState& s_;
};

// Reads the lane being steered for, not the present lean, so a bike halfway across already counts
// as in its new lane. A target of -kLane rounds to -1 and gives lane 0; a target of 0 gives lane
// 1.
int RiderState::lane() const {
  return std::clamp(static_cast<int>(std::lround(m_TargetTilt / kLane)) + 1, 0, 2);
}

bool RiderState::settled() const {
  return grounded() && std::abs(m_tilt - m_TargetTilt) < 1e-3f && m_PlayerSlide <= 0.0f && !inPipe &&
         !onSlide && m_PlayerJumpVelocity <= 0.0f;
}

bool RiderSim::CanJump(const RiderState& s) const {
  if (s.dead || s.inPipe || s.onSlide || !s.grounded()) return false;
  return !view_.InNoJumpZone({s.m_tilt, s.m_PlayerJumpHeight, s.z});
}

bool RiderSim::Jump(RiderState& s) const {
  if (!CanJump(s)) return false;
  RiderMotion::Jump(s, 1.0f);
  return true;
}

// Being airborne does not refuse a lane change, unlike a jump. The small tolerance keeps rounding
// in the summed target from refusing an outer lane; from the right lane, another step right would
// be 2 * kLane and is refused.
bool RiderSim::CanChangeLane(const RiderState& s, int direction) const {
  if (s.dead || s.inPipe || s.onSlide) return false;
  const float target = s.m_TargetTilt + static_cast<float>(direction) * kLane;
  return target >= -kLane - 1e-3f && target <= kLane + 1e-3f;
}

bool RiderSim::Lane(RiderState& s, int direction) const {
  if (!CanChangeLane(s, direction)) return false;
  s.m_TargetTilt += static_cast<float>(direction) * kLane;
  return true;
}

// Landing on a spring and touching its box can both ask for a bounce; the cooldown lets only the
// first one through.
void RiderSim::Bounce(RiderState& s) const {
  if (s.springCooldown > 0.0f) return;
  RiderMotion::Jump(s, kRider.springFactor);
  s.springCooldown = kRider.springCooldown;
}

void RiderSim::Step(RiderState& s) const {
  if (s.dead) return;
  // The depth before the move is kept so that contacts can test the whole stretch covered, not
  // just its end.
  const float zFrom = s.z;
  const float xFrom = s.m_tilt;
  s.z += s.speed * kStep;
  RiderStepInput in;
  in.step = kStep;
  in.runSpeed = s.runSpeed;
  in.inPipe = s.inPipe;
  in.from = engine::Vector3(xFrom, s.m_PlayerJumpHeight, s.z);
  SimWorld world(*this, s);
  RiderMotion::Step(s, in, world);
  if (s.dead) return;
  Contacts(s, zFrom);
  if (s.dead) return;
  // Only a bike still leaning towards its target can be blocked from the side.
  if (std::abs(s.m_tilt - s.m_TargetTilt) > 1e-4f && SideBlocked(s)) {
    // The game turns the bike back and stumbles it; a plan that needs that is no plan.
    s.dead = true;
    return;
  }
  if (s.inPipe && s.z + kRider.pipeProbeAhead > s.pipeEnd) s.inPipe = false;
  if (s.springCooldown > 0.0f) s.springCooldown -= kStep;
}

// Tests the stretch the probe swept in this step, so a thin box cannot be skipped between two
// steps. With a depth margin of 0.35, a face at 10 is met once the probe reaches 9.65.
bool RiderSim::Hits(const TrackFeature& f, const RiderState& s, float zFrom, float probeY) const {
  const float front = s.z + kProbeAhead;
  return front >= f.z0 - margins_.z && zFrom + kProbeAhead <= f.z1 + margins_.z &&
         s.m_tilt >= f.x0 - margins_.x && s.m_tilt <= f.x1 + margins_.x && probeY >= f.y0 - margins_.y &&
         probeY <= f.y1 + margins_.y;
}

void RiderSim::Contacts(RiderState& s, float zFrom) const {
  const float probeY =
      s.m_PlayerJumpHeight + kProbe + (s.m_PlayerJumpVelocity > 0.0f ? kRider.risingProbe : 0.0f);
  const float front = s.z + kProbeAhead;
  // Every contact below needs the feature's far end (widened at most by the
  // margin) at or past one of these depths; those ending before both do nothing.
  const std::vector<TrackFeature>& features = view_.features();
  const float nearest = std::min(zFrom + kProbeAhead, s.z);
  for (std::size_t i = view_.FirstReaching(nearest, std::abs(margins_.z)); i < features.size(); ++i) {
    const TrackFeature& f = features[i];
    // Stopping here relies on the features being in order of their near end.
    if (f.z0 - margins_.z > front) break;
    switch (f.kind) {
      case Kind::Solid:
      case Kind::Wire:
        if (Hits(f, s, zFrom, probeY) || (s.lastProbe >= 0.0f && Hits(f, s, zFrom, s.lastProbe))) {
          s.dead = true;
        }
        break;
      case Kind::Beam:
        if (s.m_PlayerSlide <= 0.0f && Hits(f, s, zFrom, probeY)) s.dead = true;
        break;
      case Kind::Water:
        // Touching down anywhere near the water counts as in it.
        if (s.grounded() && s.z >= f.z0 - margins_.z && s.z <= f.z1 + margins_.z &&
            s.m_tilt >= f.x0 - margins_.x && s.m_tilt <= f.x1 + margins_.x &&
            s.m_PlayerJumpHeight <= f.y1 + 0.05f) {
          s.dead = true;
        }
        break;
      case Kind::Pipe: {
        // The mouth is tested without margins: a widened one would let a plan count on a pipe the
        // bike might miss. An airborne bike that meets the widened box dies instead.
        const bool entering = front >= f.z0 && zFrom + kProbeAhead <= f.z1 && s.m_tilt >= f.x0 &&
                              s.m_tilt <= f.x1 && probeY >= f.y0 && probeY <= f.y1;
        if (s.inPipe) break;
        if (entering && s.grounded()) {
          s.inPipe = true;
          s.pipeEnd = f.z1;
        } else if (!s.grounded() && Hits(f, s, zFrom, probeY)) {
          s.dead = true;
        }
        break;
      }
      case Kind::Spring:
        if (s.m_PlayerSlide <= 0.0f && front >= f.z0 && zFrom + kProbeAhead <= f.z1 && s.m_tilt >= f.x0 &&
            s.m_tilt <= f.x1 && probeY >= f.y0 && probeY <= f.y1) {
          Bounce(s);
        }
        break;
      case Kind::SlideStart: {
        // As for a solid, the bar is met from this probe or from the last one.
        auto meets = [&](float y) {
          return front >= f.z0 && zFrom + kProbeAhead <= f.z1 && s.m_tilt >= f.x0 && s.m_tilt <= f.x1 &&
                 y >= f.y0 && y <= f.y1;
        };
        if (meets(probeY) || (s.lastProbe >= 0.0f && meets(s.lastProbe))) RiderMotion::StartSlide(s);
        break;
      }
      case Kind::Slope:
      case Kind::Deck:
        break;
    }
    if (s.dead) return;
  }
  // Stored after the loop, so every feature above was compared with the previous step's height.
  s.lastProbe = probeY;
}

// Looks from two points along the bike towards the lane it is heading for. Features of every kind
// count, provided the ray's height falls within them.
bool RiderSim::SideBlocked(const RiderState& s) const {
  const float dir = s.m_TargetTilt > s.m_tilt ? 1.0f : -1.0f;
  const float y = s.m_PlayerJumpHeight + kProbe;
  const float origins[2] = {s.z + kSideFront, s.z + kSideBack};
  const std::vector<TrackFeature>& features = view_.features();
  const float nearest = std::min(origins[0], origins[1]);
  for (std::size_t i = view_.FirstReaching(nearest, std::abs(margins_.z)); i < features.size(); ++i) {
    const TrackFeature& f = features[i];
    // The front origin serves as the far limit, so it must not lie behind the back one.
    if (f.z0 - margins_.z > origins[0]) break;
    if (y < f.y0 || y > f.y1 + margins_.y) continue;
    bool alongside = false;
    for (float oz : origins) alongside |= oz >= f.z0 - margins_.z && oz <= f.z1 + margins_.z;
    if (!alongside) continue;
    // A ray that starts inside a box does not see it.
    if (s.m_tilt > f.x0 && s.m_tilt < f.x1) continue;
    // The gap runs to the widened near face: leaning right from 0.5 towards a face at 1.0 with
    // margin 0.1, it is 0.4. At 0.95 it is -0.05, which still blocks because the real face is
    // ahead; at or below minus the margin, the face has been reached or passed.
    const float gap = dir > 0.0f ? f.x0 - margins_.x - s.m_tilt : s.m_tilt - (f.x1 + margins_.x);
    if (gap > -margins_.x && gap < kRider.sideBlockDistance) return true;
  }
  return false;
}
