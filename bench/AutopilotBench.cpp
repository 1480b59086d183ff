// The autopilot riding the shipped game scene at full base speed (runs that
// end are started again). Timed per frame: the autopilot's own step (looking
// at the track, deciding, feeding its gesture) and the whole game-logic frame
// around it; the heap allocations of the autopilot's step are counted too.
// Budget of the whole frame: median 25 us, p99 200 us; the autopilot's step
// must cost less than the game's own (the frame less the autopilot's step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AllocationCounter.hpp"
#include "ShippedGame.hpp"
#include "bot/AutopilotDriver.hpp"
#include "core/GameConstants.hpp"
#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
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
#include "ui/NMenuManager.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

void AutopilotFrame(benchmark::State& state) {
  constexpr int kFrames = 60 * 600;
  for (auto _ : state) {
    engine::MemorySettingsStore store;
    PrepareShippedGame(store, 7);
    TrkSegmentManager::EditorReset();
    {
      engine::Scene scene;
      engine::Scene::SetCurrent(&scene);
      engine::FrameLoop loop(scene);
      if (!StartGameScene(scene)) {
        state.SkipWithError("the game scene did not start");
        return;
      }
      loop.Step(0.0f);
      GameManager* gm = GameManager::Instance();
      GamePlayer* player = GamePlayer::Instance();
      AutopilotDriver driver;
      // The game's own step: the frame without the autopilot's step in it.
      std::vector<double> pilotMicros, frameMicros, gameMicros;
      pilotMicros.reserve(kFrames);
      frameMicros.reserve(kFrames);
      gameMicros.reserve(kFrames);
      double pilot = 0.0;
      long pilotAllocations = 0, allocatingFrames = 0, runs = 0;
      loop.pumpInput = [&] {
        const long before = bench::Allocations();
        const auto start = Clock::now();
        driver.Pump();
        pilot = Micros(Clock::now() - start);
        const long allocated = bench::Allocations() - before;
        pilotAllocations += allocated;
        allocatingFrames += allocated > 0 ? 1 : 0;
      };
      while (static_cast<int>(frameMicros.size()) < kFrames) {
        if (TempData::GameState != GameState::Playing) {
          // As a player starts a run from the main menu (no screen of the
          // last run left on top to take the swipes as taps).
          driver.Reset();
          if (NMenuManager* menus = NMenuManager::Instance()) {
            menus->EndGame();
            menus->ClearToMainMenu();
            menus->PlayGame();
          } else {
            gm->RunAgain();
          }
          ++runs;
        }
        // Full base speed from the first frame on.
        player->timeRunning = GameConstants::TimeTillMaxSpeed;
        const bool riding = !TempData::InCutscene && TempData::GameState == GameState::Playing;
        const auto start = Clock::now();
        loop.Step(kDt);
        const double frame = Micros(Clock::now() - start);
        if (!riding) continue;
        frameMicros.push_back(frame);
        pilotMicros.push_back(pilot);
        gameMicros.push_back(frame - pilot);
      }
      state.counters["pilot_us_median"] = Percentile(pilotMicros, 0.5);
      state.counters["pilot_us_p99"] = Percentile(pilotMicros, 0.99);
      state.counters["pilot_us_max"] = *std::max_element(pilotMicros.begin(), pilotMicros.end());
      state.counters["game_us_median"] = Percentile(gameMicros, 0.5);
      state.counters["game_us_p99"] = Percentile(gameMicros, 0.99);
      state.counters["frame_us_median"] = Percentile(frameMicros, 0.5);
      state.counters["frame_us_p99"] = Percentile(frameMicros, 0.99);
      state.counters["pilot_allocating_frames"] = static_cast<double>(allocatingFrames);
      state.counters["pilot_allocs_total"] = static_cast<double>(pilotAllocations);
      state.counters["runs"] = static_cast<double>(runs);
      state.counters["swipes"] =
          static_cast<double>(driver.stats().swipes[1] + driver.stats().swipes[2] + driver.stats().swipes[3]);
      loop.pumpInput = nullptr;
    }
    BMXEnvironmentManager::Instance().UnloadEnvironment(enCellTag::Utah);
    TrkSegmentManager::EditorReset();
    TempData::TileSpawnList.clear();
    TempData::ResetToInitial();
    SaveData::Attach(nullptr);
    engine::Scene::SetCurrent(nullptr);
  }
}
BENCHMARK(AutopilotFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
