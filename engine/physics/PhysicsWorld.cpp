#include "engine/physics/PhysicsWorld.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Bucket length along z. Measured on a track of seven cells: 1 to 2 is best
// (about one obstacle per lane per bucket), 0.5 and 4 cost 10 % more, 8 30 %.
constexpr float kBucketLength = 2.0f;
// Bucket count cap, for colliders spread over a very long stretch.
constexpr int kMaxBuckets = 4096;
// Axis-aligned boxes are grown by this much, so the pre-test and the bucket
// walk stay on the safe side of rounding; the exact test decides.
constexpr float kPad = 1e-3f;
// Entries of boxes that left their buckets point here, beyond any ray.
constexpr float kFar = 1e30f;
// Too many set-aside boxes make every query slower than a rebuild would.
constexpr std::size_t kMaxMovers = 16;

// Large instead of infinite, so that 0 * inverse stays 0 rather than NaN.
// Either sign will do for a zero component.
float SafeInverse(float d) { return std::abs(d) > 1e-30f ? 1.0f / d : (d < 0.0f ? -1e30f : 1e30f); }

// Grows with headroom, so a rebuild after a few more colliders (a new cell)
// need not allocate again.
template <typename Vector>
void Fit(Vector& v, std::size_t size) {
  if (size > v.capacity()) v.reserve(size + size / 2);
  v.resize(size);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& /*scene*/) {}

// Clears the back pointers, so a collider that outlives the world finds no world in Leave and does
// not call into freed memory.
PhysicsWorld::~PhysicsWorld() {
  for (BoxCollider* c : colliders_) {
    c->world_ = nullptr;
    c->slot_ = -1;
  }
}

void PhysicsWorld::Add(BoxCollider& collider) {
  collider.slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&collider);
  dirty_ = true;
}

void PhysicsWorld::Reserve(std::size_t colliders) {
  if (colliders <= colliders_.capacity()) return;
  const std::size_t room = colliders + colliders / 2;
  colliders_.reserve(room);
  transforms_.reserve(room);
  matrices_.reserve(room);
  boxes_.reserve(room);
  stamps_.reserve(room);
  // A box sits in one bucket or a few; as many per box as last time, and one more.
  const std::size_t perBox = boxes_.empty() ? 2 : (entries_.size() + boxes_.size() - 1) / boxes_.size() + 1;
  entries_.reserve(room * perBox);
}

// Fills the gap with the last collider, which avoids shifting the rest. The removed slot is reset
// last because the collider may itself be the last one, and the line that moves `last` would then
// overwrite the -1. Cached boxes no longer match the collider indices until the rebuild.
void PhysicsWorld::Remove(BoxCollider& collider) {
  const auto slot = static_cast<std::size_t>(collider.slot_);
  BoxCollider* last = colliders_.back();
  colliders_[slot] = last;
  last->slot_ = static_cast<int>(slot);
  colliders_.pop_back();
  collider.slot_ = -1;
  dirty_ = true;
}

void PhysicsWorld::TriggerChanged(const BoxCollider& collider) {
  // While dirty the boxes are stale anyway and the rebuild copies the flag.
  if (!dirty_) boxes_[static_cast<std::size_t>(collider.slot_)].trigger = collider.isTrigger_;
}

// Leaves the bucket range alone: Refresh compares the new extent with the old range to see whether
// the box has moved out of it.
void PhysicsWorld::ComputeBox(std::size_t index) {
  Box& b = boxes_[index];
  const BoxCollider& c = *colliders_[index];
  b.shape = c.worldBox();
  b.object = &c.sceneObject();
  b.trigger = c.isTrigger_;
  const Bounds bounds = b.shape.bounds();
  b.lo = bounds.min() - Vector3(kPad);
  b.hi = bounds.max() + Vector3(kPad);
}

// Positions outside the grid clamp to the end buckets. With the grid starting at 10 and a step of
// 2, z = 15 gives 2.5 and so bucket 2. The upper check comes before the cast, since converting a
// float too large for int is undefined.
int PhysicsWorld::BucketOf(float z) const {
  const float f = (z - gridZ0_) * gridInvStep_;
  // Written so that NaN lands in bucket 0.
  if (!(f > 0.0f)) return 0;
  if (f >= static_cast<float>(bucketCount_)) return bucketCount_ - 1;
  return static_cast<int>(f);
}

// Bounds only grow between rebuilds. A box that moves away leaves them too large, which costs some
// speed but loses no hits.
void PhysicsWorld::GrowWorldBounds(std::size_t index) {
  worldLo_ = glm::min(worldLo_, boxes_[index].lo);
  worldHi_ = glm::max(worldHi_, boxes_[index].hi);
}

// Valid only while the box still covers the same buckets, because it overwrites existing entries
// and cannot add new ones.
void PhysicsWorld::WriteEntries(std::size_t index) {
  const Box& b = boxes_[index];
  for (int bucket = b.firstBucket; bucket <= b.lastBucket; ++bucket) {
    const auto ub = static_cast<std::size_t>(bucket);
    for (std::uint32_t k = bucketStart_[ub]; k < bucketStart_[ub + 1]; ++k) {
      if (entries_[k].box == index) entries_[k].Set(b.lo, b.hi);
    }
  }
}

// Entries are pushed out of reach rather than erased, since erasing would shift the offsets in
// bucketStart_.
void PhysicsWorld::BlankEntries(std::size_t index) {
  const Box& b = boxes_[index];
  for (int bucket = b.firstBucket; bucket <= b.lastBucket; ++bucket) {
    const auto ub = static_cast<std::size_t>(bucket);
    for (std::uint32_t k = bucketStart_[ub]; k < bucketStart_[ub + 1]; ++k) {
      if (entries_[k].box == index) entries_[k].Set(Vector3(kFar), Vector3(kFar));
    }
  }
}

// Recomputes all boxes, then lays their entries out bucket by bucket in one flat array with a
// counting sort: count, sum, fill. A box gets one entry in each bucket it spans.
void PhysicsWorld::Rebuild() {
  dirty_ = false;
  seenChange_ = Transform::ChangeCounter();
  const std::size_t n = colliders_.size();
  Fit(transforms_, n);
  Fit(matrices_, n);
  Fit(boxes_, n);
  Fit(stamps_, n);
  // Stamps and counter restart together; an old stamp equal to a new number would make a query
  // skip that box.
  std::fill(stamps_.begin(), stamps_.end(), 0u);
  stamp_ = 0;
  movers_.clear();
  movers_.reserve(kMaxMovers);

  // Inverted bounds, so the first box replaces both ends.
  worldLo_ = Vector3(INFINITY);
  worldHi_ = Vector3(-INFINITY);
  for (std::size_t i = 0; i < n; ++i) {
    transforms_[i] = &colliders_[i]->transform();
    matrices_[i] = transforms_[i]->localToWorldMatrix();
    ComputeBox(i);
    GrowWorldBounds(i);
  }

  const float length = n > 0 ? worldHi_.z - worldLo_.z : 0.0f;
  // The step grows only when the cap would be exceeded: a length of 100 keeps step 2 and gives 50
  // buckets, while 10000 gives a step of about 2.44 and 4096 buckets.
  gridStep_ = std::max(kBucketLength, length / static_cast<float>(kMaxBuckets));
  if (!std::isfinite(gridStep_)) gridStep_ = kBucketLength;
  gridInvStep_ = 1.0f / gridStep_;
  gridZ0_ = n > 0 && std::isfinite(worldLo_.z) ? worldLo_.z : 0.0f;
  bucketCount_ = std::clamp(static_cast<int>(std::ceil(length * gridInvStep_)), 1, kMaxBuckets);

  const auto buckets = static_cast<std::size_t>(bucketCount_);
  Fit(bucketStart_, buckets + 1);
  std::fill(bucketStart_.begin(), bucketStart_.end(), 0u);
  for (std::size_t i = 0; i < n; ++i) {
    Box& b = boxes_[i];
    b.firstBucket = BucketOf(b.lo.z);
    b.lastBucket = BucketOf(b.hi.z);
    b.inBuckets = true;
    for (int bucket = b.firstBucket; bucket <= b.lastBucket; ++bucket) {
      // Counts go one place up, so that the running sum turns them into start offsets. Counts of 2
      // and 1 are stored as 0, 2, 1 and become 0, 2, 3: bucket 1 starts at entry 2 and ends before
      // 3.
      ++bucketStart_[static_cast<std::size_t>(bucket) + 1];
    }
  }
  for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];

  const std::size_t entries = bucketStart_[buckets];
  Fit(entries_, entries);
  Fit(bucketFill_, buckets);
  // The fill advances a copy of the offsets, because queries need the original starts.
  std::copy(bucketStart_.begin(), bucketStart_.end() - 1, bucketFill_.begin());
  for (std::size_t i = 0; i < n; ++i) {
    const Box& b = boxes_[i];
    for (int bucket = b.firstBucket; bucket <= b.lastBucket; ++bucket) {
      const std::uint32_t k = bucketFill_[static_cast<std::size_t>(bucket)]++;
      entries_[k].Set(b.lo, b.hi);
      entries_[k].box = static_cast<std::uint32_t>(i);
    }
  }
}

// Moved transforms do not notify the world. An unchanged global counter proves that nothing moved;
// otherwise each matrix is compared with its cached copy.
void PhysicsWorld::Refresh() {
  if (dirty_) {
    Rebuild();
    return;
  }
  const std::uint64_t change = Transform::ChangeCounter();
  if (change == seenChange_) return;
  seenChange_ = change;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    Box& b = boxes_[i];
    const Matrix4& m = transforms_[i]->localToWorldMatrix();
    if (std::memcmp(&m, &matrices_[i], sizeof(Matrix4)) == 0) continue;
    matrices_[i] = m;
    ComputeBox(i);
    GrowWorldBounds(i);
    // A mover is tested straight from its box, which is already up to date, so it has no entries
    // to write.
    if (!b.inBuckets) continue;
    if (BucketOf(b.lo.z) == b.firstBucket && BucketOf(b.hi.z) == b.lastBucket) {
      WriteEntries(i);
    } else if (movers_.size() < kMaxMovers) {
      // Must run while the box still holds its old bucket range, which is where its entries lie.
      BlankEntries(i);
      b.inBuckets = false;
      movers_.push_back(static_cast<std::uint32_t>(i));
    } else {
      // Cheaper to put everything back in place than to test more boxes one by one.
      Rebuild();
      return;
    }
  }
}

// When the counter wraps to 0 all stamps are cleared and numbering resumes at 1, so marks from
// long ago cannot match a new query.
std::uint32_t PhysicsWorld::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

bool PhysicsWorld::Accepts(std::size_t index, int layerMask, QueryTriggers triggers) const {
  const Box& b = boxes_[index];
  if (triggers == QueryTriggers::Ignore && b.trigger) return false;
  return Physics::LayerInMask(b.object->layer(), layerMask);
}

// Narrows the ray to the world bounds, tests the movers, then walks the buckets in the ray's
// direction until no nearer hit is possible. Without `hit` the first accepted box ends the search,
// whether or not it is the nearest.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit, int layerMask, QueryTriggers triggers) {
  Refresh();
  if (colliders_.empty()) return false;
  const float len2 = glm::dot(direction, direction);
  // The negated comparisons also reject NaN, which fails every ordered comparison.
  if (!(len2 > 0.0f) || !std::isfinite(len2) || !(maxDistance >= 0.0f) || !Finite(origin)) {
    return false;
  }
  // With a unit direction, ray parameters are world distances: direction (0, 0, 10) and
  // maxDistance 5 reach 5 units, not 50.
  const Vector3 d = direction / std::sqrt(len2);
  const Vector3 inv{SafeInverse(d.x), SafeInverse(d.y), SafeInverse(d.z)};

  // Clip to the bounds of everything: rays into the sky or beside the track
  // then walk few buckets or none.
  float tEnter = 0.0f, tExit = maxDistance;
  for (int a = 0; a < 3; ++a) {
    const float t1 = (worldLo_[a] - origin[a]) * inv[a];
    const float t2 = (worldHi_[a] - origin[a]) * inv[a];
    tEnter = std::max(tEnter, std::min(t1, t2));
    tExit = std::min(tExit, std::max(t1, t2));
  }
  if (tEnter > tExit) return false;

  // Nearest accepted hit so far; the pre-test window ends at it.
  float best = std::min(maxDistance, tExit + kPad);
  bool found = false;
  std::size_t bestIndex = 0;
  Vector3 bestNormal{0.0f};
  auto test = [&](std::size_t i) {
    if (!Accepts(i, layerMask, triggers)) return;
    float t;
    Vector3 n;
    // Passing `best` as the limit rejects boxes beyond the nearest hit so far.
    if (!boxes_[i].shape.Raycast(origin, d, best, &t, &n)) return;
    // On a tie the first found stays, so answers do not flicker.
    if (found && t >= best) return;
    found = true;
    best = t;
    bestIndex = i;
    bestNormal = n;
  };

  // Movers go first because a hit on one shortens the bucket walk.
  for (const std::uint32_t i : movers_) {
    const Box& b = boxes_[i];
    float tn = 0.0f, tf = best;
    for (int a = 0; a < 3; ++a) {
      const float t1 = (b.lo[a] - origin[a]) * inv[a];
      const float t2 = (b.hi[a] - origin[a]) * inv[a];
      tn = std::max(tn, std::min(t1, t2));
      tf = std::min(tf, std::max(t1, t2));
    }
    if (tn <= tf) test(i);
    if (found && !hit) return true;
  }

  // Near and far planes per axis follow the ray's direction.
  const int nearX = inv.x >= 0.0f ? 0 : 3, farX = 3 - nearX;
  const int nearY = inv.y >= 0.0f ? 1 : 4, farY = 5 - nearY;
  const int nearZ = inv.z >= 0.0f ? 2 : 5, farZ = 7 - nearZ;
  const Entry* entries = entries_.data();

  const float ox = origin.x, oy = origin.y, oz = origin.z;
  const int step = d.z >= 0.0f ? 1 : -1;
  const float fstep = static_cast<float>(step);
  // Both ends are widened by the pad, so rounding at a bucket border cannot drop a bucket.
  const int first = BucketOf(origin.z + d.z * tEnter - fstep * kPad);
  const int last = BucketOf(origin.z + d.z * tExit + fstep * kPad);
  const std::uint32_t stamp = NextStamp();
  for (int bucket = first;; bucket += step) {
    if (bucket != first) {
      // Boxes not met yet lie wholly beyond this bucket's near edge.
      const float edge = gridZ0_ + gridStep_ * static_cast<float>(step > 0 ? bucket : bucket + 1);
      // With the grid at 0, step 2 and a ray from z = 0 straight along +z, bucket 3 begins at
      // distance 6; a hit at 5 ends the walk there.
      if ((edge - origin.z) * inv.z > best) break;
    }
    const auto ub = static_cast<std::size_t>(bucket);
    const std::uint32_t end = bucketStart_[ub + 1];
    for (std::uint32_t k = bucketStart_[ub]; k < end; ++k) {
      const float* e = entries[k].bounds;
      const float tn = std::max(std::max((e[nearX] - ox) * inv.x, (e[nearY] - oy) * inv.y),
                                std::max((e[nearZ] - oz) * inv.z, 0.0f));
      const float tf = std::min(std::min((e[farX] - ox) * inv.x, (e[farY] - oy) * inv.y),
                                std::min((e[farZ] - oz) * inv.z, best));
      if (tn > tf) continue;
      const std::uint32_t i = entries[k].box;
      // A box spanning several buckets gets the exact test once per query. Skipping it later is
      // sound because `best` only shrinks.
      if (stamps_[i] == stamp) continue;
      stamps_[i] = stamp;
      test(i);
      if (found && !hit) return true;
    }
    // Checked after the bucket's work, so the last bucket is included and one test serves both
    // directions.
    if (bucket == last) break;
  }

  if (!found) return false;
  if (hit) {
    BoxCollider* c = colliders_[bestIndex];
    hit->point = origin + d * best;
    hit->normal = bestNormal;
    hit->distance = best;
    hit->collider = c;
    hit->sceneObject = &c->sceneObject();
    hit->transform = &c->transform();
  }
  return true;
}

int PhysicsWorld::SphereQuery(const Vector3& center, float radius, BoxCollider** results, int capacity,
                              int layerMask, QueryTriggers triggers) {
  Refresh();
  if (colliders_.empty() || capacity <= 0 || !(radius >= 0.0f) || !Finite(center)) return 0;
  const Vector3 lo = center - Vector3(radius), hi = center + Vector3(radius);
  if (glm::any(glm::lessThan(hi, worldLo_)) || glm::any(glm::greaterThan(lo, worldHi_))) return 0;

  int count = 0;
  // Answers whether the query is full.
  auto test = [&](std::size_t i) {
    if (!Accepts(i, layerMask, triggers)) return false;
    if (!boxes_[i].shape.OverlapsSphere(center, radius)) return false;
    if (results) results[count] = colliders_[i];
    return ++count >= capacity;
  };

  for (const std::uint32_t i : movers_) {
    const Box& b = boxes_[i];
    if (glm::any(glm::lessThan(hi, b.lo)) || glm::any(glm::greaterThan(lo, b.hi))) continue;
    if (test(i)) return count;
  }
  const std::uint32_t stamp = NextStamp();
  const int last = BucketOf(hi.z);
  for (int bucket = BucketOf(lo.z); bucket <= last; ++bucket) {
    const auto ub = static_cast<std::size_t>(bucket);
    const std::uint32_t end = bucketStart_[ub + 1];
    for (std::uint32_t k = bucketStart_[ub]; k < end; ++k) {
      const float* e = entries_[k].bounds;
      if (e[0] > hi.x || e[3] < lo.x || e[1] > hi.y || e[4] < lo.y || e[2] > hi.z || e[5] < lo.z) {
        continue;
      }
      const std::uint32_t i = entries_[k].box;
      if (stamps_[i] == stamp) continue;
      stamps_[i] = stamp;
      if (test(i)) return count;
    }
  }
  return count;
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggers triggers) {
  return SphereQuery(center, radius, nullptr, 1, layerMask, triggers) > 0;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, BoxCollider** results, int capacity,
                                int layerMask, QueryTriggers triggers) {
  return SphereQuery(center, radius, results, capacity, layerMask, triggers);
}

}  // namespace engine
