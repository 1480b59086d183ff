// The rendered frame of the real game at 540×960 and 1080×1920: the game scene booted as
// the executable boots it, the autopilot riding, and each frame drawn into
// an offscreen framebuffer and finished (glFinish), so that the software
// rasteriser's work is inside the time. Counters: median and p99 frame time,
// the median's frames per second, the CPU time of all threads per frame, and
// the most draw calls, instances and triangles of any frame. The draw list
// alone: the renderer's own CPU work. Start-up: the window, the renderer and
// the first frame. Run the small size on two cores of llvmpipe with
// LP_NUM_THREADS=2, the large one on four with LP_NUM_THREADS=4.
#include <benchmark/benchmark.h>

#include "ShippedGame.hpp"
#include "bot/AutopilotDriver.hpp"
#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/OffscreenTarget.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/ShapeSet.hpp"
#include "game/GameBoot.hpp"
#include "persistence/SaveData.hpp"
#include "track/GameManager.hpp"

#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kDt = 1.0f / 60.0f;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the whole process, the rasteriser's threads included: on a
// busy machine it says more about the work than the wall clock does.
double ProcessCpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1))];
}

std::unique_ptr<engine::SdlWindow> OpenWindow(int width, int height) {
  engine::WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  std::string whyNot;
  return engine::SdlWindow::Open(options, &whyNot);
}

void StartGame(engine::Scene& scene, engine::MemorySettingsStore& store) {
  PrepareShippedGame(store, 7);
  engine::Scene::SetCurrent(&scene);
  bool failed = false;
  StartBootScene(scene, &failed);
}

// The window, the renderer and the offscreen picture a drawn benchmark needs.
struct Drawing {
  std::unique_ptr<engine::SdlWindow> window;
  engine::Renderer renderer;
  engine::OffscreenTarget target;

  // False, with the benchmark skipped and the reason given, when it cannot.
  bool Open(benchmark::State& state, int width = kWidth, int height = kHeight) {
    window = OpenWindow(width, height);
    if (!window) {
      state.SkipWithError("no GL ES 3.0 context");
      return false;
    }
    if (!renderer.Init() || !target.Create(width, height)) {
      state.SkipWithError("renderer set-up failed");
      return false;
    }
    return true;
  }
};

void BM_RenderTrackFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  Drawing drawing;
  if (!drawing.Open(state, width, height)) return;
  engine::Renderer& renderer = drawing.renderer;
  engine::OffscreenTarget& target = drawing.target;
  engine::MemorySettingsStore store;
  engine::Scene scene;
  StartGame(scene, store);
  engine::FrameLoop loop(scene);
  AutopilotDriver autopilot;
  autopilot.Attach(loop);
  engine::RenderStats stats, most;
  loop.render = [&] {
    target.Bind();
    stats = renderer.Render(scene, engine::Camera::main(), width, height);
    glFinish();
  };
  // Past the boot wait and the start glide, the run under way.
  bool started = false;
  for (int i = 0; i < 150; ++i) {
    loop.Step(kDt);
    if (!started && GameManager::Instance() && GameManager::Instance()->hasStarted()) {
      GameManager::Instance()->StartNewGame();
      started = true;
    }
  }

  std::vector<double> frames, cpu;
  for (auto _ : state) {
    loop.render = nullptr;
    loop.Step(kDt);
    const double cpuStart = ProcessCpuMillis();
    const auto start = Clock::now();
    target.Bind();
    stats = renderer.Render(scene, engine::Camera::main(), width, height);
    glFinish();
    const double ms = Millis(Clock::now() - start);
    state.SetIterationTime(ms / 1000.0);
    frames.push_back(ms);
    cpu.push_back(ProcessCpuMillis() - cpuStart);
    most.drawCalls = std::max(most.drawCalls, stats.drawCalls);
    most.instances = std::max(most.instances, stats.instances);
    most.triangles = std::max(most.triangles, stats.triangles);
  }
  autopilot.Detach();
  const double median = Percentile(frames, 0.5);
  state.counters["p50_ms"] = median;
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["cpu_p50_ms"] = Percentile(cpu, 0.5);
  state.counters["fps_median"] = median > 0.0 ? 1000.0 / median : 0.0;
  state.counters["draw_calls_max"] = static_cast<double>(most.drawCalls);
  state.counters["instances_max"] = static_cast<double>(most.instances);
  state.counters["triangles_max"] = static_cast<double>(most.triangles);
  engine::Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_RenderTrackFrame)
    ->Args({kWidth, kHeight})
    ->Args({kWidth * 2, kHeight * 2})
    ->ArgNames({"w", "h"})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// The renderer's own CPU work of a frame, without GL: the shapes of the
// riding game gathered, culled, placed and batched.
void BM_DrawListBuild(benchmark::State& state) {
  engine::MemorySettingsStore store;
  engine::Scene scene;
  StartGame(scene, store);
  engine::FrameLoop loop(scene);
  AutopilotDriver autopilot;
  autopilot.Attach(loop);
  bool started = false;
  for (int i = 0; i < 150; ++i) {
    loop.Step(kDt);
    if (!started && GameManager::Instance() && GameManager::Instance()->hasStarted()) {
      GameManager::Instance()->StartNewGame();
      started = true;
    }
  }
  engine::DrawList list;
  const auto& shapes = scene.Extension<engine::ShapeSet>().shapes();
  for (auto _ : state) {
    loop.Step(kDt);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) break;
    const auto start = Clock::now();
    list.Build(shapes, engine::MatricesFor(*camera, static_cast<float>(kWidth) / kHeight),
               static_cast<float>(kHeight));
    state.SetIterationTime(Millis(Clock::now() - start) / 1000.0);
  }
  state.counters["shapes"] = static_cast<double>(shapes.size());
  state.counters["instances"] = static_cast<double>(list.instances().size());
  autopilot.Detach();
  engine::Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_DrawListBuild)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// From nothing to the first drawn frame: the window and context, the
// shaders and meshes, and one frame of the boot scene.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    Drawing drawing;
    if (!drawing.Open(state)) return;
    engine::Renderer& renderer = drawing.renderer;
    engine::OffscreenTarget& target = drawing.target;
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    target.Bind();
    renderer.Render(scene, nullptr, kWidth, kHeight);
    glFinish();
    state.SetIterationTime(Millis(Clock::now() - start) / 1000.0);
    engine::Scene::SetCurrent(nullptr);
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
