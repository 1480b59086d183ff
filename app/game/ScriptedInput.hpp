#pragma once
#include "Options.hpp"

#include "player/Swipe.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class FrameLoop;
class InputScriptPlayer;
}  // namespace engine
class InputManager;

// The --input script of a headless run: read before anything starts, played
// into the frame loop's input step, and counted for the run summary.
class ScriptedInput {
 public:
  ScriptedInput();
  ~ScriptedInput();  // after Detach
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // Without --input there is nothing to read and it answers true. Otherwise
  // false, after one error line "FILE:LINE: what", when the script cannot be
  // read or parsed: the run must not start then.
  bool Load(const Options& options);
  bool loaded() const { return player_ != nullptr; }
  // Game time of the last event; none without a script or for an empty one.
  std::optional<double> lastEventTime() const;

  // Plays the script after whatever the platform pumps in the loop's input
  // step, and counts the input manager's swipes. Detach before the loop's
  // scene goes, and keep the loop from stepping after that.
  void Attach(engine::FrameLoop& loop);
  void Detach();

  // Who acts on the script's `press WIDGET` lines.
  void SetPressHandler(void (*handler)(void* context, const std::string& widget), void* context);
  // And on its `set WIDGET VALUE` lines.
  void SetSetHandler(void (*handler)(void* context, const std::string& widget, float value), void* context);
  // The script presses widgets: the menus are then the script's to drive.
  bool pressesWidgets() const;

  // {"events": N, "played": N, "swipes": {"Up": n, "Left": n, "Right": n}}:
  // the swipes that the input manager raised, whoever made them.
  nlohmann::json ToJson() const;

 private:
  void Pump();
  void OnSwipe(InputManager& sender, Swipe::SwipeDirection s);

  std::unique_ptr<engine::InputScriptPlayer> player_;
  InputManager* subscribed_ = nullptr;
  std::array<int, 4> swipes_{};
};
