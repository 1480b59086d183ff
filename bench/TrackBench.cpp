// The live track on the shipped content. Growth: the rider is moved one cell
// at a time and track growth releases the cell behind and appends whole
// segments ahead, every new cell fully populated (model, coins, arcs, items,
// obstacles, clouds); 10,000 cells per speed step, timed per cell made, and
// the scene objects made after the first 50 cells counted (the pools are
// warm by then, so the answer should be 0). Frame: the whole game-logic
// frame with a rider driven along the cells at full base speed, timed, with
// the heap allocations of each frame counted (0 wanted in frames that make
// no cell; a frame that makes cells may allocate the cell records only).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/GameBoot.hpp"
#include "core/GameManager.hpp"
#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "persistence/SaveData.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/TrkSegmentManager.hpp"
#include "track/stCell.hpp"

namespace {
std::atomic<long> g_allocations{0};

void* CountedAlloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kCellsPerStep = 10000;
constexpr int kWarmCells = 50;
constexpr int kCellsPerSample = 100;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  return samples[index];
}

// The game scene as the game starts it, for a player past the tutorial.
class Game {
 public:
  Game() {
    static const bool registered = [] {
      engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
      RegisterGameComponents(engine::ComponentRegistry::Global());
      return true;
    }();
    (void)registered;
    TempData::ResetToInitial();
    TrkSegmentManager::EditorReset();
    engine::Time::Reset();
    engine::Random::InitState(20240611);
    engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
    SaveData::Attach(&store_);
    SaveData::SetCompletedTutorial(true);
    engine::Scene::SetCurrent(&scene);
    ok = StartGameScene(scene);
    gm = GameManager::Instance();
    ok = ok && gm;
    if (ok) {
      TempData::GameState = GameState::Playing;
      TempData::PlayerCurrentCell = gm->m_cells.front().get();
      TempData::PlayerTimer = 0.348f;
    }
  }
  ~Game() {
    BMXEnvironmentManager::Instance().UnloadEnvironment(enCellTag::Utah);
    TempData::TileSpawnList.clear();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  GameManager* gm = nullptr;
  bool ok = false;

 private:
  engine::MemorySettingsStore store_;
};

void PlaceRider(stCell& cell, float timer) {
  TempData::PlayerCurrentCell = &cell;
  TempData::PlayerTimer = timer;
  TempData::PlayerPosition =
      cell.CellPosition +
      engine::Vector3(0.0f, 0.0f, timer * GameConstants::CellSpacing - GameConstants::CellSpacing / 2);
}

// Growth alone, one cell ridden per call: into the next cell and past its
// middle, so that the cell behind goes and, when the chain is short, a
// burst of new cells comes.
void GrowAndRecycle(benchmark::State& state) {
  const auto step = static_cast<std::size_t>(state.range(0));
  const bool transitions = state.range(1) != 0;
  for (auto _ : state) {
    Game game;
    if (!game.ok) {
      state.SkipWithError("the game scene did not start");
      return;
    }
    TempData::PlayerRunSpeed = TrkSegmentManager::spawnSpeeds[step];
    const int firstId = stCell::NextId();
    std::size_t objectsAtWarm = 0;
    std::vector<double> perCell;
    double sampleMicros = 0.0;
    int sampleCells = 0;
    while (stCell::NextId() - firstId < kCellsPerStep) {
      stCell* next = TempData::PlayerCurrentCell->GetNextCell();
      if (!next) break;
      PlaceRider(*next, 0.6f);
      // A cell takes 1 / speed seconds to ride; the transition timer counts them.
      TrkSegmentManager::timeSinceTransition =
          transitions ? TrkSegmentManager::timeSinceTransition + 1.0f / TempData::PlayerRunSpeed : 0.0f;
      const int before = stCell::NextId();
      const auto start = Clock::now();
      game.gm->CreateNewCellsIfNeeded(false);
      sampleMicros += Micros(Clock::now() - start);
      sampleCells += stCell::NextId() - before;
      if (sampleCells >= kCellsPerSample) {
        perCell.push_back(sampleMicros / sampleCells);
        sampleMicros = 0.0;
        sampleCells = 0;
      }
      if (objectsAtWarm == 0 && stCell::NextId() - firstId >= kWarmCells) {
        objectsAtWarm = game.scene.objectsCreated();
      }
    }
    state.counters["cells"] = stCell::NextId() - firstId;
    state.counters["us_per_cell_median"] = Percentile(perCell, 0.5);
    state.counters["us_per_cell_p99"] = Percentile(perCell, 0.99);
    state.counters["objects_after_50"] =
        static_cast<double>(game.scene.objectsCreated() - objectsAtWarm);
    state.counters["cells_max"] = static_cast<double>(game.gm->cellsMax);
  }
}
BENCHMARK(GrowAndRecycle)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0}})
    ->Args({3, 1})
    ->ArgNames({"step", "transitions"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The whole game-logic frame, the rider moved along as the player controller
// moves it at full base speed.
void FrameStep(benchmark::State& state) {
  constexpr int kWarmFrames = 3000;
  constexpr int kFrames = 30000;
  for (auto _ : state) {
    Game game;
    if (!game.ok) {
      state.SkipWithError("the game scene did not start");
      return;
    }
    TempData::PlayerRunSpeed = GameConstants::MaxSpeed;
    std::vector<double> micros;
    micros.reserve(kFrames);
    long quietFrames = 0, quietAllocations = 0, quietWorst = 0;
    long busyFrames = 0, busyAllocations = 0, busyCells = 0;
    for (int frame = 0; frame < kWarmFrames + kFrames; ++frame) {
      float timer = TempData::PlayerTimer + kDt * TempData::PlayerRunSpeed;
      stCell* cell = TempData::PlayerCurrentCell;
      if (timer >= 1.0f) {
        if (stCell* next = cell->GetNextCell()) {
          cell = next;
          timer -= 1.0f;
        } else {
          timer = 1.0f;
        }
      }
      PlaceRider(*cell, timer);
      const int ids = stCell::NextId();
      const long allocations = g_allocations.load(std::memory_order_relaxed);
      const auto start = Clock::now();
      game.loop.Step(kDt);
      const double us = Micros(Clock::now() - start);
      const long allocated = g_allocations.load(std::memory_order_relaxed) - allocations;
      if (frame < kWarmFrames) continue;
      micros.push_back(us);
      if (stCell::NextId() == ids) {
        ++quietFrames;
        quietAllocations += allocated;
        quietWorst = std::max(quietWorst, allocated);
      } else {
        ++busyFrames;
        busyAllocations += allocated;
        busyCells += stCell::NextId() - ids;
      }
    }
    state.counters["frame_us_median"] = Percentile(micros, 0.5);
    state.counters["frame_us_p99"] = Percentile(micros, 0.99);
    state.counters["quiet_frames"] = static_cast<double>(quietFrames);
    state.counters["quiet_allocs_total"] = static_cast<double>(quietAllocations);
    state.counters["quiet_allocs_worst"] = static_cast<double>(quietWorst);
    state.counters["growth_frames"] = static_cast<double>(busyFrames);
    state.counters["growth_allocs_per_cell"] =
        busyCells ? static_cast<double>(busyAllocations) / static_cast<double>(busyCells) : 0.0;
  }
}
BENCHMARK(FrameStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
