#pragma once
#include "bot/AutopilotDriver.hpp"
#include "bot/MenuPilot.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine {
class FrameLoop;
class Scene;
}  // namespace engine

// The autopilot playing the whole game, as `--autopilot` and the web page's
// headless run have it: the rides and the menus between them, its attention
// going now and then so that rides end. One setup for every platform, so
// their runs of one seed can be compared.
class AutopilotGame {
 public:
  // After whatever else writes the loop's input, so a script still plays beside it.
  // The bots draw from generators of their own, made from the session's seed.
  void Attach(engine::FrameLoop& loop, engine::Scene& scene, std::uint64_t sessionSeed);
  // Before the scene goes.
  void Detach();

  // {"decisions": N, "unsafe": N, "swipes": {"Up": n, "Left": n, "Right": n},
  // "lapses": N, "presses": N}: "unsafe" counts decisions that saw no way
  // through, "lapses" the rides it stopped steering, "presses" the widgets
  // it pressed in the menus.
  nlohmann::json ToJson() const;

 private:
  AutopilotDriver driver_;
  MenuPilot menus_;
};
