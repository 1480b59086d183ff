#pragma once
// The colliders of one scene and the queries over them. Obtain it with
// Physics::World(scene); a caller that queries often may keep the reference
// for the scene's lifetime and skip the lookup.
#include "engine/physics/OrientedBox.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Scene.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class BoxCollider;

// World boxes are cached and refreshed lazily by the first query after a
// change: Transform::ChangeCounter() says whether anything moved, then only
// boxes whose world matrix differs are recomputed.
//
// Colliders lie along the track, so the boxes are kept in buckets along z.
// A box sits in every bucket it overlaps; a ray walks its buckets front to
// back and stops once its nearest hit lies before the next bucket. Each
// bucket holds its boxes' axis-aligned bounds side by side for a cheap pre-test;
// only boxes that pass get the exact oriented test. A box that moves to other
// buckets is set aside in a short list checked by every query, until the
// next rebuild (any collider joining or leaving) puts it back.
//
// Queries allocate nothing once the arrays have grown to the scene's size.
class PhysicsWorld final : public SceneExtension {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // See Physics::Raycast and friends.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
               int layerMask = Physics::DefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Collide);
  bool CheckSphere(const Vector3& center, float radius, int layerMask = Physics::DefaultRaycastLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);
  int OverlapSphere(const Vector3& center, float radius, BoxCollider** results, int capacity,
                    int layerMask = Physics::DefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::Collide);

  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  friend class BoxCollider;

  void Add(BoxCollider& collider);
  void Remove(BoxCollider& collider);
  // Room for this many colliders, taken when they are made, so that enabling
  // them later (an obstacle coming into view) allocates nothing.
  void Reserve(std::size_t colliders);
  void MarkDirty() { dirty_ = true; }
  void TriggerChanged(const BoxCollider& collider);

  void Refresh();
  void Rebuild();
  void ComputeBox(std::size_t index);
  int BucketOf(float z) const;
  void WriteEntries(std::size_t index);
  void BlankEntries(std::size_t index);
  void GrowWorldBounds(std::size_t index);
  std::uint32_t NextStamp();
  bool Accepts(std::size_t index, int layerMask, QueryTriggers triggers) const;
  // Stores up to `capacity` overlapping colliders (none when `results` is
  // null) and answers how many it found, stopping at `capacity`.
  int SphereQuery(const Vector3& center, float radius, BoxCollider** results, int capacity, int layerMask,
                  QueryTriggers triggers);

  std::vector<BoxCollider*> colliders_;

  // Per box, parallel to colliders_. The trigger flag is copied here (the
  // collider passes on changes); the layer is read from the object, since
  // nothing announces a change of it.
  struct Box {
    OrientedBox shape;
    Vector3 lo{0.0f}, hi{0.0f};  // axis-aligned bounds, padded
    const SceneObject* object = nullptr;
    int firstBucket = 0, lastBucket = -1;
    bool inBuckets = false;
    bool trigger = false;
  };
  std::vector<const Transform*> transforms_;
  std::vector<Matrix4> matrices_;  // the world matrices the boxes were computed from
  std::vector<Box> boxes_;
  std::vector<std::uint32_t> stamps_;  // last query that tested the box
  std::uint32_t stamp_ = 0;

  // Buckets: entries of bucket b are [bucketStart_[b], bucketStart_[b + 1]).
  float gridZ0_ = 0.0f;
  float gridStep_ = 2.0f;
  float gridInvStep_ = 0.5f;
  int bucketCount_ = 0;
  std::vector<std::uint32_t> bucketStart_;
  std::vector<std::uint32_t> bucketFill_;  // scratch for Rebuild
  // A box's place in a bucket: its padded bounds (min x, y, z, then max) and
  // index. Buckets are short, so one entry per cache line half beats arrays
  // per coordinate.
  struct alignas(32) Entry {
    float bounds[6];
    std::uint32_t box;
    void Set(const Vector3& lo, const Vector3& hi) {
      for (int a = 0; a < 3; ++a) {
        bounds[a] = lo[a];
        bounds[a + 3] = hi[a];
      }
    }
  };
  std::vector<Entry> entries_;

  std::vector<std::uint32_t> movers_;
  Vector3 worldLo_{0.0f}, worldHi_{0.0f};

  std::uint64_t seenChange_ = 0;
  bool dirty_ = true;
};

}  // namespace engine
