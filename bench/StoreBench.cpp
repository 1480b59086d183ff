// Save() of 30 changed keys into a real file with WAL and synchronous FULL,
// which is what a run end or a menu push costs. The temporary folder decides
// the file system measured: point TMPDIR at the disk the game would use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/SqliteSettingsStore.hpp"
#include "fixtures/SqliteWriteWatch.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 30;

double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  return samples[index];
}

void BM_SaveThirtyKeys(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const fs::path dir = pattern;
  {
    auto store = engine::SqliteSettingsStore::Open(dir / "settings.db");
    if (!store->OnDisk()) {
      state.SkipWithError("store is not on disk");
      return;
    }
    std::vector<std::string> keys;
    for (int k = 0; k < kKeys; ++k) keys.push_back("Key" + std::to_string(k));

    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int round = 0;
    for (auto _ : state) {
      ++round;
      // Mostly ints, as the saved data is; secure ints add a string each.
      for (int k = 0; k < kKeys; ++k) {
        const std::string& key = keys[static_cast<std::size_t>(k)];
        if (k % 6 == 4) {
          store->SetFloat(key, static_cast<float>(round) * 0.25f);
        } else if (k % 6 == 5) {
          store->SetString(key, std::to_string(round * 7919));
        } else {
          store->SetInt(key, round + k);
        }
      }
      const auto start = std::chrono::steady_clock::now();
      const bool saved = store->Save();
      const auto stop = std::chrono::steady_clock::now();
      if (!saved) {
        state.SkipWithError("Save() failed");
        break;
      }
      const double seconds = std::chrono::duration<double>(stop - start).count();
      state.SetIterationTime(seconds);
      micros.push_back(seconds * 1e6);
    }
    if (!micros.empty()) {
      state.counters["median_us"] = Percentile(micros, 0.5);
      state.counters["p99_us"] = Percentile(micros, 0.99);
      state.counters["max_us"] = Percentile(micros, 1.0);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_SaveThirtyKeys)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// What a save costs the disk, counted under SQLite's file layer: bytes per
// save of changed keys, per save of unchanged ones, and the largest size each
// file reached over many saves. A small phone's free space is what matters.
void BM_SaveBytes(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const fs::path dir = pattern;
  SqliteWriteWatch& watch = SqliteWriteWatch::Get();
  watch.Reset();
  std::int64_t changedBytes = 0, unchangedBytes = 0, saves = 0, shmPeak = 0;
  {
    auto store = engine::SqliteSettingsStore::Open(dir / "settings.db");
    std::vector<std::string> keys;
    for (int k = 0; k < kKeys; ++k) keys.push_back("Key" + std::to_string(k));
    int round = 0;
    for (auto _ : state) {
      ++round;
      for (int k = 0; k < kKeys; ++k) store->SetInt(keys[static_cast<std::size_t>(k)], round + k);
      std::int64_t before = watch.bytesWritten;
      if (!store->Save()) {
        state.SkipWithError("Save() failed");
        break;
      }
      changedBytes += watch.bytesWritten - before;
      // The same values again, as a menu push after nothing changed does.
      for (int k = 0; k < kKeys; ++k) store->SetInt(keys[static_cast<std::size_t>(k)], round + k);
      before = watch.bytesWritten;
      store->Save();
      unchangedBytes += watch.bytesWritten - before;
      ++saves;
      std::error_code ec;
      const auto shm = fs::file_size(dir / "settings.db-shm", ec);
      if (!ec) shmPeak = std::max(shmPeak, static_cast<std::int64_t>(shm));
    }
  }
  if (saves > 0) {
    std::error_code ec;
    state.counters["changed_bytes_per_save"] = static_cast<double>(changedBytes) / static_cast<double>(saves);
    state.counters["unchanged_bytes_per_save"] =
        static_cast<double>(unchangedBytes) / static_cast<double>(saves);
    state.counters["peak_db_bytes"] = static_cast<double>(watch.PeakOf("settings.db"));
    state.counters["peak_wal_bytes"] = static_cast<double>(watch.PeakOf("settings.db-wal"));
    state.counters["peak_shm_bytes"] = static_cast<double>(shmPeak);
    state.counters["final_db_bytes"] = static_cast<double>(fs::file_size(dir / "settings.db", ec));
  }
  watch.Reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_SaveBytes)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
