// The summary's record of frame times over a 360,000 s run at 60 Hz: the
// time per frame recorded, the heap allocations while recording (0: the
// record's size is fixed when it is made) and its median and p99.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include "engine/base/LogHistogram.hpp"

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::int64_t kFrames = 360000LL * 60;

void BM_RecordALongRunsFrames(benchmark::State& state) {
  // Frame times like a headless run's: a few microseconds, a long tail.
  std::mt19937_64 random(5);
  std::lognormal_distribution<double> micros(2.1, 0.5);
  std::vector<double> samples(4096);
  for (double& s : samples) s = micros(random);
  for (auto _ : state) {
    engine::LogHistogram record(0.1, 1e8, 1.01);
    const long allocations = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < kFrames; ++i) record.Add(samples[static_cast<std::size_t>(i) & 4095]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - allocations);
    state.counters["ns_per_frame"] = seconds * 1e9 / static_cast<double>(kFrames);
    state.counters["median_us"] = record.Quantile(0.5);
    state.counters["p99_us"] = record.Quantile(0.99);
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_RecordALongRunsFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
