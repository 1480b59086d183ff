/*
 * Gathers one day's ride into a JSON object for the summary, from the clock, the ride's records
 * and the replay folder.
 */
#include "DailySummary.hpp"

#include "core/DailyRide.hpp"
#include "engine/platform/UtcClock.hpp"
#include "game/DailyReplayKeeper.hpp"

#include <filesystem>
#include <system_error>

nlohmann::json DailySummary(const std::string& replaysFolder, const nlohmann::json& cells) {
  // Read once, so that every field speaks of the same day even when midnight passes meanwhile.
  const engine::CivilDate today = engine::UtcClock::Today();
  std::error_code ec;
  const std::string name = DailyReplayKeeper::FileName(today);
  const bool kept = !replaysFolder.empty() &&
                    std::filesystem::is_regular_file(std::filesystem::path(replaysFolder) / name, ec);
  return {{"date", today.ToString()},
          {"seed", DailyRide::SeedFor(today)},
          {"best", DailyRide::BestOn(today)},
          {"ridden", DailyRide::DayOfRun() == today},
          {"replay", kept ? nlohmann::json(name) : nlohmann::json(nullptr)},
          {"cells", cells}};
}
