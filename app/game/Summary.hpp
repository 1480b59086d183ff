#pragma once
#include <nlohmann/json.hpp>

#include "engine/platform/SettingsStore.hpp"

#include <string>
#include <vector>

// Per-frame timings of a run, for the summary.
class FrameTimes {
 public:
  void Reserve(std::size_t n) { micros_.reserve(n); }
  void Add(double us) { micros_.push_back(us); }
  nlohmann::json ToJson() const;  // median, p99, max

 private:
  std::vector<double> micros_;
};

// The live track: cells now and at most, pooled objects per template path
// (made and handed out), coins on the track and waiting, the sub-theme.
// Empty when the game scene never started.
nlohmann::json TrackSummary();

// The rides of the game's player, oldest first, and the one still going
// (ended by "time"). Empty when there is no player.
nlohmann::json RidesSummary();

// The settings store: its path, mode, saves that landed and failed, and the
// last error.
nlohmann::json StoreSummary(const engine::StoreHealth& health);

// Writes the summary to a file or "-" (standard output); false when it cannot.
bool WriteSummary(const nlohmann::json& summary, const std::string& path);
