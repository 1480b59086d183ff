// Feeds arbitrary bytes to the input-script parser and plays whatever parses
// through the input state into a live input manager, frame by frame. The only
// acceptable failure is a one-line "fuzz.txt:LINE: ..." message: anything
// else (a sanitizer report, a broken invariant) is a find.
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "player/InputManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int kMaxFrames = 400;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void Play(engine::InputScript script, bool methodOne) {
  engine::Time::Reset();
  engine::Input::Reset();
  const double last = script.events.empty() ? 0.0 : script.events.back().time;
  const int frames = static_cast<int>(std::min<std::size_t>(kMaxFrames, script.events.size() * 4 + 4));
  // Long scripts are played in long steps, so their ends are reached too.
  const double dt = std::clamp(last / frames, 1.0 / 60.0, 1.0);

  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);
  {
    InputManager& input = scene.CreateObject("InputManager").AddComponent<InputManager>();
    input.useSwipeMethod1 = methodOne;
  }
  engine::InputScriptPlayer player(std::move(script));
  engine::FrameLoop loop(scene);
  loop.pumpInput = [&player] { player.Feed(engine::Time::timeAsDouble()); };
  for (int i = 0; i < frames; ++i) {
    loop.Step(static_cast<float>(dt));
    InputManager* input = InputManager::Instance();
    Check(input != nullptr && input->SwipeDataAvailable() >= 0);
  }
  engine::Scene::SetCurrent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<engine::InputScript> script = engine::ParseInputScript(text, "fuzz.txt", &error);
  if (!script) {
    Check(error.rfind("fuzz.txt:", 0) == 0 && error.find('\n') == std::string::npos);
    return 0;
  }
  Check(error.empty());
  double previous = 0.0;
  int line = 0;
  for (const engine::InputScriptEvent& e : script->events) {
    Check(std::isfinite(e.time) && e.time >= previous && e.line > line);
    Check(std::isfinite(e.from.x) && std::isfinite(e.from.y) && std::isfinite(e.to.x) &&
          std::isfinite(e.to.y));
    previous = e.time;
    line = e.line;
  }
  engine::Screen::Reset();
  Play(*script, size % 2 == 1);
  return 0;
}
