/*
 * Turns the page's query into a self-playing run and plays it without drawing. StartHeadlessRun
 * builds one HeadlessRun on the heap, seeds the random state, attaches the helpers and boots the
 * game scene, then gives the run to the browser's main loop. Each call of Frame steps as many
 * fixed frames as fit its time slice. When the length is over or the game scene has failed, Finish
 * stops the loop, detaches the helpers and leaves a JSON summary on Module.
 */
#include "HeadlessRun.hpp"

#include "app/game/AutopilotGame.hpp"
#include "app/game/MenuRecorder.hpp"
#include "app/game/Options.hpp"
#include "app/game/RunLength.hpp"
#include "app/game/ScriptedInput.hpp"
#include "app/game/Summary.hpp"
#include "core/RunSeed.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameBoot.hpp"
#include "persistence/SaveData.hpp"
#include "services/LocalAdProvider.hpp"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Every step advances by this much whatever the wall clock says: 600 steps make ten seconds on a
// slow or a fast machine.
constexpr float kStep = 1.0f / 60.0f;
// Wall time a page frame may spend stepping, so the tab stays responsive.
constexpr double kSliceMs = 30.0;

// clang-format off
// One value of the page's query, or null; the caller frees it.
EM_JS(char*, PageQueryValue, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  const encoded = new TextEncoder().encode(value);
  const out = _malloc(encoded.length + 1);
  HEAPU8.set(encoded, out);
  HEAPU8[out + encoded.length] = 0;
  return out;
});
EM_JS(void, ReportSummary, (const char* text), {
  Module.summaryText = UTF8ToString(text);
  Module.summary = JSON.parse(Module.summaryText);
});
// clang-format on

std::optional<std::string> QueryValue(const char* name) {
  char* value = PageQueryValue(name);
  // Null means the name is absent; "seed=" with nothing after it gives an empty string, which
  // callers must refuse themselves.
  if (!value) return std::nullopt;
  std::string text(value);
  std::free(value);
  return text;
}

// Members are built from the top down, so scene must stay above loop, which is constructed from
// it.
struct HeadlessRun {
  engine::MemorySettingsStore store;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  ScriptedInput swipes;  // no script: it counts the input manager's swipes
  AutopilotGame autopilot;
  MenuRecorder menus;
  // Empty until the requested seconds are known; Frame dereferences it unchecked, so it must be
  // filled before the main loop is set.
  std::optional<RunLength> length;
  bool gameSceneFailed = false;
  PlayedGame played;
};

void Finish(HeadlessRun& run) {
  emscripten_cancel_main_loop();
  PlayedGame& played = run.played;
  played.track = TrackSummary();
  played.input = run.swipes.ToJson();
  played.autopilot = run.autopilot.ToJson();
  run.autopilot.Detach();
  run.menus.Detach();
  played.menus = run.menus.ToJson();
  run.swipes.Detach();
  played.rides = Rides();
  run.store.Save();
  nlohmann::json summary = GameSummary(played);
  summary["saved"] = SaveData::Snapshot();
  if (run.gameSceneFailed) summary["failed"] = true;
  ReportSummary(summary.dump().c_str());
  engine::Log::Info("Headless run over after {} frames", played.frames);
}

void Frame(void* arg) {
  HeadlessRun& run = *static_cast<HeadlessRun*>(arg);
  const double start = emscripten_get_now();
  // The clock is read only between steps, so one slow step can overrun the slice. At 2 ms a step,
  // about 15 frames fit in one call.
  while (emscripten_get_now() - start < kSliceMs) {
    if (run.gameSceneFailed || run.length->Over(run.played.frames, engine::Time::timeAsDouble())) {
      Finish(run);
      // Cancelling the main loop does not leave this function; without the return the detached run
      // would be stepped on.
      return;
    }
    run.loop.Step(kStep);
    ++run.played.frames;
    run.menus.Step();
  }
}

}  // namespace

// A malformed seed or length gives none, the same answer as no request, so main goes on to its
// ordinary start.
std::optional<HeadlessRunRequest> HeadlessRunFromPage() {
  if (QueryValue("autopilot") != "1") return std::nullopt;
  HeadlessRunRequest request;
  if (const auto seed = QueryValue("seed")) {
    // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
    // refuse a good seed.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(seed->c_str(), &end, 10);
    // "12x" stops at the x and is refused. The minus needs its own test, as strtoull would wrap
    // "-1" to 18446744073709551615.
    if (seed->empty() || *end != '\0' || errno == ERANGE || (*seed)[0] == '-') {
      engine::Log::Error("Headless run: the seed \"{}\" is no whole number", *seed);
      return std::nullopt;
    }
    request.seed = value;
  }
  if (const auto seconds = QueryValue("seconds")) {
    char* end = nullptr;
    const double value = std::strtod(seconds->c_str(), &end);
    // Written as a negated range so that "nan", which fails both comparisons, is refused along
    // with zero and negative lengths.
    if (seconds->empty() || *end != '\0' || !(value > 0.0 && value <= kMaxSeconds)) {
      engine::Log::Error("Headless run: the length \"{}\" is no number of seconds", *seconds);
      return std::nullopt;
    }
    request.seconds = value;
  }
  return request;
}

void StartHeadlessRun(const HeadlessRunRequest& request) {
  // Lives as long as the page, like the drawn game.
  auto* run = new HeadlessRun();
  SaveData::Attach(&run->store);
  const std::uint64_t sessionSeed =
      request.seed ? *request.seed : static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
  // As the native run seeds itself, so that their runs of one seed agree.
  engine::Random::InitState(sessionSeed);
  RunSeed::StartSession(sessionSeed);
  Options options;
  options.headless = true;
  options.autopilot = true;
  options.seconds = request.seconds;
  run->length.emplace(options, std::nullopt, false);
  LocalAdProvider::Install(LocalAdProvider::Mode::Fill);

  engine::Scene::SetCurrent(&run->scene);
  // In the order the native headless run attaches them.
  run->swipes.Attach(run->loop);
  run->autopilot.Attach(run->loop, run->scene, sessionSeed);
  run->menus.Attach();
  StartBootScene(run->scene, &run->gameSceneFailed);
  engine::Log::Info("Headless run: the autopilot plays {} s", request.seconds);
  // The 0 leaves the pace to the browser's animation frames, and false lets this call return while
  // the run lives on.
  emscripten_set_main_loop_arg(&Frame, run, 0, false);
}
