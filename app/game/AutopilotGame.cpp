#include "AutopilotGame.hpp"

#include <cstddef>

namespace {

// Its attention goes after this much riding, so that rides end and the
// menus between them are played too; the game's first ride shows a long one.
constexpr AutopilotDriver::Lapses kLapses{15.0f, 60.0f, 2600.0f};

}  // namespace

void AutopilotGame::Attach(engine::FrameLoop& loop, engine::Scene& scene) {
  driver_.SetLapses(kLapses);
  driver_.Attach(loop);
  menus_.Attach(loop, scene);
}

void AutopilotGame::Detach() {
  menus_.Detach();
  driver_.Detach();
}

nlohmann::json AutopilotGame::ToJson() const {
  const AutopilotDriver::Stats& stats = driver_.stats();
  auto count = [&](Autopilot::Action a) { return stats.swipes[static_cast<std::size_t>(a)]; };
  return {{"decisions", stats.decisions},
          {"unsafe", stats.unsafe},
          {"swipes",
           {{"Up", count(Autopilot::Action::Jump)},
            {"Left", count(Autopilot::Action::Left)},
            {"Right", count(Autopilot::Action::Right)}}},
          {"lapses", stats.lapses},
          {"presses", menus_.stats().presses}};
}
