// The pool on a warm track: one cell's worth of objects taken and given back
// (a tile model, five obstacles, two clouds), and one frame step of the
// obstacles of six cells. Counters report the scene objects made and the
// heap allocations per iteration, both of which must be 0 once warm.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/TempData.hpp"
#include "core/TrkObstacleDefinition.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameBoot.hpp"
#include "world/PoolingManager.hpp"
#include "world/TrkObstacle.hpp"

namespace {

using Tmpl = std::shared_ptr<const engine::Template>;

const char* const kObstacles[] = {"Barricade", "Bench",    "Hydrant",       "PostBox",       "TrashCan",
                                  "Tree",      "SignDuck", "RampBlueSmall", "RampPinkLongUp"};

// Each benchmark function builds its own Track, so a run begins with a new scene and pool. Because
// scene is declared first, it is destroyed last, after the template pointers.
struct Track {
  engine::Scene scene;
  std::vector<Tmpl> obstacles;
  Tmpl tile, cloud;

  Track() {
    // The library may call a benchmark function several times while it settles on an iteration
    // count. The static initialiser makes the registrations and the resource root happen once per
    // process, before the first template is loaded.
    static const bool registered = [] {
      engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
      engine::RegisterPhysicsComponents(engine::ComponentRegistry::Global());
      RegisterGameComponents(engine::ComponentRegistry::Global());
      engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
      return true;
    }();
    (void)registered;
    engine::Scene::SetCurrent(&scene);
    scene.CreateObject("Pool").AddComponent<PoolingManager>();
    for (const char* name : kObstacles) {
      // A name that fails to load is left out, so the list may be shorter than kObstacles and
      // users index it modulo its size.
      if (Tmpl t = engine::Resources::LoadTemplate(std::string("Obstacles/") + name)) obstacles.push_back(t);
    }
    tile = engine::Resources::LoadTemplate("Environments/ForestTheme/ForestEnv1");
    cloud = engine::Resources::LoadTemplate("Clouds/Cloud1");
  }
  // One loaded obstacle is enough, and it keeps the modulo by obstacles.size() from dividing by
  // zero.
  bool ok() const { return !obstacles.empty() && tile && cloud; }
};

void BM_CellWorthTakenAndReturned(benchmark::State& state) {
  Track track;
  if (!track.ok()) {
    state.SkipWithError("templates missing");
    return;
  }
  std::vector<KitManagedObject*> out;
  // A cycle holds 1 + 5 + 2 = 8 pointers, so the vector never grows and adds nothing to the
  // allocation count.
  out.reserve(16);
  // Runs on across cycles: with all nine templates loaded, the first cycle takes 0 to 4 and the
  // second 5 to 8, then 0.
  std::size_t next = 0;
  auto cycle = [&](float z) {
    out.push_back(PoolingManager::Create(track.tile, engine::Vector3(0, 0, z)));
    for (int i = 0; i < 5; ++i) {
      out.push_back(PoolingManager::Create(track.obstacles[next++ % track.obstacles.size()],
                                           engine::Vector3(0, 0, z + static_cast<float>(i))));
    }
    out.push_back(PoolingManager::Create(track.cloud, engine::Vector3(0, 24, z)));
    out.push_back(PoolingManager::Create(track.cloud, engine::Vector3(17.5f, 24, z)));
    for (KitManagedObject* o : out) PoolingManager::Recycle(o);
    out.clear();
  };
  // That makes 250 obstacle takes, at least 27 for each of nine templates.
  for (int i = 0; i < 50; ++i) cycle(0.0f);  // warm every template's pool

  // Both baselines are read after the warm-up, so the counters cover only the timed cycles.
  const std::size_t objects = track.scene.objectsCreated();
  const long allocations = bench::Allocations();
  float z = 0.0f;
  for (auto _ : state) {
    cycle(z);
    z += 39.99f;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["objects_made"] = static_cast<double>(track.scene.objectsCreated() - objects) / n;
  state.counters["allocs"] = static_cast<double>(bench::Allocations() - allocations) / n;
}
BENCHMARK(BM_CellWorthTakenAndReturned);

void BM_ObstacleFrameStepSixCells(benchmark::State& state) {
  Track track;
  if (!track.ok()) {
    state.SkipWithError("templates missing");
    return;
  }
  // Most shipped obstacles stand still; one in five shuttles between two nodes.
  std::vector<TrkObstacleDefinition> defs(30);
  std::vector<TrkObstacle> obstacles;
  obstacles.reserve(defs.size());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    TrkObstacleDefinition& def = defs[i];
    // The cast to int comes before the subtraction because an unsigned 0 - 1 would wrap.
    // Remainders 0, 1 and 2 give lanes -1.5, 0 and 1.5.
    const float lane = static_cast<float>(static_cast<int>(i % 3) - 1) * 1.5f;
    def.PositionNodes = {engine::Vector3(lane, 0, 0), engine::Vector3(-lane, 0, 0)};
    if (i % 5 == 0) {
      def.NodeWrapMode = TrkObstacleDefinition::WrapPingPong;
      def.MovementActivationDistance = 80.0f;
      def.RotationActivationDistance = 80.0f;
    }
    // Integer division puts five obstacles in each cell: 0 to 4 at z 0, and 25 to 29 at 199.95.
    const engine::Vector3 cell(0, 0, static_cast<float>(i / 5) * 39.99f);
    obstacles.emplace_back(PoolingManager::Create(track.obstacles[i % track.obstacles.size()]), def, nullptr,
                           cell, enCellDir::North);
  }
  engine::Time::BeginFrame(1.0f / 60.0f);
  // Read once the obstacles exist, so taking them from the pool is not counted.
  const long allocations = bench::Allocations();
  float pz = 0.0f;
  for (auto _ : state) {
    TempData::PlayerPosition.z = pz;
    // Counts down from the last index; testing before the decrement ends the loop at 0 without the
    // unsigned index wrapping inside the body.
    for (std::size_t i = obstacles.size(); i-- > 0;) benchmark::DoNotOptimize(obstacles[i].OnUpdate());
    // The player advances 0.2 per iteration and returns to 0 after passing 200, just beyond the
    // last cell's origin, so a long run keeps sweeping the same six cells.
    pz = pz > 200.0f ? 0.0f : pz + 0.2f;
  }
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ObstacleFrameStepSixCells);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
