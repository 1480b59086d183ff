// What the widgets add to a rendered frame of the real game at 540×960: the
// game booted as the executable boots it, a run under way with the HUD up
// (the autopilot riding), each frame drawn offscreen and finished. The same
// frames are timed with and without the UI, alternately, so both see the
// same scenes. Counters: median frame times, the UI's draw calls and quads,
// and the heap allocations of building the UI's batch in frames that show
// no character for the first time (that allocates its atlas entry); what
// is left is the batch's buffers growing to the largest frame yet.
// Run it on two cores of llvmpipe with LP_NUM_THREADS=2.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.hpp"
#include "bot/AutopilotDriver.hpp"
#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/OffscreenTarget.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ui/UiRenderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameBoot.hpp"
#include "persistence/SaveData.hpp"
#include "track/GameManager.hpp"
#include "ui/NMenuManager.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kDt = 1.0f / 60.0f;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void BM_FrameWithUi(benchmark::State& state) {
  engine::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.offscreen = true;
  std::string whyNot;
  const std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Open(options, &whyNot);
  if (!window) {
    state.SkipWithError("no GL ES 3.0 context");
    return;
  }
  engine::Screen::width = kWidth;
  engine::Screen::height = kHeight;
  engine::Renderer renderer;
  engine::UiRenderer ui;
  engine::OffscreenTarget target;
  if (!renderer.Init() || !target.Create(kWidth, kHeight)) {
    state.SkipWithError("renderer set-up failed");
    return;
  }
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  RegisterGameComponents(engine::ComponentRegistry::Global());
  TempData::ResetToInitial();
  engine::Time::Reset();
  engine::Random::InitState(7);
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  engine::MemorySettingsStore store;
  SaveData::Attach(&store);
  SaveData::SetCompletedTutorial(true);
  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);
  bool failed = false;
  StartBootScene(scene, &failed);
  engine::FrameLoop loop(scene);
  AutopilotDriver autopilot;
  autopilot.Attach(loop);

  // The first UI frame sets the UI up: fonts, icons, shader.
  bool started = false;
  double setUp = 0.0;
  for (int i = 0; i < 180; ++i) {
    loop.Step(kDt);
    // A second after the game scene stands, its main menu long up.
    if (!started && i >= 90 && GameManager::Instance() && GameManager::Instance()->hasStarted() &&
        NMenuManager::Instance()) {
      NMenuManager::Instance()->PlayGame();
      started = true;
      target.Bind();
      const auto t0 = Clock::now();
      ui.Draw(scene, kWidth, kHeight);
      glFinish();
      setUp = Millis(Clock::now() - t0);
    }
  }

  std::vector<double> with, without, uiOnly, build;
  engine::FontAtlas fonts;
  fonts.AddDefaultFaces(PEDALOSAUR_FONT_DIR);
  const engine::SpriteAtlas sprites;
  engine::UiBatch batch(fonts, sprites);
  engine::UiRenderStats stats;
  long buildAllocations = 0;
  std::size_t builds = 0;
  bool drawUi = false;
  for (auto _ : state) {
    loop.Step(kDt);
    drawUi = !drawUi;
    const auto start = Clock::now();
    target.Bind();
    renderer.Render(scene, engine::Camera::main(), kWidth, kHeight);
    if (drawUi) stats = ui.Draw(scene, kWidth, kHeight);
    glFinish();
    const double ms = Millis(Clock::now() - start);
    state.SetIterationTime(ms / 1000.0);
    (drawUi ? with : without).push_back(ms);
    // The UI alone, over the finished picture, and the CPU side of it.
    if (drawUi) {
      const auto t0 = Clock::now();
      ui.Draw(scene, kWidth, kHeight);
      glFinish();
      uiOnly.push_back(Millis(Clock::now() - t0));
      const long allocationsBefore = bench::Allocations();
      const std::size_t glyphsBefore = fonts.glyphCount();
      const auto t1 = Clock::now();
      batch.Build(scene, engine::Vector2(kWidth, kHeight));
      const long allocated = bench::Allocations() - allocationsBefore;
      build.push_back(Millis(Clock::now() - t1));
      if (fonts.glyphCount() == glyphsBefore) {
        buildAllocations += allocated;
        ++builds;
      }
    }
  }
  autopilot.Detach();
  state.counters["with_ui_p50_ms"] = Median(with);
  state.counters["without_ui_p50_ms"] = Median(without);
  state.counters["ui_alone_p50_ms"] = Median(uiOnly);
  state.counters["ui_batch_cpu_p50_ms"] = Median(build);
  state.counters["ui_draw_calls"] = static_cast<double>(stats.drawCalls);
  state.counters["ui_quads"] = static_cast<double>(stats.quads);
  state.counters["ui_first_frame_ms"] = setUp;
  state.counters["ui_batch_allocations_per_frame"] =
      builds > 0 ? static_cast<double>(buildAllocations) / static_cast<double>(builds) : 0.0;
  engine::Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_FrameWithUi)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
