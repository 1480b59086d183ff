/*
 * Feeds a timed input script into the frame loop and counts the swipes the input manager raises.
 * Load turns the script into a player, Attach hooks Pump into the loop's input step, and Pump
 * hands the player the current game time. The press and set handlers are passed on only to a
 * player that exists, so Load has to come before them.
 */
#include "ScriptedInput.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "player/InputManager.hpp"

#include <string>
#include <utility>

// Constructor and destructor are defaulted here because the header only forward-declares the
// script player, and the unique_ptr needs the complete type to delete it.
ScriptedInput::ScriptedInput() = default;

ScriptedInput::~ScriptedInput() = default;

void ScriptedInput::Detach() {
  // The manager may have gone or been replaced since; the remembered pointer is then only
  // compared, not followed.
  if (subscribed_ && InputManager::Instance() == subscribed_) {
    subscribed_->TouchSwipe.Remove<&ScriptedInput::OnSwipe>(this);
  }
  subscribed_ = nullptr;
}

bool ScriptedInput::Load(const Options& options) {
  if (options.inputPath.empty()) return true;
  std::string error;
  std::optional<engine::InputScript> script = engine::LoadInputScript(options.inputPath, &error);
  if (!script) {
    engine::Log::Error("{}", error);
    return false;
  }
  engine::Log::Info("Input script {}: {} events", options.inputPath, script->events.size());
  player_ = std::make_unique<engine::InputScriptPlayer>(std::move(*script));
  return true;
}

std::optional<double> ScriptedInput::lastEventTime() const {
  // Taking the last entry as the latest relies on the events being in time order.
  if (!player_ || player_->script().events.empty()) return std::nullopt;
  return player_->script().events.back().time;
}

void ScriptedInput::Attach(engine::FrameLoop& loop) {
  // The earlier input step is moved into the lambda before the lambda takes its place, so the two
  // run in turn.
  loop.pumpInput = [this, platform = std::move(loop.pumpInput)] {
    if (platform) platform();
    Pump();
  };
}

void ScriptedInput::SetPressHandler(void (*handler)(void* context, const std::string& widget),
                                    void* context) {
  if (player_) player_->SetPressHandler(handler, context);
}

void ScriptedInput::SetSetHandler(void (*handler)(void* context, const std::string& widget, float value),
                                  void* context) {
  if (player_) player_->SetSetHandler(handler, context);
}

bool ScriptedInput::pressesWidgets() const {
  if (!player_) return false;
  for (const engine::InputScriptEvent& e : player_->script().events) {
    if (e.kind == engine::InputScriptEvent::Kind::Press || e.kind == engine::InputScriptEvent::Kind::Set) {
      return true;
    }
  }
  return false;
}

void ScriptedInput::Pump() {
  // The input manager arrives with the game scene, after the boot step.
  InputManager* manager = InputManager::Instance();
  // Tested on each pump, so a new manager instance is subscribed to once, with or without a
  // script.
  if (manager && manager != subscribed_) {
    manager->TouchSwipe.Add<&ScriptedInput::OnSwipe>(this);
    subscribed_ = manager;
  }
  if (player_) player_->Feed(engine::Time::timeAsDouble());
}

void ScriptedInput::OnSwipe(InputManager& /*sender*/, Swipe::SwipeDirection s) {
  const auto i = static_cast<std::size_t>(s);
  // A negative direction turns into a huge index, so this one test drops values on both sides of
  // the array.
  if (i < swipes_.size()) ++swipes_[i];
}

nlohmann::json ScriptedInput::ToJson() const {
  nlohmann::json j;
  j["events"] = player_ ? player_->script().events.size() : 0;
  j["played"] = player_ ? player_->played() : 0;
  // The slots are indexed by the enum's numeric values: Up, Left and Right have to stay 0, 1 and
  // 2.
  j["swipes"] = {{"Up", swipes_[0]}, {"Left", swipes_[1]}, {"Right", swipes_[2]}};
  return j;
}
