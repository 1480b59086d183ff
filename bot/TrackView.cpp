/*
 * Turns the colliders, coins, items and no-jump spheres of the live cells into a flat,
 * depth-sorted picture of the track that can be queried by position. Capture clears the view,
 * sorts each box through Classify, gathers pickups and, in a gated run, gesture spans, then calls
 * Finish. Finish sorts everything and builds two indexes over the features: the running far end
 * behind FirstReaching and the depth slices behind GroundAt. Views built by hand with Add and
 * AddPickup need the same closing Finish before those queries can be relied on.
 */
#include "bot/TrackView.hpp"

#include "core/GameConstants.hpp"
#include "track/KitTile.hpp"

#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Transform.hpp"
#include "player/GamePlayer.hpp"
#include "player/NoJumpZone.hpp"
#include "track/stCell.hpp"
#include "world/Coin.hpp"
#include "world/GoodBadObject.hpp"
#include "world/KitManagedObject.hpp"
#include "world/TrkObstacle.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

using Kind = TrackFeature::Kind;

namespace {
// A jump tile lets the jump through past this share of the cell.
constexpr float kTutorialJumpFrom = 0.35f;
}  // namespace

// Interpolates the riding face between its two end heights, then holds the result inside the box.
// With z 10 to 14, g 0 to 2 and a box 0 to 2 high, z = 11 gives t = 0.25 and a height of 0.5. A
// box with almost no depth would divide by nearly zero, so it answers with its higher end instead.
float TrackFeature::GroundAt(float z) const {
  if (kind == Kind::Deck) return y1;
  if (z1 - z0 < 1e-4f) return std::clamp(std::max(g0, g1), y0, y1);
  const float t = std::clamp((z - z0) / (z1 - z0), 0.0f, 1.0f);
  // The face's ends are kept unclamped: the box is wider than the face, and
  // clamping them would tilt the slope.
  return std::clamp(g0 + (g1 - g0) * t, y0, y1);
}

// Dropping slices_ to 0 makes GroundAt report flat ground at 0 until the next Finish. The vectors
// keep their storage for the next capture.
void TrackView::Clear() {
  features_.clear();
  reach_.clear();
  slices_ = 0;
  sliceStart_.clear();
  sliceFeatures_.clear();
  noJump_.clear();
  pickups_.clear();
  swipeSpans_.clear();
}

namespace {
// Raises capacity only, to twice the need, so the resize that follows does not reallocate and
// slightly larger captures later fit as well.
void Roomy(std::vector<std::uint32_t>& v, std::size_t size) {
  if (size > v.capacity()) v.reserve(size * 2);
}
bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

// A name that matches nothing leaves all three gestures refused, which differs from having no span
// at all, where Allows permits everything. The caller fills in z0 and z1.
SwipeSpan TrackView::TutorialSwipes(const std::string& name, float jumpFrom) {
  SwipeSpan span;
  span.jumpFrom = jumpFrom;
  if (!StartsWith(name, "Tut")) return span;
  if (EndsWith(name, "Swipe Left") || EndsWith(name, "Swipe Left 2")) {
    span.left = true;
  } else if (EndsWith(name, "Swipe Right")) {
    span.right = true;
  } else if (EndsWith(name, "Jumping") || EndsWith(name, "Jumping 2")) {
    span.jump = true;
  } else if (StartsWith(name, "Tutorial FreeMove") || StartsWith(name, "Tut FreeMove")) {
    span.left = span.right = span.jump = true;
    // Far below any track depth, so the jump is open over the whole tile.
    span.jumpFrom = -1e9f;
  }
  return span;
}

// Spans are half open, so a depth on the border of two cells belongs to the farther one; if spans
// overlap, the first added wins. Returns whether a span held z, and the three outputs are written
// either way.
bool TrackView::Allows(float z, bool* left, bool* right, bool* jump) const {
  for (const SwipeSpan& span : swipeSpans_) {
    if (z < span.z0 || z >= span.z1) continue;
    *left = span.left;
    *right = span.right;
    *jump = span.jump && z >= span.jumpFrom;
    return true;
  }
  *left = *right = *jump = true;
  return false;
}

void TrackView::Add(const TrackFeature& feature) { features_.push_back(feature); }

void TrackView::Finish() {
  // By depth, and ties by everything else: std::sort leaves ties in an order
  // of its own, which differs between standard libraries, and GroundAt's
  // surface is the last of equals.
  auto key = [](const TrackFeature& f) {
    return std::tie(f.z0, f.z1, f.x0, f.x1, f.y0, f.y1, f.g0, f.g1, f.kind, f.launches, f.pressesDown);
  };
  std::sort(features_.begin(), features_.end(),
            [&key](const TrackFeature& a, const TrackFeature& b) { return key(a) < key(b); });
  // Depth has to lead the key, because PickupValue stops at the first pickup beyond its range.
  std::sort(pickups_.begin(), pickups_.end(), [](const Pickup& a, const Pickup& b) {
    return std::tie(a.at.z, a.at.x, a.at.y, a.value) < std::tie(b.at.z, b.at.x, b.at.y, b.value);
  });
  // Far ends of 30, 12 and 15 give a reach of 30, 30, 30: the long first feature keeps the later
  // entries from falling, which the bisection in FirstReaching depends on.
  reach_.resize(features_.size());
  float reach = -std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < features_.size(); ++i) {
    reach = std::max(reach, features_[i].z1);
    reach_[i] = reach;
  }

  slices_ = 0;
  sliceStart_.clear();
  sliceFeatures_.clear();
  if (features_.empty()) return;
  const float lo = features_.front().z0;
  const float length = reach_.back() - lo;
  // With an endless extent no slices can be cut. slices_ stays 0 and GroundAt finds no surface,
  // while reach_ is already usable.
  if (!std::isfinite(lo) || !std::isfinite(length)) return;
  // A length of 40.3 gives 41 slices and a length of 0 gives one. Past the cap the slices grow
  // deeper than kSliceDepth rather than more numerous.
  slices_ = std::clamp(static_cast<int>(std::ceil(length / kSliceDepth)), 1, kMaxSlices);
  sliceZ0_ = lo;
  // Slices per unit of depth. SliceOf reads this, sliceZ0_ and slices_, so all three must be set
  // before the counting below.
  sliceInv_ = length > 0.0f ? static_cast<float>(slices_) / length : 1.0f;
  // The slice tables are bounded: taken whole, once.
  sliceStart_.reserve(kMaxSlices + 1);
  sliceFill_.reserve(kMaxSlices);
  // Counts go one place to the right so that the running sum turns them into start offsets: slices
  // holding 2, 0 and 3 features store 0, 2, 0, 3 and become 0, 2, 2, 5. The last entry is the
  // total.
  sliceStart_.assign(static_cast<std::size_t>(slices_) + 1, 0u);
  for (const TrackFeature& f : features_) {
    for (int b = SliceOf(f.z0), last = SliceOf(f.z1); b <= last; ++b)
      ++sliceStart_[static_cast<std::size_t>(b) + 1];
  }
  for (std::size_t b = 0; b < static_cast<std::size_t>(slices_); ++b) sliceStart_[b + 1] += sliceStart_[b];
  // Room to spare when it grows: a capture comes every few frames, and many
  // are a little fuller than the one before.
  Roomy(sliceFeatures_, sliceStart_.back());
  sliceFeatures_.resize(sliceStart_.back());
  // Filled in feature order, so each slice lists its features ascending.
  std::vector<std::uint32_t>& fill = sliceFill_;
  // One write cursor per slice, starting at the slice's offset; the total at the end is left out.
  // Working on a copy keeps sliceStart_ intact for queries. The loop must visit the same slices as
  // the counting loop, or entries would spill into a neighbour.
  fill.assign(sliceStart_.begin(), sliceStart_.end() - 1);
  for (std::size_t i = 0; i < features_.size(); ++i) {
    for (int b = SliceOf(features_[i].z0), last = SliceOf(features_[i].z1); b <= last; ++b) {
      sliceFeatures_[fill[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(i);
    }
  }
}

// Both depth bounds are inclusive, and the sum can be negative: a coin and a fire item together
// give 1 - 8 = -7.
int TrackView::PickupValue(float x, float halfWidth, float z0, float z1) const {
  // A coin is taken within 1 of the bike, an item within 1 above the ground.
  constexpr float kReachUp = 1.2f;
  int value = 0;
  for (const Pickup& p : pickups_) {
    if (p.at.z < z0) continue;
    if (p.at.z > z1) break;
    if (std::abs(p.at.x - x) <= halfWidth && p.at.y <= kReachUp) value += p.value;
  }
  return value;
}

TrackFeature TrackView::InLane(Kind kind, int lane, float zCentre, float depth, float height) {
  TrackFeature f;
  f.kind = kind;
  const float x = LaneX(lane);
  f.x0 = x - 0.65f;
  f.x1 = x + 0.65f;
  f.y0 = 0.0f;
  f.y1 = height;
  f.z0 = zCentre - depth * 0.5f;
  f.z1 = zCentre + depth * 0.5f;
  f.g0 = f.g1 = height;
  return f;
}

TrackFeature TrackView::SlopeInLane(int lane, float z0, float z1, float g0, float g1, bool launches) {
  // The box takes the higher end as its top, so GroundAt's clamp cuts off neither end; the flat
  // face InLane sets is then replaced.
  TrackFeature f = InLane(Kind::Slope, lane, (z0 + z1) * 0.5f, z1 - z0, std::max(g0, g1));
  f.g0 = g0;
  f.g1 = g1;
  f.launches = launches;
  return f;
}

// Bisects on the far ends. With a reach of 12, 30 and z = 13, no slack gives index 1, while a
// slack of 2 gives index 0 because 12 + 2 reaches 13. If none reaches, the result is
// reach_.size().
std::size_t TrackView::FirstReaching(float z, float slack) const {
  // Features added since the last Finish are not in reach_; they are read.
  return static_cast<std::size_t>(
      std::lower_bound(reach_.begin(), reach_.end(), z,
                       [slack](float r, float depth) { return r + slack < depth; }) -
      reach_.begin());
}

bool TrackView::InNoJumpZone(const engine::Vector3& position) const {
  for (const NoJumpSpot& spot : noJump_) {
    const engine::Vector3 d = position - spot.centre;
    // Compares squares to avoid a root. The test is strict, so a point exactly on the sphere is
    // outside.
    if (glm::dot(d, d) < spot.radius * spot.radius) return true;
  }
  return false;
}

int TrackView::Count(Kind kind) const {
  return static_cast<int>(std::count_if(features_.begin(), features_.end(),
                                        [kind](const TrackFeature& f) { return f.kind == kind; }));
}

// Tests run in priority order: triggers and disabled boxes drop out first, then the spring and
// grind tags win over whatever layer the object is on. `out` is written only on success. A turned
// box is stored as the axis-aligned bounds around it.
bool TrackView::Classify(const engine::BoxCollider& collider, TrackFeature* out) const {
  if (collider.isTrigger() || !collider.enabled()) return false;
  const engine::SceneObject& object = collider.sceneObject();
  const engine::Transform* parent = object.transform().parent();
  const std::string* parentTag = parent ? &parent->sceneObject().tag() : nullptr;
  const int layer = object.layer();
  const std::string& tag = object.tag();

  const engine::OrientedBox box = collider.worldBox();
  const engine::Bounds bounds = box.bounds();
  const engine::Vector3 lo = bounds.min(), hi = bounds.max();
  TrackFeature f;
  f.x0 = lo.x;
  f.x1 = hi.x;
  f.y0 = lo.y;
  f.y1 = hi.y;
  f.z0 = lo.z;
  f.z1 = hi.z;
  f.g0 = f.g1 = hi.y;

  // Has to come before the layer tests, since such an object on layer 0 would otherwise become a
  // Solid.
  if (tag == "HarmlessObstacle") return false;
  if (tag == "Spring" || layer == GamePlayer::SPRING_LAYER) {
    f.kind = Kind::Spring;
  } else if (tag == "Grind" || layer == GamePlayer::GRIND_LAYER) {
    f.kind = Kind::Wire;
  } else if (layer == GamePlayer::WALKABLE_LAYER) {
    f.kind = tag == "Water" ? Kind::Water : Kind::Deck;
  } else if (layer == GamePlayer::SLIDABLE_LAYER) {
    f.kind = Kind::Beam;
  } else if (layer == GamePlayer::RAMP_LAYER) {
    f.kind = Kind::Slope;
    f.launches = tag == "Ramp" || tag == "MegaRamp";
    f.pressesDown = tag == "Slide";
    // The riding surface is the box face that looks most nearly up.
    int up = 0;
    for (int i = 1; i < 3; ++i) {
      if (std::abs(box.axis[i].y) > std::abs(box.axis[up].y)) up = i;
    }
    engine::Vector3 n = box.axis[up];
    // The chosen axis may point down; flipping it puts p at the centre of the upper face.
    if (n.y < 0.0f) n = -n;
    const engine::Vector3 p = box.center + n * box.half[up];
    if (n.y < 1e-3f) return false;
    const float xMid = (f.x0 + f.x1) * 0.5f;
    // Solves the face's plane for y at the middle of the box's width. With n = (0, 0.8, -0.6), p
    // at height 1 and depth 10, and no sideways offset, z = 12 gives 1 + 1.2 / 0.8 = 2.5. The n.y
    // check above keeps this division sound.
    auto surface = [&](float z) { return p.y - (n.x * (xMid - p.x) + n.z * (z - p.z)) / n.y; };
    f.g0 = surface(f.z0);
    f.g1 = surface(f.z1);
  } else if (layer == 0) {
    if (parentTag && *parentTag == "SlideStart") {
      f.kind = Kind::SlideStart;
    } else if (parentTag && *parentTag == "Pipe") {
      f.kind = Kind::Pipe;
    } else {
      f.kind = Kind::Solid;
    }
  } else {
    // Breakable scenery, slide-start rays' own layer and the rest: nothing
    // the rider's rays or point test react to.
    return false;
  }
  *out = f;
  return true;
}

// Replaces whatever the view held. Features and no-jump spheres are kept whole if any part touches
// the range, whereas coins and items count by their position alone.
void TrackView::Capture(const std::vector<std::unique_ptr<stCell>>& cells, float zFrom, float zTo,
                        bool gated) {
  Clear();
  for (const auto& cell : cells) {
    if (!cell) continue;
    if (gated) {
      // Cells lead North: a cell spans its own length around its origin.
      constexpr float kHalf = GameConstants::CellSpacing * 0.5f;
      const float z0 = cell->CellPosition.z - kHalf;
      static const std::string kNone;
      const std::string& name = cell->TileDefinition ? cell->TileDefinition->Name : kNone;
      // With a spacing of 10, say, a cell centred at 100 begins at 95 and lets the jump through
      // from 98.5.
      SwipeSpan span = TutorialSwipes(name, z0 + kTutorialJumpFrom * GameConstants::CellSpacing);
      span.z0 = z0;
      span.z1 = z0 + GameConstants::CellSpacing;
      AddSwipeSpan(span);
    }
    for (const auto& obstacle : cell->m_ObstacleList) {
      if (!obstacle || !obstacle->ObjectMesh) continue;
      const engine::SceneObject& root = obstacle->ObjectMesh->sceneObject();
      colliders_.clear();
      root.GetComponentsInChildren(colliders_, true);
      for (const engine::BoxCollider* collider : colliders_) {
        TrackFeature f;
        if (!Classify(*collider, &f)) continue;
        if (f.z1 < zFrom || f.z0 > zTo) continue;
        Add(f);
      }
      // Looks only at direct children of the obstacle's root, unlike the collider search above.
      for (const engine::Transform* child : root.transform().children()) {
        const NoJumpZone* zone = child->sceneObject().GetComponent<NoJumpZone>();
        if (!zone) continue;
        const engine::Vector3 c = child->position();
        if (c.z + zone->Radius < zFrom || c.z - zone->Radius > zTo) continue;
        AddNoJump({c, zone->Radius});
      }
    }
    for (const Coin* coin : cell->m_Coins) {
      if (coin && coin->IsActive && coin->Position.z >= zFrom && coin->Position.z <= zTo) {
        AddPickup({coin->Position, kCoinValue});
      }
    }
    for (const GoodBadObject& item : cell->goodBadObjects) {
      if (!item.mesh || !item.mesh->activeInScene()) continue;
      const engine::Vector3 at = item.mesh->transform().position();
      if (at.z < zFrom || at.z > zTo) continue;
      // Any type other than Fire is valued as water.
      AddPickup({at, item.type == GoodBadType::Fire ? kFireValue : kWaterValue});
    }
  }
  // Must come after the last addition, as the sort order and both indexes are built from the
  // complete lists.
  Finish();
}
