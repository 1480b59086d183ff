#include "AutopilotGame.hpp"

#include <cstddef>

namespace {

// Its attention goes after this much riding, so that rides end and the
// menus between them are played too; the game's first ride shows a long one.
constexpr AutopilotDriver::Lapses kLapses{15.0f, 60.0f, 2600.0f};

// The bots draw apart from the runs and from each other.
constexpr std::uint64_t kAutopilotSeedMix = 0x9e3779b97f4a7c15ULL;
constexpr std::uint64_t kMenuPilotSeedMix = 0xc2b2ae3d27d4eb4fULL;

}  // namespace

void AutopilotGame::Attach(engine::FrameLoop& loop, engine::Scene& scene, std::uint64_t sessionSeed) {
  driver_.SetLapses(kLapses);
  driver_.SetSeed(sessionSeed ^ kAutopilotSeedMix);
  driver_.Attach(loop);
  menus_.SetSeed(sessionSeed ^ kMenuPilotSeedMix);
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
