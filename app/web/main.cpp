// The game in a browser page: the same boot and game scene as the desktop,
// drawn into the page's canvas with WebGL2, one frame per animation frame.
// Content and fonts are packaged into the page's file system under
// "/Resources" and "/fonts".
#include "HeadlessRun.hpp"
#include "PageQuery.hpp"
#include "WebReplays.hpp"
#include "core/DailyRide.hpp"
#include "core/GameEnums.hpp"
#include "core/RunSeed.hpp"
#include "core/TempData.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/LocalStorage.hpp"
#include "engine/platform/SnapshotSettingsStore.hpp"
#include "engine/platform/WebCanvas.hpp"
#include "engine/platform/WebHaptics.hpp"
#include "engine/render/DynamicResolution.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ui/TextLayout.hpp"
#include "engine/render/ui/UiRenderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Selectable.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/WidgetSystem.hpp"
#include "game/GameBoot.hpp"
#include "game/ReplayRecorder.hpp"
#include "persistence/SaveData.hpp"
#include "track/GameManager.hpp"
#include "ui/GameOverPopUp.hpp"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// Below 15 frames a second the game slows down rather than skip ahead.
constexpr float kMaxStep = 1.0f / 15.0f;
constexpr float kFirstStep = 1.0f / 60.0f;
// The one localStorage item that holds the settings.
constexpr const char* kSettingsItem = "pedalosaur.settings";

struct WebGame {
  engine::StreamLogSink console{stdout, engine::LogLevel::Info};
  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<engine::WebCanvas> canvas;
  engine::WebHaptics haptics;
  engine::Renderer renderer;
  engine::UiRenderer ui;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::DynamicResolution resolution;
  double lastFrameMs = 0.0;
  bool gameSceneFailed = false;
  bool stopped = false;
  std::int64_t framesDrawn = 0;
  int reportedState = -1;
  int reportedNotice = -1;
  int reportedPaused = -1;
  bool uprightHint = false;
  bool warmingScene = true;
  bool warmingUi = true;
  bool glyphsPrepared = false;
  bool menuPlayable = false;
  ReplayRecorder recorder{nullptr};
  WebReplays replays{recorder};
};

// clang-format off
// The page shows a line in place of the game when it cannot run.
EM_JS(void, ShowProblem, (const char* text), {
  const status = document.getElementById("status");
  if (status) {
    status.textContent = UTF8ToString(text);
    status.style.display = "block";
  }
});

// What the page tells whoever watches it (a test driver, say).
EM_JS(char*, ReplayToCheck, (), {
  if (typeof window.pedalosaurReplay !== "string") return 0;
  const size = lengthBytesUTF8(window.pedalosaurReplay) + 1;
  const p = _malloc(size);
  stringToUTF8(window.pedalosaurReplay, p, size);
  return p;
});

EM_JS(void, ReportReplayChecked, (const char* json), {
  window.pedalosaurReplayResult = JSON.parse(UTF8ToString(json));
});

EM_JS(void, ReportFramesDrawn, (double frames), {
  Module.framesDrawn = frames;
  if (frames === 1) {
    Module.firstFrameDrawn = true;
    const status = document.getElementById("status");
    if (status) status.style.display = "none";
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
});
// The game state as it changes, and the coin balance then: enough for a
// driver to know when to tap and what was saved.
EM_JS(void, ReportGameState, (const char* state, int coins), {
  Module.gameState = UTF8ToString(state);
  Module.coins = coins;
  if (Module.onGameState) Module.onGameState(Module.gameState);
});
// Start-up as a player sees it: the first frame of a main menu that takes a
// tap, in ms from the page's navigation (a mark of the page's timeline too).
EM_JS(void, ReportMenuPlayable, (), {
  Module.menuPlayableMs = performance.now();
  performance.mark("menu-playable");
});
// The share of the drawable the scene is drawn at, as it changes.
EM_JS(void, ReportRenderScale, (double scale), {
  Module.renderScale = scale;
});
// Whether a run is paused, as it changes.
EM_JS(void, ReportPaused, (int paused), {
  Module.paused = paused !== 0;
});
// What the save backend would have the player told, as it changes.
EM_JS(void, ReportStoreNotice, (int notice), {
  Module.storeNotice = ["None", "CannotSave", "SetAside"][notice];
});
// clang-format on

void Render(WebGame& g) {
  engine::WebCanvas& c = *g.canvas;
  if (g.framesDrawn == 0) ReportRenderScale(g.renderer.renderScale());
  // The frames after the first (the loading screen's, which draw little)
  // take the driver's first-use work, one piece a frame, so that the
  // first frame of the game scene does not.
  if (g.framesDrawn > 0 && g.warmingScene) {
    g.warmingScene = g.renderer.WarmUp(c.width(), c.height());
  } else if (g.framesDrawn > 0 && g.warmingUi) {
    if (!g.glyphsPrepared) {
      // What the game scene's first frame shows: the main menu and its bar.
      // A run's texts (the HUD's digits, the popups) bake a few glyphs a
      // frame when first shown, which costs those frames less than it would
      // add to start-up here.
      g.ui.PrepareGlyphsOf({"UI/MainMenu", "UI/TopBar"});
      g.glyphsPrepared = true;
    }
    g.warmingUi = g.ui.WarmUp(c.width(), c.height());
  }
  g.renderer.Render(g.scene, engine::Camera::main(), c.width(), c.height());
  g.ui.Draw(g.scene, c.width(), c.height());
  // The browser shows the frame when this animation frame returns.
  if (++g.framesDrawn == 1) {
    engine::Log::Info("First frame drawn {:.0f} ms after start",
                      engine::Time::realtimeSinceStartup() * 1000.0);
  }
  ReportFramesDrawn(static_cast<double>(g.framesDrawn));
}

void Frame(void* arg) {
  WebGame& g = *static_cast<WebGame*>(arg);
  if (g.stopped) return;
  const double now = emscripten_get_now();
  const float dt = g.lastFrameMs > 0.0
                       ? std::clamp(static_cast<float>((now - g.lastFrameMs) / 1000.0), 1e-4f, kMaxStep)
                       : kFirstStep;
  // The real time between frames, not the clamped step: that is what the player sees.
  if (g.lastFrameMs > 0.0 && g.framesDrawn > 0) {
    const float scale = g.resolution.Update(static_cast<float>((now - g.lastFrameMs) / 1000.0));
    if (scale != g.renderer.renderScale()) {
      g.renderer.SetRenderScale(scale);
      ReportRenderScale(scale);
    }
  }
  g.lastFrameMs = now;
  // A phone turned sideways shows the page's turn-upright hint over the
  // game: the game takes it as a loss of focus (a run pauses) until the
  // phone is upright again.
  const bool hint = EM_ASM_INT({ return Module.uprightHint ? 1 : 0; }) != 0;
  if (hint) engine::Application::SetFocused(false);
  if (!hint && g.uprightHint) engine::Application::SetFocused(true);
  g.uprightHint = hint;
  g.loop.Step(dt);
  if (!g.menuPlayable && MainMenuTakesTap()) {
    g.menuPlayable = true;
    engine::Log::Info("Main menu playable {:.0f} ms after start",
                      engine::Time::realtimeSinceStartup() * 1000.0);
    ReportMenuPlayable();
  }
  g.recorder.AfterFrame();
  g.replays.AfterFrame();
  // Only once the game scene stands, so that nothing is read before the game reads it.
  const GameManager* manager = GameManager::Instance();
  const int state = static_cast<int>(TempData::GameState);
  if (manager && manager->hasStarted() && state != g.reportedState) {
    g.reportedState = state;
    ReportGameState(ToString(TempData::GameState), SaveData::Coins());
  }
  if (TempData::IsPaused != (g.reportedPaused == 1)) {
    g.reportedPaused = TempData::IsPaused ? 1 : 0;
    ReportPaused(g.reportedPaused);
  }
  const int notice = static_cast<int>(SaveData::StoreNotice());
  if (notice != g.reportedNotice) {
    g.reportedNotice = notice;
    ReportStoreNotice(notice);
  }
  if (g.gameSceneFailed) {
    // Bad content: the log names the fault; the page says the game cannot start.
    g.stopped = true;
    ShowProblem("The game could not start: its content is damaged (see the console).");
    EM_ASM({ Module.gameSceneFailed = true; });
    emscripten_cancel_main_loop();
  }
}

// The one game of the page, for the driver's questions below.
WebGame* s_game = nullptr;

}  // namespace

// The texts and buttons on screen, for a driver that checks where they lie
// and how large they are drawn: drawable pixels, top-left origin; font sizes
// in drawable pixels, as set and as drawn (fitted to the box). Toggles say
// whether they are on. The page reads it through Module.widgets().
extern "C" EMSCRIPTEN_KEEPALIVE const char* pedalosaur_widgets() {
  static std::string text;
  nlohmann::json out = nlohmann::json::array();
  engine::Scene* scene = engine::Scene::Current();
  if (!scene || !s_game) return "[]";
  engine::TextBlock scratch;
  const float height = static_cast<float>(engine::Screen::height);
  for (engine::Canvas* canvas : scene->Extension<engine::WidgetSystem>().CanvasesTopDown()) {
    const engine::CanvasScaling scaling = canvas->scaling();
    const auto entry = [&](const engine::Component& c, const char* kind) {
      const engine::Rect r = engine::RectTransform::PlacementOf(c.sceneObject()).canvasRect();
      const engine::Vector2 a = scaling.CanvasToScreen(r.min);
      const engine::Vector2 b = scaling.CanvasToScreen(r.max);
      nlohmann::json w = {{"name", c.sceneObject().name()},
                          {"kind", kind},
                          {"x", a.x},
                          {"y", height - b.y},
                          {"w", b.x - a.x},
                          {"h", b.y - a.y}};
      if (const auto* rt = c.GetComponent<engine::RectTransform>()) {
        w["anchorMin"] = {rt->anchorMin.x, rt->anchorMin.y};
        w["anchorMax"] = {rt->anchorMax.x, rt->anchorMax.y};
      }
      return w;
    };
    std::vector<engine::Text*> texts;
    canvas->sceneObject().GetComponentsInChildren(texts);
    for (const engine::Text* t : texts) {
      if (!t->isActiveAndEnabled() || t->text.empty()) continue;
      nlohmann::json w = entry(*t, "text");
      w["text"] = t->text;
      w["fontPx"] = t->fontSize * scaling.scale;
      w["drawnFontPx"] =
          engine::TextLayout::DrawnSize(s_game->ui.fonts(), *t,
                                        engine::RectTransform::PlacementOf(t->sceneObject()), scratch) *
          scaling.scale;
      out.push_back(std::move(w));
    }
    std::vector<engine::Selectable*> buttons;
    canvas->sceneObject().GetComponentsInChildren(buttons);
    for (const engine::Selectable* b : buttons) {
      if (!b->isActiveAndEnabled()) continue;
      nlohmann::json w = entry(*b, "button");
      if (const auto* toggle = dynamic_cast<const engine::Toggle*>(b)) w["isOn"] = toggle->isOn();
      out.push_back(std::move(w));
    }
  }
  text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

// Where the rider is, world units: x across the lanes, y up.
// The run under way (or the last one) as a replay file, base64: a driver
// pulls it out to replay natively. Module.replaySoFar().
extern "C" EMSCRIPTEN_KEEPALIVE const char* pedalosaur_replay_so_far() {
  static std::string text;
  text = s_game ? Base64(s_game->recorder.SoFar()) : std::string();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* pedalosaur_player() {
  static std::string text;
  const engine::Vector3& p = TempData::PlayerPosition;
  text = nlohmann::json{{"x", p.x}, {"y", p.y}, {"z", p.z}}.dump();
  return text.c_str();
}

// The seed of a day's ride ("YYYY-MM-DD"), in decimal: a driver compares it
// with the native builds'. Empty for a text that is no day.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pedalosaur_daily_seed(const char* day) {
  static std::string text;
  const std::optional<engine::CivilDate> parsed = engine::CivilDate::Parse(day ? day : "");
  text = parsed ? std::to_string(DailyRide::SeedFor(*parsed)) : std::string();
  return text.c_str();
}

int main() {
  // Lives as long as the page: the browser keeps calling Frame after main returns.
  auto* g = new WebGame();
  s_game = g;
  engine::Log::AddSink(&g->console);

  engine::Resources::SetRoot("/Resources");
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  RegisterGameComponents(engine::ComponentRegistry::Global());
  if (const auto request = HeadlessRunFromPage()) {
    StartHeadlessRun(*request);
    return 0;
  }

  // A driver that set window.pedalosaurReplay (base64) before the page
  // loaded gets that run replayed instead of a game, its outcome in
  // window.pedalosaurReplayResult.
  if (char* text = ReplayToCheck()) {
    const std::string result = ReplayCheck(FromBase64(text));
    std::free(text);
    ReportReplayChecked(result.c_str());
    return 0;
  }

  g->store = engine::SnapshotSettingsStore::Open(std::make_unique<engine::LocalStorage>(), kSettingsItem);
  SaveData::Attach(g->store.get());
  TakeDailyFromPage();
  const std::uint64_t sessionSeed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
                                    static_cast<std::uint64_t>(engine::Time::UtcNow());
  engine::Random::InitState(sessionSeed);
  RunSeed::StartSession(sessionSeed);

  std::string whyNot;
  g->canvas = engine::WebCanvas::Open("#canvas", &whyNot);
  if (!g->canvas) {
    engine::Log::Error("No canvas to draw on: {}", whyNot);
    ShowProblem("This browser cannot show the game: it offers no WebGL 2.");
    return 1;
  }
  // A phone may drop a hidden page without warning: what the game wrote but
  // has not flushed yet is flushed now.
  g->canvas->onHidden = [g] { g->store->Save(); };
  engine::Haptics::Install(&g->haptics);
  g->ui.fontDirectory = "/fonts";
  if (!g->renderer.Init()) {
    ShowProblem("This browser cannot show the game: its WebGL 2 lacks what the game needs.");
    return 1;
  }
  engine::Log::Info("Canvas {}x{}", g->canvas->width(), g->canvas->height());
  // The page's sound starts muted and wakes at the player's first touch.
  engine::Audio::OpenDevice();

  engine::Scene::SetCurrent(&g->scene);
  g->loop.pumpInput = [g] { g->canvas->PumpEvents(); };
  g->loop.render = [g] { Render(*g); };
  // Last on the input step, so it wraps the page's events.
  g->recorder.Attach(g->loop);
  GameOverPopUp::SetRunExport(&g->replays);
  StartBootScene(g->scene, &g->gameSceneFailed);
  EM_ASM({
    Module.widgets = function() { return JSON.parse(UTF8ToString(_pedalosaur_widgets())); };
    Module.player = function() { return JSON.parse(UTF8ToString(_pedalosaur_player())); };
    Module.replaySoFar = function() { return UTF8ToString(_pedalosaur_replay_so_far()); };
    Module.dailySeed = function(day) {
      const size = lengthBytesUTF8(day) + 1;
      const text = _malloc(size);
      stringToUTF8(day, text, size);
      const seed = UTF8ToString(_pedalosaur_daily_seed(text));
      _free(text);
      return seed ? seed : null;
    };
  });
  emscripten_set_main_loop_arg(&Frame, g, 0, false);
  return 0;
}
