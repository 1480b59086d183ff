#include "DesktopSession.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/OffscreenTarget.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ui/UiRenderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/FrameLoop.hpp"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {
// Below 15 frames a second the game slows down rather than skip ahead.
constexpr float kMaxStep = 1.0f / 15.0f;
}  // namespace

struct DesktopSession::State {
  Options options;
  std::unique_ptr<engine::SdlWindow> window;
  engine::Renderer renderer;
  engine::UiRenderer ui;
  std::optional<engine::OffscreenTarget> picture;
  std::chrono::steady_clock::time_point lastFrame;
  bool firstFrame = true;
  bool firstDrawn = false;
};

DesktopSession::DesktopSession(std::unique_ptr<State> state) : state_(std::move(state)) {}
DesktopSession::~DesktopSession() = default;

std::unique_ptr<DesktopSession> DesktopSession::Open(const Options& options) {
  auto state = std::make_unique<State>();
  state->options = options;
  engine::WindowOptions wo;
  wo.width = options.windowWidth;
  wo.height = options.windowHeight;
  wo.title = "Pedalosaur";
  const bool picture = !options.screenshotPath.empty();
  std::string whyNot;
  // A picture needs no display: SDL's offscreen driver first, then whatever
  // display there is (a virtual one, say).
  if (picture) {
    wo.offscreen = true;
    state->window = engine::SdlWindow::Open(wo, &whyNot);
    wo.offscreen = false;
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
  engine::Log::Info("Window {}x{} ({})", state->window->width(), state->window->height(),
                    state->window->driver());
  return std::unique_ptr<DesktopSession>(new DesktopSession(std::move(state)));
}

void DesktopSession::Attach(engine::FrameLoop& loop, engine::Scene& scene) {
  State* s = state_.get();
  loop.pumpInput = [s] { s->window->PumpEvents(); };
  loop.render = [s, &scene] {
    engine::SdlWindow& w = *s->window;
    if (s->picture) s->picture->Bind();
    s->renderer.Render(scene, engine::Camera::main(), w.width(), w.height());
    s->ui.Draw(scene, w.width(), w.height());
    if (s->picture) {
      engine::OffscreenTarget::BindDefault();
    } else {
      w.Swap();
    }
    if (!s->firstDrawn) {
      s->firstDrawn = true;
      engine::Log::Info("First frame drawn {:.0f} ms after start",
                        engine::Time::realtimeSinceStartup() * 1000.0);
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

bool DesktopSession::quitRequested() const { return engine::Application::quitRequested(); }

bool DesktopSession::Finish() {
  State& s = *state_;
  if (!s.picture) return true;
  s.picture->Bind();
  const std::vector<std::uint8_t> pixels = engine::ReadPixels(s.picture->width(), s.picture->height());
  engine::OffscreenTarget::BindDefault();
  return engine::WritePng(s.options.screenshotPath, s.picture->width(), s.picture->height(), pixels);
}
