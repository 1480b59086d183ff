#include "DesktopSession.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/LogHistogram.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/SdlHaptics.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/OffscreenTarget.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ui/UiRenderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/FrameLoop.hpp"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {
// Below 15 frames a second the game slows down rather than skip ahead.
constexpr float kMaxStep = 1.0f / 15.0f;

double Round2(double v) { return std::round(v * 100.0) / 100.0; }
}  // namespace

struct DesktopSession::State {
  Options options;
  std::unique_ptr<engine::SdlWindow> window;
  std::optional<engine::SdlHaptics> haptics;
  engine::Renderer renderer;
  engine::UiRenderer ui;
  std::optional<engine::OffscreenTarget> picture;
  std::chrono::steady_clock::time_point lastFrame;
  bool firstFrame = true;
  bool firstDrawn = false;
  bool warmingScene = true;
  bool warmingUi = true;
  bool glyphsPrepared = false;
  double firstFrameMs = 0.0;
  std::optional<double> menuPlayableMs;
  double frameMsMaxAfterFirst = 0.0;
  std::optional<std::chrono::steady_clock::time_point> lastDrawn;
  // Wall time between drawn frames, in 1% wide bins from 1 µs to 100 s, so
  // that a window open for hours still keeps a bounded record.
  engine::LogHistogram frameMs{0.001, 1e5, 1.01};
  std::size_t drawCallsMax = 0;
  // PEDALOSAUR_FRAME_LOG set: one line a drawn frame on standard error, to
  // find which frames run long and in which part.
  bool frameLog = false;
  std::size_t drawnFrames = 0;
};

DesktopSession::DesktopSession(std::unique_ptr<State> state) : state_(std::move(state)) {}
DesktopSession::~DesktopSession() {
  if (state_->haptics) engine::Haptics::Install(nullptr);
}

std::unique_ptr<DesktopSession> DesktopSession::Open(const Options& options) {
  auto state = std::make_unique<State>();
  state->options = options;
  const char* frameLog = std::getenv("PEDALOSAUR_FRAME_LOG");
  state->frameLog = frameLog && *frameLog && std::string_view(frameLog) != "0";
  engine::WindowOptions wo;
  wo.width = options.windowWidth;
  wo.height = options.windowHeight;
  wo.title = "Pedalosaur";
  wo.safeArea = options.safeArea;
  const bool picture = !options.screenshotPath.empty();
  std::string whyNot;
  // A picture needs no display: SDL's offscreen driver first, then whatever
  // display there is (a virtual one, say).
  if (picture) {
    wo.offscreen = true;
    wo.drawsIntoTargets = true;
    state->window = engine::SdlWindow::Open(wo, &whyNot);
    wo.offscreen = false;
    wo.drawsIntoTargets = false;
  }
  if (!state->window) state->window = engine::SdlWindow::Open(wo, &whyNot);
  if (!state->window) {
    engine::Log::Info("No window ({}); running headless", whyNot);
    return nullptr;
  }
  if (!state->renderer.Init()) {
    engine::Log::Info("No renderer; running headless");
    return nullptr;
  }
  if (picture) {
    state->picture.emplace();
    if (!state->picture->Create(state->window->width(), state->window->height())) return nullptr;
  }
  state->haptics.emplace(*state->window);
  engine::Haptics::Install(&*state->haptics);
  engine::Log::Info("Window {}x{} ({})", state->window->width(), state->window->height(),
                    state->window->driver());
  return std::unique_ptr<DesktopSession>(new DesktopSession(std::move(state)));
}

void DesktopSession::Attach(engine::FrameLoop& loop, engine::Scene& scene) {
  State* s = state_.get();
  loop.pumpInput = [s] { s->window->PumpEvents(); };
  loop.render = [s, &scene] {
    engine::SdlWindow& w = *s->window;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    if (s->picture) s->picture->Bind();
    // The frames after the first (the loading screen's, which draw little)
    // take the driver's first-use work, one piece a frame, so that the
    // first frame of the game scene does not.
    if (s->firstDrawn && s->warmingScene) {
      s->warmingScene = s->renderer.WarmUp(w.width(), w.height());
    } else if (s->firstDrawn && s->warmingUi) {
      if (!s->glyphsPrepared) {
        // What the game scene's first frame shows: the main menu and its bar.
        // A run's texts (the HUD's digits, the popups) bake a few glyphs a
        // frame when first shown, which costs those frames less than it would
        // add to start-up here.
        s->ui.PrepareGlyphsOf({"UI/MainMenu", "UI/TopBar"});
        s->glyphsPrepared = true;
      }
      s->warmingUi = s->ui.WarmUp(w.width(), w.height());
    }
    const auto tWarm = Clock::now();
    const engine::RenderStats scene3d =
        s->renderer.Render(scene, engine::Camera::main(), w.width(), w.height());
    const auto tScene = Clock::now();
    const std::size_t uiCalls = s->ui.Draw(scene, w.width(), w.height()).drawCalls;
    const auto tUi = Clock::now();
    const std::size_t drawCalls = scene3d.drawCalls + uiCalls;
    s->drawCallsMax = std::max(s->drawCallsMax, drawCalls);
    if (s->picture) {
      engine::OffscreenTarget::BindDefault();
      // Each frame done before the next, so that memory stays flat and the
      // frame times are what drawing costs.
      engine::OffscreenTarget::FinishFrames();
    } else {
      w.Swap();
    }
    const auto now = std::chrono::steady_clock::now();
    if (s->lastDrawn) {
      const double ms = std::chrono::duration<double, std::milli>(now - *s->lastDrawn).count();
      s->frameMs.Add(ms);
      s->frameMsMaxAfterFirst = std::max(s->frameMsMaxAfterFirst, ms);
      if (s->frameLog) {
        const auto part = [](Clock::time_point a, Clock::time_point b) {
          return std::chrono::duration<double, std::milli>(b - a).count();
        };
        std::fprintf(stderr,
                     "frame %zu ms %.2f step %.2f warm %.2f scene %.2f ui %.2f finish %.2f draws %zu+%zu "
                     "instances %zu glyphs %zu\n",
                     s->drawnFrames, ms, ms - part(t0, now), part(t0, tWarm), part(tWarm, tScene),
                     part(tScene, tUi), part(tUi, now), scene3d.drawCalls, uiCalls, scene3d.instances,
                     s->ui.fonts().glyphCount());
      }
    }
    ++s->drawnFrames;
    s->lastDrawn = now;
    if (!s->firstDrawn) {
      s->firstDrawn = true;
      s->firstFrameMs = engine::Time::realtimeSinceStartup() * 1000.0;
      engine::Log::Info("First frame drawn {:.0f} ms after start", s->firstFrameMs);
#ifdef __GLIBC__
      // Loading's scratch (parsed JSON, baked glyphs, shader builds) is free
      // by now; hand its pages back rather than carry them for the session.
      malloc_trim(0);
#endif
    }
  };
}

float DesktopSession::NextStep() {
  State& s = *state_;
  if (s.picture) return s.options.dt;
  const auto now = std::chrono::steady_clock::now();
  float dt = s.options.dt;
  if (!s.firstFrame) {
    dt = std::chrono::duration<float>(now - s.lastFrame).count();
  }
  s.firstFrame = false;
  s.lastFrame = now;
  return std::clamp(dt, 1e-4f, kMaxStep);
}

void DesktopSession::MarkMenuPlayable() {
  State& s = *state_;
  if (s.menuPlayableMs || !s.firstDrawn) return;
  s.menuPlayableMs = engine::Time::realtimeSinceStartup() * 1000.0;
  engine::Log::Info("Main menu playable {:.0f} ms after start", *s.menuPlayableMs);
}

bool DesktopSession::menuPlayable() const { return state_->menuPlayableMs.has_value(); }

bool DesktopSession::quitRequested() const { return engine::Application::quitRequested(); }

bool DesktopSession::Finish() {
  State& s = *state_;
  if (!s.picture) return true;
  const int width = s.picture->width();
  const int height = s.picture->height();
  // No frame is drawn after this one. What the driver holds for drawing
  // goes back before the picture's copy is taken, and the context with the
  // framebuffer before the encoder takes its own MB: else either would set
  // the run's peak.
  s.renderer.Release();
  s.ui.Release();
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  s.picture->Bind();
  const std::vector<std::uint8_t> pixels = engine::ReadPixels(width, height);
  engine::OffscreenTarget::BindDefault();
  s.picture.reset();
  if (s.haptics) engine::Haptics::Install(nullptr);
  s.haptics.reset();
  s.window.reset();
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  return engine::WritePng(s.options.screenshotPath, width, height, pixels);
}

nlohmann::json DesktopSession::RenderSummary() const {
  const State& s = *state_;
  const double medianMs = s.frameMs.Quantile(0.5);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives the peak in kilobytes.
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return {{"fps_median", medianMs > 0.0 ? Round2(1000.0 / medianMs) : 0.0},
          {"frame_ms_p99", Round2(s.frameMs.Quantile(0.99))},
          {"frame_ms_max_after_first", Round2(s.frameMsMaxAfterFirst)},
          {"startup_ms", s.menuPlayableMs ? nlohmann::json(Round2(*s.menuPlayableMs)) : nlohmann::json()},
          {"first_frame_ms", Round2(s.firstFrameMs)},
          {"peak_rss_mb", Round2(peakMb)},
          {"draw_calls_max", s.drawCallsMax}};
}
