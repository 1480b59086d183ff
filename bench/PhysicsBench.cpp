// Ray casts against 300 oriented boxes laid out like seven cells of track,
// ours next to Bullet's btCollisionWorld::rayTest on the same boxes and the
// same rays in the same run. Before timing, both are checked against each
// other (and against a brute-force pass) on a few thousand rays; the program
// exits non-zero if they disagree or if our queries allocate. With
// --agreement-only it does only that check.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include "AllocationCounter.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Physics.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

// Every heap allocation in this program is counted, so a query that
// allocates shows up.

namespace {

using engine::BoxCollider;
using engine::OrientedBox;
using engine::Quaternion;
using engine::Vector3;

constexpr float kCellLength = 39.99f;
constexpr int kCells = 7;
constexpr int kBoxes = 300;
constexpr float kLanes[3] = {-1.5f, 0.0f, 1.5f};
constexpr std::size_t kRaysPerFamily = 1024;

// One box as both worlds get it: a cell root at (0, 0, cellZ) holds the
// box at a local position with a turn about y and a size.
struct BoxSpec {
  float cellZ;
  Vector3 local;
  float yaw;  // degrees
  Vector3 size;
  bool sizeByScale;  // size given as the object's scale over a unit collider
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit
  float length;
};

enum Family { kForward, kDown, kSide, kRandom, kMixed, kFamilies };
const char* const kFamilyNames[kFamilies] = {"forward", "down", "side", "random", "mixed"};

class Rng {
 public:
  explicit Rng(unsigned seed) : engine_(seed) {}
  float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine_); }
  int Index(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  Vector3 UnitVector() {
    // Normal deviates give a direction uniform over the sphere.
    std::normal_distribution<float> g;
    Vector3 v;
    do {
      v = {g(engine_), g(engine_), g(engine_)};
    } while (glm::dot(v, v) < 1e-6f);
    return glm::normalize(v);
  }

 private:
  std::mt19937 engine_;
};

float CellZ(int cell) { return static_cast<float>(cell) * kCellLength; }
float TrackStart() { return -0.5f * kCellLength; }
float TrackEnd() { return CellZ(kCells - 1) + 0.5f * kCellLength; }

std::vector<BoxSpec> MakeTrack(unsigned seed) {
  Rng rng(seed);
  std::vector<BoxSpec> specs;
  constexpr int kSceneryPerCell = 4;
  constexpr int kObstacles = kBoxes - kCells * (1 + kSceneryPerCell);
  for (int cell = 0; cell < kCells; ++cell) {
    const float z = CellZ(cell);
    specs.push_back({z, {0.0f, -0.1f, 0.0f}, 0.0f, {5.0f, 0.2f, kCellLength}, false});
    const int obstacles = kObstacles / kCells + (cell < kObstacles % kCells ? 1 : 0);
    for (int i = 0; i < obstacles; ++i) {
      const Vector3 size{rng.Range(0.5f, 1.5f), rng.Range(0.5f, 1.5f), rng.Range(0.5f, 1.5f)};
      // Some float as beams to slide under.
      const float lift = rng.Index(6) == 0 ? rng.Range(0.6f, 1.0f) : 0.0f;
      const Vector3 at{kLanes[rng.Index(3)], lift + size.y * 0.5f, rng.Range(-19.0f, 19.0f)};
      const float yaw = rng.Index(3) == 0 ? rng.Range(0.0f, 90.0f) : 0.0f;
      specs.push_back({z, at, yaw, size, rng.Index(2) == 0});
    }
    for (int i = 0; i < kSceneryPerCell; ++i) {
      const Vector3 size{rng.Range(1.0f, 3.0f), rng.Range(1.0f, 4.0f), rng.Range(1.0f, 4.0f)};
      const float side = rng.Index(2) == 0 ? -1.0f : 1.0f;
      const Vector3 at{side * rng.Range(4.0f, 8.0f), size.y * 0.5f, rng.Range(-18.0f, 18.0f)};
      specs.push_back({z, at, rng.Range(0.0f, 360.0f), size, false});
    }
  }
  return specs;
}

Ray MakeRay(Rng& rng, Family family) {
  if (family == kMixed) family = static_cast<Family>(rng.Index(kMixed));
  const float lane = kLanes[rng.Index(3)];
  const float z = rng.Range(TrackStart(), TrackEnd());
  switch (family) {
    case kForward:
      return {{lane, rng.Range(0.2f, 1.2f), z}, {0.0f, 0.0f, 1.0f}, rng.Range(2.0f, 10.0f)};
    case kDown:
      return {{lane + rng.Range(-0.3f, 0.3f), rng.Range(0.3f, 1.5f), z}, {0.0f, -1.0f, 0.0f}, 3.0f};
    case kSide: {
      const float dir = rng.Index(2) == 0 ? -1.0f : 1.0f;
      return {{lane, rng.Range(0.2f, 1.2f), z}, {dir, 0.0f, 0.0f}, rng.Range(1.5f, 3.0f)};
    }
    default:
      return {{rng.Range(-8.0f, 8.0f), rng.Range(-0.5f, 4.0f), z}, rng.UnitVector(), rng.Range(0.5f, 60.0f)};
  }
}

std::vector<Ray> MakeRays(unsigned seed, Family family, std::size_t count) {
  Rng rng(seed);
  std::vector<Ray> rays;
  rays.reserve(count);
  for (std::size_t i = 0; i < count; ++i) rays.push_back(MakeRay(rng, family));
  return rays;
}

OrientedBox SpecBox(const BoxSpec& s) {
  OrientedBox box;
  const Quaternion q = engine::math::AngleAxis(s.yaw, engine::math::Up);
  box.center = Vector3(0.0f, 0.0f, s.cellZ) + s.local;
  const glm::mat3 r = glm::mat3_cast(q);
  for (int i = 0; i < 3; ++i) box.axis[i] = r[i];
  box.half = s.size * 0.5f;
  return box;
}

std::vector<OrientedBox> SpecBoxes(const std::vector<BoxSpec>& specs) {
  std::vector<OrientedBox> boxes;
  for (const BoxSpec& s : specs) boxes.push_back(SpecBox(s));
  return boxes;
}

// Our side: cell roots with the boxes as children, as the game builds them.
class OurWorld {
 public:
  explicit OurWorld(const std::vector<BoxSpec>& specs) {
    std::vector<engine::Transform*> cells;
    for (int c = 0; c < kCells; ++c) {
      engine::SceneObject& cell = scene_.CreateObject("cell");
      cell.transform().SetLocalPosition({0.0f, 0.0f, CellZ(c)});
      cells.push_back(&cell.transform());
    }
    for (const BoxSpec& s : specs) {
      const int cell = static_cast<int>(std::lround(s.cellZ / kCellLength));
      engine::SceneObject& o = scene_.CreateObject("box", cells[static_cast<std::size_t>(cell)]);
      o.transform().SetLocalPosition(s.local);
      o.transform().SetLocalEulerAngles({0.0f, s.yaw, 0.0f});
      auto& collider = o.AddComponent<BoxCollider>();
      if (s.sizeByScale) {
        o.transform().SetLocalScale(s.size);
      } else {
        collider.SetSize(s.size);
      }
      colliders_.push_back(&collider);
    }
    world_ = &engine::Physics::World(scene_);
  }

  engine::Scene& scene() { return scene_; }
  engine::PhysicsWorld& world() { return *world_; }
  int IndexOf(const BoxCollider* c) const {
    const auto it = std::find(colliders_.begin(), colliders_.end(), c);
    return it == colliders_.end() ? -1 : static_cast<int>(it - colliders_.begin());
  }
  void Move(std::size_t index, const Vector3& local, float yaw) {
    engine::Transform& t = colliders_[index]->transform();
    t.SetLocalPosition(local);
    t.SetLocalEulerAngles({0.0f, yaw, 0.0f});
  }

 private:
  engine::Scene scene_;
  std::vector<BoxCollider*> colliders_;
  engine::PhysicsWorld* world_ = nullptr;
};

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

btTransform BtPose(const BoxSpec& s) {
  const btQuaternion q(btVector3(0, 1, 0), s.yaw * engine::math::Deg2Rad);
  return btTransform(q, Bt(Vector3(0.0f, 0.0f, s.cellZ) + s.local));
}

class BulletWorld {
 public:
  explicit BulletWorld(const std::vector<BoxSpec>& specs)
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
    for (std::size_t i = 0; i < specs.size(); ++i) {
      auto shape = std::make_unique<btBoxShape>(Bt(specs[i].size * 0.5f));
      // No rounded corners, so answers compare with exact boxes.
      shape->setMargin(0);
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(BtPose(specs[i]));
      object->setUserIndex(static_cast<int>(i));
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world_.addCollisionObject(object.get());
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(object));
    }
    Settle();
  }
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;
  ~BulletWorld() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  void Move(std::size_t index, const BoxSpec& s) {
    objects_[index]->setWorldTransform(BtPose(s));
    world_.updateSingleAabb(objects_[index].get());
    Settle();
  }

  // Distance to the nearest hit and the box's index, or -1.
  int Raycast(const Ray& ray, float* distance) {
    const btVector3 from = Bt(ray.origin), to = Bt(ray.origin + ray.direction * ray.length);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return -1;
    *distance = callback.m_closestHitFraction * ray.length;
    return callback.m_collisionObject->getUserIndex();
  }

 private:
  // Lets the broadphase move the resting boxes into its fixed tree, then
  // rebalances both trees, so Bullet is measured at its best.
  void Settle() {
    for (int i = 0; i < 3; ++i) world_.performDiscreteCollisionDetection();
    broadphase_.optimize();
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// Brute force over the specs with every box grown (or shrunk) by `pad`.
struct Reference {
  int index = -1;
  float distance = 0.0f;
  Vector3 normal{0.0f};
  float secondDistance = INFINITY;
  bool startsInside = false;
};

Reference BruteForce(const std::vector<OrientedBox>& boxes, const Ray& ray, float pad) {
  Reference r;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    OrientedBox box = boxes[i];
    box.half += Vector3(pad);
    const Vector3 local = ray.origin - box.center;
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
      inside = inside && std::abs(glm::dot(local, box.axis[a])) < box.half[a];
    }
    r.startsInside = r.startsInside || inside;
    float t;
    Vector3 n;
    if (!box.Raycast(ray.origin, ray.direction, ray.length, &t, &n)) continue;
    if (r.index < 0 || t < r.distance) {
      r.secondDistance = r.index < 0 ? INFINITY : r.distance;
      r.index = static_cast<int>(i);
      r.distance = t;
      r.normal = n;
    } else {
      r.secondDistance = std::min(r.secondDistance, t);
    }
  }
  return r;
}

// Bullet's ray test for boxes is a convex cast that stops once its point is
// close to the box: most answers are exact to 1e-5, but about one in fifty
// lands up to 1e-2 off the surface, and now and then it reports a hit on a
// box the ray passes by. It also misses a box whose surface the ray starts
// within about 1e-2 of. So rays starting that close to a box are not drawn,
// and a Bullet answer whose own hit point is off its box by more than
// kSurface is counted as Bullet's imprecision instead of compared.
constexpr float kSurface = 1e-3f;
constexpr float kNearStart = 0.02f;
constexpr float kEdge = 1e-2f;

// Distance of a point from the box's surface, inside or out.
float SurfaceGap(const OrientedBox& box, const Vector3& point) {
  const Vector3 p = point - box.center;
  Vector3 q;
  for (int a = 0; a < 3; ++a) q[a] = std::abs(glm::dot(p, box.axis[a])) - box.half[a];
  const float outside = glm::length(glm::max(q, Vector3(0.0f)));
  return outside > 0.0f ? outside : -std::max(q.x, std::max(q.y, q.z));
}

// Rays whose answer would change if the boxes were slightly larger or
// smaller graze an edge or a face; the two sides may differ there. Rays
// drawn for the track as it was may start at a box that has moved since.
bool NearEdge(const std::vector<OrientedBox>& boxes, const Ray& ray, const Reference& exact) {
  if (BruteForce(boxes, ray, kNearStart).startsInside) return true;
  const Reference grown = BruteForce(boxes, ray, kEdge);
  const Reference shrunk = BruteForce(boxes, ray, -kEdge);
  if (grown.index != exact.index || shrunk.index != exact.index) return true;
  if (exact.index < 0) return false;
  if (std::abs(grown.distance - exact.distance) > 0.05f) return true;
  if (std::abs(shrunk.distance - exact.distance) > 0.05f) return true;
  return exact.secondDistance - exact.distance < 10.0f * kEdge;
}

struct Bench {
  std::vector<BoxSpec> specs;
  std::unique_ptr<OurWorld> ours;
  std::unique_ptr<BulletWorld> bullet;
  std::vector<Ray> rays[kFamilies];
};
Bench* g_bench = nullptr;

// Ours must match the brute force on every ray (same box, distance within
// 1e-4). Bullet must match on hit or miss and on the box, with its hit point
// within kSurface of ours across the face, wherever its answer lies on its box.
int CheckAgreement(Bench& b, const std::vector<Ray>& rays, const char* phase) {
  int failures = 0, skipped = 0, imprecise = 0, compared = 0;
  long allocations = 0;
  std::vector<float> along;
  const std::vector<OrientedBox> boxes = SpecBoxes(b.specs);
  for (const Ray& ray : rays) {
    const Reference exact = BruteForce(boxes, ray, 0.0f);
    engine::RaycastHit hit;
    const long before = bench::Allocations();
    const bool ours = b.ours->world().Raycast(ray.origin, ray.direction, ray.length, &hit);
    allocations += bench::Allocations() - before;
    const int ourIndex = ours ? b.ours->IndexOf(hit.collider) : -1;
    float bulletDistance = 0.0f;
    const int bulletIndex = b.bullet->Raycast(ray, &bulletDistance);
    if (NearEdge(boxes, ray, exact)) {
      ++skipped;
      continue;
    }
    bool ok = ourIndex == exact.index && (!ours || std::abs(hit.distance - exact.distance) <= 1e-4f);
    if (bulletIndex >= 0) {
      const Vector3 point = ray.origin + ray.direction * bulletDistance;
      if (std::abs(SurfaceGap(boxes[static_cast<std::size_t>(bulletIndex)], point)) > kSurface) {
        ++imprecise;
        if (ok) continue;
      }
    }
    ok = ok && bulletIndex == exact.index;
    if (ok && exact.index >= 0) {
      ++compared;
      const float gap = exact.distance - bulletDistance;
      along.push_back(std::abs(gap));
      ok = std::abs(gap * glm::dot(ray.direction, exact.normal)) <= kSurface;
    }
    if (!ok && ++failures <= 10) {
      std::fprintf(stderr,
                   "%s: ray (%g %g %g) dir (%g %g %g) len %g: exact box %d at %g, ours %d at %g, "
                   "bullet %d at %g\n",
                   phase, ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y,
                   ray.direction.z, ray.length, exact.index, exact.distance, ourIndex,
                   ours ? hit.distance : 0.0f, bulletIndex, bulletDistance);
    }
  }
  std::sort(along.begin(), along.end());
  auto at = [&](double q) {
    return along.empty() ? 0.0f : along[static_cast<std::size_t>(q * static_cast<double>(along.size() - 1))];
  };
  std::printf(
      "agreement %-7s %zu rays: %d hits compared, %d skipped near edges, %d Bullet "
      "answers off their box, %d disagreements, %zu allocations in our queries; "
      "Bullet's distance off by median %.1e, p99 %.1e, max %.1e\n",
      phase, rays.size(), compared, skipped, imprecise, failures, allocations, at(0.5), at(0.99), at(1.0));
  if (skipped * 20 > static_cast<int>(rays.size()) || imprecise * 20 > static_cast<int>(rays.size())) {
    std::fprintf(stderr, "%s: too many rays left out to be a check\n", phase);
    return 1;
  }
  return failures > 0 || allocations > 0 ? 1 : 0;
}

std::vector<Ray> AgreementRays(const std::vector<OrientedBox>& boxes) {
  Rng rng(7);
  std::vector<Ray> rays;
  while (rays.size() < 3000) {
    // A quarter fully random, the rest like the game's.
    const Ray ray = MakeRay(rng, rays.size() % 4 == 0 ? kRandom : kMixed);
    if (!BruteForce(boxes, ray, kNearStart).startsInside) rays.push_back(ray);
  }
  return rays;
}

int RunAgreement(Bench& b) {
  const std::vector<Ray> rays = AgreementRays(SpecBoxes(b.specs));
  // A first query builds the arrays, which may allocate; only warm queries count.
  b.ours->world().Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, nullptr);
  int rc = CheckAgreement(b, rays, "static");

  // Moved boxes: some stay in their buckets, others leave them, then
  // enough move to force a rebuild.
  Rng rng(9);
  const std::size_t moves[2] = {10, 40};
  const char* const phases[2] = {"moved", "rebuilt"};
  for (int round = 0; round < 2; ++round) {
    for (std::size_t m = 0; m < moves[round]; ++m) {
      const auto index = static_cast<std::size_t>(rng.Index(kBoxes));
      BoxSpec& s = b.specs[index];
      if (s.size.x > 4.0f) continue;  // the ground stays put
      s.local.z = std::clamp(s.local.z + rng.Range(-6.0f, 6.0f), -19.0f, 19.0f);
      s.local.x = kLanes[rng.Index(3)];
      s.yaw = rng.Range(0.0f, 90.0f);
      b.ours->Move(index, s.local, s.yaw);
      b.bullet->Move(index, s);
    }
    rc |= CheckAgreement(b, rays, phases[round]);
  }
  return rc;
}

void BM_Raycast(benchmark::State& state) {
  Bench& b = *g_bench;
  const auto family = static_cast<std::size_t>(state.range(0));
  const bool throughScene = state.range(1) != 0;
  const std::vector<Ray>& rays = b.rays[family];
  engine::Scene& scene = b.ours->scene();
  engine::PhysicsWorld& world = b.ours->world();
  using Clock = std::chrono::steady_clock;
  double oursNs = 0.0, bulletNs = 0.0;
  long allocations = 0;
  float sum = 0.0f;
  for (auto _ : state) {
    const long before = bench::Allocations();
    const auto t0 = Clock::now();
    for (const Ray& ray : rays) {
      engine::RaycastHit hit;
      const bool found = throughScene
                             ? engine::Physics::Raycast(scene, ray.origin, ray.direction, ray.length, &hit)
                             : world.Raycast(ray.origin, ray.direction, ray.length, &hit);
      sum += found ? hit.distance : 0.0f;
    }
    const auto t1 = Clock::now();
    allocations += bench::Allocations() - before;
    for (const Ray& ray : rays) {
      float d = 0.0f;
      sum += b.bullet->Raycast(ray, &d) >= 0 ? d : 0.0f;
    }
    const auto t2 = Clock::now();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    bulletNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  benchmark::DoNotOptimize(sum);
  const double perRay = 1.0 / (static_cast<double>(state.iterations()) * static_cast<double>(rays.size()));
  state.counters["ours_ns"] = oursNs * perRay;
  state.counters["bullet_ns"] = bulletNs * perRay;
  state.counters["ratio"] = oursNs / bulletNs;
  state.counters["allocs"] = static_cast<double>(allocations);
  state.SetLabel(std::string(kFamilyNames[family]) + (throughScene ? " via scene" : " via world") +
                 (oursNs <= 0.5 * bulletNs ? "" : ", over budget"));
}
BENCHMARK(BM_Raycast)->ArgsProduct({{kForward, kDown, kSide, kRandom, kMixed}, {1}})->Args({kMixed, 0});

// Sphere checks around the rider, as a landing or crash probe would make.
void BM_CheckSphere(benchmark::State& state) {
  Bench& b = *g_bench;
  engine::Scene& scene = b.ours->scene();
  const std::vector<Ray>& rays = b.rays[kDown];
  long allocations = 0;
  int found = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    for (const Ray& ray : rays) found += engine::Physics::CheckSphere(scene, ray.origin, 0.4f);
    allocations += bench::Allocations() - before;
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rays.size()));
  state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_CheckSphere);

// What the first query of a frame pays when something moved: one
// non-collider object moves (the rider, say), so every collider's matrix is
// compared; optionally one collider moves too.
void BM_RefreshAfterMove(benchmark::State& state) {
  Bench& b = *g_bench;
  engine::Scene& scene = b.ours->scene();
  engine::SceneObject& rider = scene.CreateObject("rider");
  const bool colliderMoves = state.range(0) != 0;
  BoxCollider* mover = nullptr;
  if (colliderMoves) {
    engine::SceneObject& o = scene.CreateObject("mover");
    mover = &o.AddComponent<BoxCollider>();
  }
  const Ray probe{{0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.1f};
  engine::Physics::Raycast(scene, probe.origin, probe.direction, probe.length, nullptr);
  float z = 0.0f;
  long allocations = 0;
  for (auto _ : state) {
    z += 0.01f;
    if (z > 200.0f) z = 0.0f;
    rider.transform().SetLocalPosition({0.0f, 0.5f, z});
    if (mover) mover->transform().SetLocalPosition({0.0f, 0.5f, z});
    const long before = bench::Allocations();
    benchmark::DoNotOptimize(
        engine::Physics::Raycast(scene, probe.origin, probe.direction, probe.length, nullptr));
    allocations += bench::Allocations() - before;
  }
  state.counters["allocs"] = static_cast<double>(allocations);
  state.SetLabel(colliderMoves ? "rider and one collider moved" : "rider moved");
  scene.Destroy(rider);
  if (mover) scene.Destroy(mover->sceneObject());
  scene.EndFrame();
}
BENCHMARK(BM_RefreshAfterMove)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  bool agreementOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--agreement-only") == 0) agreementOnly = true;
  }
  Bench bench;
  bench.specs = MakeTrack(1);
  bench.ours = std::make_unique<OurWorld>(bench.specs);
  bench.bullet = std::make_unique<BulletWorld>(bench.specs);
  const int rc = RunAgreement(bench);
  if (rc != 0 || agreementOnly) return rc;

  // Timing runs on the moved boxes too; specs were moved in step in both worlds.
  for (int f = 0; f < kFamilies; ++f) {
    bench.rays[f] = MakeRays(100 + static_cast<unsigned>(f), static_cast<Family>(f), kRaysPerFamily);
  }
  g_bench = &bench;
  std::vector<char*> kept;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--agreement-only") != 0) kept.push_back(argv[i]);
  }
  int args = static_cast<int>(kept.size());
  benchmark::Initialize(&args, kept.data());
  if (benchmark::ReportUnrecognizedArguments(args, kept.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
