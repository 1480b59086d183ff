/*
 * Holds a replay against the daily ride it is said to be. The day comes from the options first,
 * then from the file's name, and the seed worked out from it must equal the one decoded from the
 * file. Only a mismatch gives a status; otherwise nothing is returned.
 */
#include "DailyReplayCheck.hpp"

#include "Options.hpp"
#include "ReplayCommand.hpp"

#include "core/DailyRide.hpp"
#include "game/DailyReplayKeeper.hpp"
#include "game/ReplayFile.hpp"

#include "engine/base/Format.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The day a kept daily replay's name gives, if it is one.
std::optional<engine::CivilDate> DayOfName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  constexpr std::size_t kPrefix = 6;  // "daily-"
  // The length test below keeps substr from throwing on a short name: 6 characters of prefix and
  // 10 of YYYY-MM-DD make 16.
  if (name.size() < kPrefix + 10) return std::nullopt;
  const auto day = engine::CivilDate::Parse(std::string_view(name).substr(kPrefix, 10));
  // Building the name again from the day checks the prefix and the ending too, which the parse
  // skipped.
  if (!day || name != DailyReplayKeeper::FileName(*day)) return std::nullopt;
  return day;
}

}  // namespace

std::optional<int> CheckDailyReplay(const Options& options) {
  const std::optional<engine::CivilDate> day = options.daily ? options.daily : DayOfName(options.replayPath);
  if (!day) return std::nullopt;
  std::ifstream in(options.replayPath, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::string error;
  const std::optional<ReplayFile> file = ReplayFile::Decode(bytes, &error);
  if (!file) return std::nullopt;
  if (file->seed != DailyRide::SeedFor(*day)) {
    fmt::print(stderr, "pedalosaur: {}: not the daily ride of {} (its seed {} is not the day's {})\n",
               options.replayPath, day->ToString(), file->seed, DailyRide::SeedFor(*day));
    return kExitReplayRefused;
  }
  // The summary may be standard output; the note then goes beside it.
  std::FILE* to = options.summaryPath == "-" ? stderr : stdout;
  fmt::print(to, "pedalosaur: {}: the daily ride of {}\n", options.replayPath, day->ToString());
  return std::nullopt;
}
