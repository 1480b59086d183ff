// The live track on the shipped content. Growth: the rider is moved one cell
// at a time and track growth releases the cell behind and appends whole
// segments ahead, every new cell fully populated (model, coins, arcs, items,
// obstacles, clouds); 10,000 cells per speed step, timed per cell made. The
// scene objects made after the first 50 (and 1,000) cells are counted: the
// budget is 0, but a pool grows whenever more of one kind are out at once
// than ever before, and random segments and clouds keep setting new peaks.
// Frame: the game-logic frame with a rider driven along the cells at full
// base speed, timed, with the heap allocations of each frame counted by what
// the frame did: quiet frames (budget 0), frames that make or populate a
// cell (the cell records only), frames in which a pool grew to a new peak
// (inside the frame's p99 budget, 200 us) and, with the real rider, the
// frames of a run's end (the crash, the popups, the next run's first frame).
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "ShippedGame.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Routine.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameBoot.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/GameManager.hpp"
#include "track/TrkSegmentManager.hpp"
#include "track/stCell.hpp"
#include "world/PoolingManager.hpp"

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
    PrepareShippedGame(store_, 20240611);
    TrkSegmentManager::EditorReset();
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

// What a frame did, told from the live cells, the pools and the run before
// and after it. A frame that sets a pool peak (scene objects or routine
// frames) counts as that, whatever else it did. A run's end is its own kind:
// from the crash through the popups to the first frame of the next run, a
// frame saves progress, frees the rider's objects and opens or starts
// screens, which is work and not a quiet frame. Populating counts whether
// the cell is new or was made earlier.
class FrameKinds {
 public:
  enum Kind { Quiet, Cells, Peak, RunEnd, kKinds };
  static constexpr const char* kNames[kKinds] = {"quiet", "cells", "peak", "run_end"};

  // Read without allocating, so that it can sit inside the counted frame's
  // edges. `runStarted`: the run was started again just before this frame.
  void Before(const GameManager& gm, bool runStarted = false) {
    nextId_ = stCell::NextId();
    made_ = Made();
    ending_ = runStarted || Ending();
    count_ = 0;
    for (const auto& cell : gm.m_cells) {
      if (count_ == seen_.size()) break;
      seen_[count_++] = {cell.get(), cell->id, Flags(*cell)};
    }
  }

  Kind After(const GameManager& gm) const {
    if (Made() != made_) return Peak;
    if (ending_ || Ending()) return RunEnd;
    if (stCell::NextId() != nextId_) return Cells;
    for (const auto& cell : gm.m_cells) {
      for (std::size_t i = 0; i < count_; ++i) {
        if (seen_[i].cell == cell.get() && seen_[i].id == cell->id && seen_[i].flags != Flags(*cell)) {
          return Cells;
        }
      }
    }
    return Quiet;
  }

 private:
  struct Seen {
    const stCell* cell;
    int id;
    int flags;
  };
  static int Flags(const stCell& cell) {
    return (cell.HasInitialized ? 1 : 0) | (cell.HasInitializedObstacles ? 2 : 0) |
           (cell.HasInitializedPowerups ? 4 : 0);
  }
  static std::size_t Made() {
    return (PoolingManager::Manager ? PoolingManager::Manager->ObjectsMade() : 0) +
           engine::Routines::FramesMade();
  }
  static bool Ending() {
    const GamePlayer* player = GamePlayer::Instance();
    return TempData::GameState != GameState::Playing ||
           (player && player->currentPlayerState() == PlayerState::Dead);
  }

  std::array<Seen, 256> seen_{};
  std::size_t count_ = 0;
  int nextId_ = 0;
  std::size_t made_ = 0;
  bool ending_ = false;
};

// Frames of one kind: how many, what they allocated and how long they took.
struct KindTally {
  long frames = 0, allocating = 0, allocations = 0, worst = 0;
  std::vector<double> micros;

  void Add(long allocated, double us) {
    ++frames;
    allocating += allocated > 0 ? 1 : 0;
    allocations += allocated;
    worst = std::max(worst, allocated);
    micros.push_back(us);
  }
};

void ReportKinds(benchmark::State& state, const std::array<KindTally, FrameKinds::kKinds>& tallies) {
  for (int k = 0; k < FrameKinds::kKinds; ++k) {
    const KindTally& t = tallies[static_cast<std::size_t>(k)];
    const std::string name = FrameKinds::kNames[k];
    state.counters[name + "_frames"] = static_cast<double>(t.frames);
    state.counters[name + "_allocating_frames"] = static_cast<double>(t.allocating);
    state.counters[name + "_allocs_total"] = static_cast<double>(t.allocations);
    state.counters[name + "_allocs_worst"] = static_cast<double>(t.worst);
    state.counters[name + "_us_max"] = Percentile(t.micros, 1.0);
  }
}

// Growth alone, one cell ridden per call: into the next cell and past its
// middle, so that the cell behind goes and, when the chain is short, a
// burst of new cells comes. Without transitions the sub-theme stays put;
// with them the transition timer runs as it would at that speed.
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
    // Growth is called here; the scene's frames still run, one per cell
    // ridden, so that game time passes and the segment locks run out.
    game.gm->SetEnabled(false);
    const float secondsPerCell = 1.0f / TempData::PlayerRunSpeed;
    const int firstId = stCell::NextId();
    std::size_t objectsAtWarm = 0;
    std::size_t objectsAtThousand = 0;
    long allocationsAtThousand = 0;
    std::vector<double> perCell;
    double sampleMicros = 0.0;
    int sampleCells = 0;
    while (stCell::NextId() - firstId < kCellsPerStep) {
      stCell* next = TempData::PlayerCurrentCell->GetNextCell();
      if (!next) break;
      PlaceRider(*next, 0.6f);
      game.loop.Step(secondsPerCell);
      TrkSegmentManager::timeSinceTransition =
          transitions ? TrkSegmentManager::timeSinceTransition + secondsPerCell : 0.0f;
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
      if (objectsAtThousand == 0 && stCell::NextId() - firstId >= 1000) {
        objectsAtThousand = game.scene.objectsCreated();
        allocationsAtThousand = bench::Allocations();
      }
    }
    state.counters["cells"] = stCell::NextId() - firstId;
    state.counters["us_per_cell_median"] = Percentile(perCell, 0.5);
    state.counters["us_per_cell_p99"] = Percentile(perCell, 0.99);
    state.counters["objects_after_50"] = static_cast<double>(game.scene.objectsCreated() - objectsAtWarm);
    state.counters["objects_after_1000"] =
        static_cast<double>(game.scene.objectsCreated() - objectsAtThousand);
    // Past the first thousand cells: the cell records and what little pool
    // growth is left.
    state.counters["allocs_per_cell_after_1000"] =
        static_cast<double>(bench::Allocations() - allocationsAtThousand) /
        (stCell::NextId() - firstId - 1000);
    state.counters["cells_max"] = static_cast<double>(game.gm->cellsMax);
  }
}
BENCHMARK(GrowAndRecycle)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0}})
    ->Args({3, 1})
    ->ArgNames({"step", "transitions"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The game-logic frame with the rider moved along as the player controller
// moves it, at full base speed. The game manager's frame step is timed on
// its own and as part of the whole frame (every component's step, routines,
// frees). Frames are told apart by whether they made cells.
void FrameStep(benchmark::State& state) {
  constexpr int kWarmFrames = 3000;
  constexpr int kFrames = 30000;
  for (auto _ : state) {
    Game game;
    if (!game.ok) {
      state.SkipWithError("the game scene did not start");
      return;
    }
    // Stepped here rather than by the scene, to time it alone.
    game.gm->SetEnabled(false);
    TempData::PlayerRunSpeed = GameConstants::MaxSpeed;
    std::vector<double> stepMicros, frameMicros;
    stepMicros.reserve(kFrames);
    frameMicros.reserve(kFrames);
    FrameKinds kinds;
    std::array<KindTally, FrameKinds::kKinds> tallies;
    for (KindTally& t : tallies) t.micros.reserve(kFrames);
    long busyAllocations = 0, busyCells = 0;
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
      kinds.Before(*game.gm);
      const long allocations = bench::Allocations();
      const auto start = Clock::now();
      game.gm->FrameStep();
      const auto stepped = Clock::now();
      game.loop.Step(kDt);
      const auto end = Clock::now();
      const long allocated = bench::Allocations() - allocations;
      if (frame < kWarmFrames) continue;
      stepMicros.push_back(Micros(stepped - start));
      frameMicros.push_back(Micros(end - start));
      const FrameKinds::Kind kind = kinds.After(*game.gm);
      tallies[kind].Add(allocated, Micros(end - start));
      if (kind == FrameKinds::Cells) {
        busyAllocations += allocated;
        busyCells += stCell::NextId() - ids;
      }
    }
    state.counters["step_us_median"] = Percentile(stepMicros, 0.5);
    state.counters["step_us_p99"] = Percentile(stepMicros, 0.99);
    state.counters["frame_us_median"] = Percentile(frameMicros, 0.5);
    state.counters["frame_us_p99"] = Percentile(frameMicros, 0.99);
    ReportKinds(state, tallies);
    // Of the frames that made or populated cells (no new pool peak), per cell made.
    state.counters["cells_allocs_per_cell_made"] =
        busyCells ? static_cast<double>(busyAllocations) / static_cast<double>(busyCells) : 0.0;
  }
}
BENCHMARK(FrameStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole game-logic frame of a run in progress with the real controller
// at full speed: sub-steps, ground, wheel, side and shadow rays, the sampled
// path (pickups and the forward test), the cells and track growth. The rider
// is kept invincible so obstacles do not end the run; a drowning does, and
// then the next run starts at once (counted).
void RiderFrame(benchmark::State& state) {
  constexpr int kWarmFrames = 600;
  constexpr int kFrames = 30000;
  for (auto _ : state) {
    Game game;
    if (!game.ok || !GamePlayer::Instance()) {
      state.SkipWithError("the game scene or its player did not start");
      return;
    }
    GamePlayer& player = *GamePlayer::Instance();
    TempData::GameState = GameState::MainMenu;
    game.loop.Step(0.0f);
    game.gm->StartNewGame();
    std::vector<double> frameMicros;
    frameMicros.reserve(kFrames);
    long runs = 1;
    FrameKinds kinds;
    std::array<KindTally, FrameKinds::kKinds> tallies;
    for (KindTally& t : tallies) t.micros.reserve(kFrames);
    double distance = 0.0;
    bool runStarted = false;
    // PEDALOSAUR_BENCH_TRACE=1: the call stacks of the allocations of every quiet
    // frame and run's end, to stderr.
    const bool trace = std::getenv("PEDALOSAUR_BENCH_TRACE") != nullptr;
    for (int frame = 0; frame < kWarmFrames + kFrames; ++frame) {
      if (TempData::GameState != GameState::Playing) {
        distance += TempData::DistanceThisRun;
        game.gm->RunAgain();
        ++runs;
        runStarted = true;
      }
      player.timeRunning = GameConstants::TimeTillMaxSpeed;
      TempData::InvincibilityTimeRemaining = 100.0f;
      kinds.Before(*game.gm, std::exchange(runStarted, false));
      if (trace) bench::StartTrace();
      const long allocations = bench::Allocations();
      const auto start = Clock::now();
      game.loop.Step(kDt);
      const auto end = Clock::now();
      const long allocated = bench::Allocations() - allocations;
      if (trace) bench::StopTrace();
      if (frame < kWarmFrames) continue;
      frameMicros.push_back(Micros(end - start));
      const FrameKinds::Kind kind = kinds.After(*game.gm);
      tallies[kind].Add(allocated, Micros(end - start));
      if (trace && (kind == FrameKinds::Quiet || kind == FrameKinds::RunEnd) && allocated > 0) {
        bench::PrintTrace(
            (std::string(FrameKinds::kNames[kind]) + " frame " + std::to_string(frame)).c_str());
      }
    }
    distance += TempData::DistanceThisRun;
    state.counters["frame_us_median"] = Percentile(frameMicros, 0.5);
    state.counters["frame_us_p99"] = Percentile(frameMicros, 0.99);
    state.counters["frame_us_max"] = Percentile(frameMicros, 1.0);
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["distance"] = distance;
    ReportKinds(state, tallies);
  }
}
BENCHMARK(RiderFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
