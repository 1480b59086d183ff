// Start-up cost of the level data: both files read, parsed, resolved and
// published, as the game scene does it once (budget 5 ms together). The
// shipped files are measured when present; a generated set about the size
// the game needs shows the cost regardless, and the test fixtures the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Format.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameBoot.hpp"
#include "track/KitSegmentLoader.hpp"
#include "track/KitTileLoader.hpp"
#include "track/LevelDataError.hpp"
#include "track/LevelDataValidator.hpp"
#include "track/TrkSegmentManager.hpp"

namespace {

// Sorts its own copy, so the caller's samples keep their order. Needs at least one sample, as
// size() - 1 would wrap on none, and a fraction from 0 to 1. The index is cut down, not
// interpolated: with 300 samples, 0.99 * 299 = 296.01 picks index 296, leaving three slower ones
// above it.
double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  return samples[index];
}

// 150 tiles with coins, arcs, powerups and obstacles; 120 segments of 2 to 6
// tiles, a fifth of them for any location.
std::string GeneratedTiles() {
  static const char* const kObstacles[] = {"BARRICADE", "BENCH",           "TREE",
                                           "SIGN_DUCK", "RAMP_BLUE_SMALL", "POND"};
  std::string out = R"({"Tiles":[)";
  for (int t = 0; t < 150; ++t) {
    if (t) out += ',';
    out += fmt::format(R"({{"Name":"Tile {}","Type":"{}","CoinLocations":[)", t,
                       t % 25 == 0 ? "AreaTransition" : "Run");
    // The ".5" is pasted on as text, so it moves negative numbers away from zero: c = 0 gives
    // "-1,0.5,-18.5", c = 5 gives "1,0.5,-3.5" and c = 6 gives "-1,0.5,0.5".
    for (int c = 0; c < 10; ++c)
      out += fmt::format(R"({}"{},0.5,{}.5")", c ? "," : "", c % 3 - 1, c * 3 - 18);
    // This piece is appended without fmt, so its braces are single; in the formatted pieces around
    // it a literal brace is doubled.
    out += R"(],"CoinCurveData":[{"JumpType":"STANDARD","Position":"0,0,-4.5"},)"
           R"({"JumpType":"RAMP","Position":"1.5,0,6","MinCoins":"5","MaxCoins":"9","FromCenter":"true"}],)"
           R"("Powerups":[{"type":"Random","chance":"30","UseGlobalChance":"True","location":"-1.5,0.3,2"},)"
           R"({"type":"Water","location":"1.5,0.3,-12"}],"Obstacles":[)";
    // Four consecutive entries of the six types, so no tile repeats one: tile 4 gets
    // RAMP_BLUE_SMALL, POND, BARRICADE and BENCH. Their first nodes lie 9 apart, from -15 to 12,
    // and each second node is 5 further on.
    for (int o = 0; o < 4; ++o) {
      out += fmt::format(
          R"({}{{"type":"{}","animation":"{}","hitSound":"","locationNodes":["{},0,{}","{},0,{}"],"CoinLocations":["0,1.2,{}"]}})",
          o ? "," : "", kObstacles[(t + o) % 6], o % 2 ? "HIT_JUMP" : "", o - 1.5, o * 9 - 15, o - 1.5,
          o * 9 - 10, o * 9 - 15);
    }
    out += "]}";
  }
  return out + "]}";
}

std::string GeneratedSegments() {
  static const char* const kLocations[] = {"",         "City",     "Park",      "City2",     "Park2",
                                           "FromCity", "FromPark", "FromCity2", "FromPark2", "Tutorial"};
  std::string out = R"({"Segments":[)";
  for (int s = 0; s < 120; ++s) {
    if (s) out += ',';
    out += fmt::format(R"({{"Name":"Segment {}","Tiles":[)", s);
    // The modulo keeps every name within the 150 generated tiles. Segment 64 starts at 448 % 150 =
    // 148 and has six tiles, so it runs 148, 149, 0, 1, 2, 3.
    for (int t = 0; t < 2 + s % 5; ++t) out += fmt::format(R"({}"Tile {}")", t ? "," : "", (s * 7 + t) % 150);
    // Segment 12, for example, gets minimum 0.45, maximum 0.7, time 0 and location "Park". The
    // minimum is written as a quoted string and the maximum as a bare number, so the text holds
    // both forms.
    out += fmt::format(
        R"(],"MinSpawnDistance":"{}","MaxSpawnDistance":{},"TimeUntilNextAllowed":{},"location":"{}"}})",
        s % 3 ? 0.5 : 0.45, s % 4 ? 0.0 : 0.7, s % 2 ? 10 : 0, kLocations[s % 5 == 0 ? 0 : s % 10]);
  }
  return out + "]}";
}

// One start-up: a fresh scene, its loaders and an empty scheduler, then the
// two loads. Only the loads are timed.
template <typename LoadBoth>
void Measure(benchmark::State& state, LoadBoth loadBoth) {
  std::vector<double> micros;
  for (auto _ : state) {
    // Every pass starts from a reset segment manager, so no pass builds on what the one before it
    // published.
    TrkSegmentManager::EditorReset();
    engine::Scene scene;
    engine::SceneObject& level = scene.CreateObject("Level Data");
    // Both loaders are added before the clock starts, because loadBoth reaches them through static
    // calls or Instance() instead of being handed them.
    level.AddComponent<KitTileLoader>();
    level.AddComponent<KitSegmentLoader>();
    const auto start = std::chrono::steady_clock::now();
    try {
      loadBoth();
    } catch (const LevelDataError& e) {
      // A failed load ends the whole benchmark with the loader's message, and its time is not
      // recorded.
      state.SkipWithError(e.what());
      break;
    }
    const auto stop = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(stop - start).count();
    // The library wants seconds, while the samples for the percentiles are kept in microseconds.
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
  }
  TrkSegmentManager::EditorReset();
  // Empty when the very first load failed; Percentile must not be called then.
  if (!micros.empty()) {
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["budget_us"] = 5000;
  }
}

void LoadFiles(benchmark::State& state, const std::string& root, const char* tiles, const char* segments) {
  // Only the tile file is looked for. The names carry no folder or extension; this check adds them
  // itself.
  if (!std::filesystem::exists(root + "/JSON/LevelData/" + tiles + ".json")) {
    state.SkipWithError("level data files not found");
    return;
  }
  engine::Resources::SetRoot(root);
  // Tiles are loaded before the segments, which refer to them by name.
  Measure(state, [&] {
    KitTileLoader::Load(tiles);
    KitSegmentLoader::Load(segments);
  });
}

void BM_LoadShipped(benchmark::State& state) {
  LoadFiles(state, std::string(PEDALOSAUR_ASSET_DIR) + "/Resources", "ServerData_tiles",
            "ServerData_segments");
}

void BM_LoadFixtures(benchmark::State& state) {
  LoadFiles(state, std::string(PEDALOSAUR_FIXTURE_DIR) + "/LevelData", "Fixture_tiles", "Fixture_segments");
}

void BM_LoadGenerated(benchmark::State& state) {
  // The texts are built once, ahead of the timing, and loaded from memory, so this figure contains
  // neither their generation nor any file reading.
  const std::string tiles = GeneratedTiles();
  const std::string segments = GeneratedSegments();
  state.counters["bytes"] = static_cast<double>(tiles.size() + segments.size());
  Measure(state, [&] {
    KitTileLoader::Instance()->LoadFromText(tiles, "generated_tiles");
    KitSegmentLoader::Instance()->LoadFromText(segments, "generated_segments");
  });
}

// The validator's whole pass over the shipped content: both files parsed
// and checked, and every template loaded afresh and inspected.
void BM_ValidateShipped(benchmark::State& state) {
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  RegisterGameComponents(engine::ComponentRegistry::Global());
  const std::string root = std::string(PEDALOSAUR_ASSET_DIR) + "/Resources";
  std::vector<double> micros;
  std::size_t problems = 0;
  for (auto _ : state) {
    // Has to be repeated in each pass, and before the clock starts: otherwise later passes would
    // find templates already cached and measure less work.
    engine::Resources::SetRoot(root);  // empties the template cache
    const auto start = std::chrono::steady_clock::now();
    const LevelDataReport report = ValidateLevelData();
    const auto end = std::chrono::steady_clock::now();
    problems += report.problems.size();
    const double us = std::chrono::duration<double, std::micro>(end - start).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  // Summed over all passes, not per pass: 2 problems in the content show as 100 after 50
  // iterations.
  state.counters["problems"] = static_cast<double>(problems);
}

// UseManualTime makes the library take the value given to SetIterationTime, which keeps scene
// set-up and resets out of the result. The fixed iteration counts also fix the number of samples
// behind each percentile: with 50 here, p99 is index 48, the second slowest.
BENCHMARK(BM_ValidateShipped)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadShipped)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadGenerated)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFixtures)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
