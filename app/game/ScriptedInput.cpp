#include "ScriptedInput.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/scene/FrameLoop.hpp"

#include <memory>
#include <string>
#include <utility>

bool AttachScriptedInput(const Options& options, engine::FrameLoop& loop) {
  if (options.inputPath.empty()) return true;
  std::string error;
  std::optional<engine::InputScript> script = engine::LoadInputScript(options.inputPath, &error);
  if (!script) {
    engine::Log::Error("{}", error);
    return false;
  }
  engine::Log::Info("Input script {}: {} events", options.inputPath, script->events.size());
  // The loop's step owns the player, so it lives exactly as long as the loop uses it.
  auto player = std::make_shared<engine::InputScriptPlayer>(std::move(*script));
  loop.pumpInput = [player, platform = std::move(loop.pumpInput)] {
    if (platform) platform();
    player->Feed(engine::Time::timeAsDouble());
  };
  return true;
}
