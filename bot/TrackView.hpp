#pragma once
#include "engine/base/Math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class BoxCollider;
}
class stCell;

// One thing on the track as the rider meets it: a world box sorted into what
// it does to a bike that runs into it, lands on it or rides over it.
struct TrackFeature {
  enum class Kind : std::uint8_t {
    Solid,       // crashes on contact: jump it or change lane
    Wire,        // a grind wire: crashes on a full hit
    Water,       // drowns a bike that touches down on it
    Spring,      // bounces the bike up
    Pipe,        // ridden through on the ground; crashes a bike in the air
    SlideStart,  // a low bar that starts a slide
    Beam,        // crashes a bike that is not sliding
    Slope,       // ground rising or falling along z (ramps)
    Deck,        // raised flat ground (platform tops)
  };

  Kind kind = Kind::Solid;
  float x0 = 0.0f, x1 = 0.0f;
  float y0 = 0.0f, y1 = 0.0f;
  float z0 = 0.0f, z1 = 0.0f;
  // A Slope's riding face, its height at z0 and at z1 (over the box's
  // ends, so it may leave the box there); a Deck's ground is y1.
  float g0 = 0.0f, g1 = 0.0f;
  // A slope the bike launches from at its top edge ("Ramp", "MegaRamp").
  bool launches = false;
  // A "Slide" surface: the bike is pressed down and cannot change lane.
  bool pressesDown = false;

  bool Covers(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  // Ground height of a Slope or Deck at depth z (z inside the box).
  float GroundAt(float z) const;
};

// Something worth riding through (or not): a coin, a water or a fire item.
struct Pickup {
  engine::Vector3 at{0.0f};
  int value = 0;  // what it does for the coin-sprint gauge and the score, roughly
};

// The gestures a tutorial tile lets through, over its stretch of track.
struct SwipeSpan {
  float z0 = 0.0f, z1 = 0.0f;
  bool left = false, right = false, jump = false;
  float jumpFrom = 0.0f;  // the jump only from this depth on
};

// A sphere in which jumps are refused.
struct NoJumpSpot {
  engine::Vector3 centre{0.0f};
  float radius = 0.0f;
};

// What lies ahead of the rider: every collider of the obstacles on the live
// cells, as features sorted by where they begin. It is what a player sees of
// the track; the autopilot plans on it and nothing else.
class TrackView {
 public:
  static constexpr float kLaneWidth = 1.5f;
  static float LaneX(int lane) { return (static_cast<float>(lane) - 1.0f) * kLaneWidth; }

  void Clear();
  void Add(const TrackFeature& feature);
  void AddNoJump(const NoJumpSpot& spot) { noJump_.push_back(spot); }
  void AddPickup(const Pickup& pickup) { pickups_.push_back(pickup); }
  void AddSwipeSpan(const SwipeSpan& span) { swipeSpans_.push_back(span); }
  // Sorts what was added; call once after the last Add.
  void Finish();

  // Values of the pickups: a water item fills the gauge, a fire item drains
  // it (worse than a coin is good).
  static constexpr int kCoinValue = 1;
  static constexpr int kWaterValue = 10;
  static constexpr int kFireValue = -8;

  // The features of the obstacles on `cells` that reach into [zFrom, zTo],
  // and the coins and items there. With `gated` (a tutorial under way),
  // also what each cell's tile lets through.
  void Capture(const std::vector<std::unique_ptr<stCell>>& cells, float zFrom, float zTo, bool gated = false);

  // What a tile of this name lets through in the tutorial, as the
  // controller's gating reads names; the jump only past `jumpFrom` of the cell.
  static SwipeSpan TutorialSwipes(const std::string& name, float jumpFrom);
  // The gestures allowed at depth z: all of them outside every span.
  bool Allows(float z, bool* left, bool* right, bool* jump) const;

  // A feature filling lane 0, 1 or 2 (left, middle, right) around zCentre:
  // the shape the level data's obstacles take, for tests and tools.
  static TrackFeature InLane(TrackFeature::Kind kind, int lane, float zCentre, float depth, float height);
  // A slope in a lane from z0 (ground g0) to z1 (ground g1).
  static TrackFeature SlopeInLane(int lane, float z0, float z1, float g0, float g1, bool launches);

  const std::vector<TrackFeature>& features() const { return features_; }
  const std::vector<NoJumpSpot>& noJumpSpots() const { return noJump_; }
  const std::vector<Pickup>& pickups() const { return pickups_; }
  const std::vector<SwipeSpan>& swipeSpans() const { return swipeSpans_; }
  // What the pickups within `halfWidth` of x and between z0 and z1 are worth,
  // counting only those a bike on the ground reaches.
  int PickupValue(float x, float halfWidth, float z0, float z1) const;

  // The highest ground under (x, z) that a downward ray from `rayStart`
  // finds: surfaces above the ray's start are not seen (it starts inside them).
  // Reads only the features whose depth span can hold z; needs Finish.
  // Inline: the rider model asks it three times per simulated step.
  float GroundAt(float x, float z, float rayStart, const TrackFeature** surface = nullptr) const {
    float ground = 0.0f;
    const TrackFeature* found = nullptr;
    if (slices_ > 0) {
      // The slice holds every feature whose span can hold z, in the view's
      // order, so ties go as a full scan's do.
      const auto b = static_cast<std::size_t>(SliceOf(z));
      for (std::uint32_t k = sliceStart_[b], last = sliceStart_[b + 1]; k < last; ++k) {
        const TrackFeature& f = features_[sliceFeatures_[k]];
        if (!f.Covers(x, z)) continue;
        const float g = f.kind == TrackFeature::Kind::Slope ? f.GroundAt(z) : f.y1;
        if (g <= rayStart && g >= ground) {
          ground = g;
          found = &f;
        }
      }
    }
    if (surface) *surface = found;
    return ground;
  }
  bool InNoJumpZone(const engine::Vector3& position) const;
  // The index of the first feature that may reach depth z once its far end
  // is pushed `slack` further: every feature before it ends short of z.
  std::size_t FirstReaching(float z, float slack = 0.0f) const;

  // Counts the view's features of a kind (diagnostics and tests).
  int Count(TrackFeature::Kind kind) const;

 private:
  // Sorts one collider into a feature; false for those that do nothing to a rider.
  bool Classify(const engine::BoxCollider& collider, TrackFeature* out) const;

  std::vector<TrackFeature> features_;
  // reach_[i]: the farthest z1 of features_[0..i]. It never falls, so the
  // first feature that can still reach a depth is found by bisection even
  // when a long feature began well before the short ones after it.
  std::vector<float> reach_;
  // The features that can hold a depth, by slices of depth: slice b lists
  // (ascending) every feature whose span meets it, in
  // sliceFeatures_[sliceStart_[b], sliceStart_[b + 1]). The ground query,
  // asked a dozen times per simulated step, reads one slice.
  int SliceOf(float z) const {
    // Monotone in z, so a feature spanning z0..z1 is listed in every slice
    // a depth inside it falls in; depths outside the view go to the end slices.
    const float t = (z - sliceZ0_) * sliceInv_;
    if (!(t > 0.0f)) return 0;
    if (t >= static_cast<float>(slices_)) return slices_ - 1;
    return static_cast<int>(t);
  }
  float sliceZ0_ = 0.0f;
  float sliceInv_ = 1.0f;
  int slices_ = 0;
  std::vector<std::uint32_t> sliceStart_;
  std::vector<std::uint32_t> sliceFeatures_;
  std::vector<std::uint32_t> sliceFill_;  // scratch for Finish
  static constexpr float kSliceDepth = 1.0f;
  static constexpr int kMaxSlices = 4096;
  std::vector<NoJumpSpot> noJump_;
  std::vector<Pickup> pickups_;
  std::vector<SwipeSpan> swipeSpans_;
  // Reused while capturing, so a capture allocates nothing once warm.
  std::vector<engine::BoxCollider*> colliders_;
};
