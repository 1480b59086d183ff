#pragma once
// Keeps the replay of the day's best ride beside the other replays, as
// "daily-YYYY-MM-DD.pdr": the proof of the score the menu shows. Earlier
// days' files go when a later day's is kept; a failed write costs one warning.
#include "engine/base/CivilDate.hpp"

#include <string>

class ReplayRecorder;

class DailyReplayKeeper {
 public:
  explicit DailyReplayKeeper(std::string folder) : folder_(std::move(folder)) {}

  // After the recorder's own step: a run it has just finished that set its
  // day's best is kept.
  void AfterFrame(const ReplayRecorder& recorder);

  static std::string FileName(const engine::CivilDate& day);
  // The path of the day's kept replay, empty when none was kept this game.
  const std::string& kept() const { return kept_; }

 private:
  void Keep(const std::string& bytes, const engine::CivilDate& day);

  std::string folder_;
  int seen_ = 0;
  std::string kept_;
};
