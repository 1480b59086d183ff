/*
 * Keeps the replay of the day's best daily ride as a file. AfterFrame watches the recorder's run
 * count and, when a new run is a daily ride that set the best, Keep writes its bytes under the
 * day's name and then deletes the files of earlier days.
 */
#include "game/DailyReplayKeeper.hpp"

#include "core/DailyRide.hpp"
#include "engine/base/Log.hpp"
#include "game/ReplayRecorder.hpp"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

std::string DailyReplayKeeper::FileName(const engine::CivilDate& day) {
  return "daily-" + day.ToString() + ".pdr";
}

void DailyReplayKeeper::AfterFrame(const ReplayRecorder& recorder) {
  if (recorder.runsRecorded() == seen_) return;
  // Marked as seen before the conditions are tested, so each count is judged once and a failed
  // write is not tried again on the next frame.
  seen_ = recorder.runsRecorded();
  const auto day = DailyRide::DayOfRun();
  if (day && DailyRide::BestSetByRun() && !recorder.lastRun().empty()) Keep(recorder.lastRun(), *day);
}

void DailyReplayKeeper::Keep(const std::string& bytes, const engine::CivilDate& day) {
  std::error_code ec;
  // The error is not looked at here: without the folder the write below fails and logs the
  // warning.
  fs::create_directories(folder_, ec);
  const fs::path path = fs::path(folder_) / FileName(day);
  // Written aside and renamed, so a crash mid-write never loses the last proof.
  const fs::path partial = path.string() + ".part";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      engine::Log::Warning("Daily ride: cannot keep its replay in {}", folder_);
      return;
    }
  }
  fs::rename(partial, path, ec);
  // Returning here also skips the cleanup, so earlier replays stay when the new one could not be
  // put in place.
  if (ec) {
    engine::Log::Warning("Daily ride: cannot keep its replay in {}: {}", folder_, ec.message());
    return;
  }
  kept_ = path.string();
  // The proofs of earlier days go: only the day's best is kept.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != FileName(day).size() || name.rfind("daily-", 0) != 0) continue;
    const auto kept = engine::CivilDate::Parse(std::string_view(name).substr(6, 10));
    // Rebuilding the name from the parsed day spares files that merely look similar, such as one
    // with another ending of the same length. Files of the same or a later day stay.
    if (kept && kept->DayNumber() < day.DayNumber() && name == FileName(*kept)) fs::remove(entry.path(), ec);
  }
}
