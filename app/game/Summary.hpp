#pragma once
#include "engine/base/LogHistogram.hpp"
#include "player/RideRecord.hpp"

#include <nlohmann/json.hpp>

#include "engine/platform/SettingsStore.hpp"

#include <string>
#include <vector>

// Per-frame timings of a run, for the summary: 1% wide bins from 0.1 µs to
// 100 s, so that a run of days keeps the same few kilobytes as a minute's.
class FrameTimes {
 public:
  void Add(double us) { micros_.Add(us); }
  nlohmann::json ToJson() const;  // median, p99, max

 private:
  engine::LogHistogram micros_{0.1, 1e8, 1.01};
};

// The live track: cells now and at most, pooled objects per template path
// (made and handed out), coins on the track and waiting, the sub-theme.
// Empty when the game scene never started.
nlohmann::json TrackSummary();

// The rides of the game's player, oldest first, and the one still going
// (ended by "time"). Empty when there is no player.
std::vector<RideRecord> Rides();
// As JSON: a few hundred bytes a ride, so a long run's is made once the
// scene has given its memory back.
nlohmann::json RidesSummary(const std::vector<RideRecord>& rides);

// What a game leaves for its summary, taken while its scene stands.
struct PlayedGame {
  long frames = 0;
  nlohmann::json track;       // TrackSummary()
  nlohmann::json input;       // ScriptedInput::ToJson()
  nlohmann::json autopilot;   // AutopilotGame::ToJson(); null when it did not play
  nlohmann::json menus;       // MenuRecorder::ToJson()
  nlohmann::json dailyCells;  // DailyRideCells::ToJson()
  std::vector<RideRecord> rides;
};

// The summary's fields that a seed decides, alike on every platform:
// `frames`, `game_time`, `log`, `track`, `input`, `rides`, `autopilot`,
// `tutorial_completed` and the menus'. No timings, no store.
nlohmann::json GameSummary(const PlayedGame& played);

// The settings store: its path, mode, saves that landed and failed, and the
// last error.
nlohmann::json StoreSummary(const engine::StoreHealth& health);

// Writes the summary to a file or "-" (standard output), streamed rather than
// held as one string; false when it cannot.
bool WriteSummary(const nlohmann::json& summary, const std::string& path);
