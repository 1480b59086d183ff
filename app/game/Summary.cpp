/*
 * Turns the state of a game into the JSON of its run summary. TrackSummary and Rides read live
 * singletons, so they are called while the scene stands, and a PlayedGame carries their results
 * onwards. GameSummary builds the document from that once the scene is gone, adding the game
 * clock, the log counts and the saved tutorial flag, which do not come from the PlayedGame.
 * WriteSummary then sends the finished document out.
 */
#include "Summary.hpp"

#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/Template.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/Clouds.hpp"
#include "track/GameManager.hpp"
#include "world/GameCoinManager.hpp"
#include "world/PoolingManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>

nlohmann::json FrameTimes::ToJson() const {
  // Rounds to two decimals: 16.6667 becomes 1666.67, then 1667, then 16.67.
  auto round2 = [](double v) { return std::round(v * 100.0) / 100.0; };
  return {{"median", round2(micros_.Quantile(0.5))},
          {"p99", round2(micros_.Quantile(0.99))},
          {"max", round2(micros_.max())}};
}

bool WriteSummary(const nlohmann::json& summary, const std::string& path) {
  if (path == "-") {
    std::cout << std::setw(2) << summary << "\n" << std::flush;
    return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << std::setw(2) << summary << "\n";
  // Closing flushes what is still buffered, so a write that fails late, as on a full disk, shows
  // in the test below. A path that could not be opened fails the same test.
  out.close();
  if (!out) {
    engine::Log::Error("Could not write the summary to {}", path);
    return false;
  }
  return true;
}

nlohmann::json TrackSummary() {
  const GameManager* manager = GameManager::Instance();
  if (!manager) return nlohmann::json::object();
  nlohmann::json track;
  track["cells"] = manager->m_cells.size();
  track["cells_max"] = manager->cellsMax;

  // Every template the track takes from the pool, by path (two records
  // may share one).
  std::map<std::string, const engine::Template*> templates;
  // Null templates are skipped, and emplace keeps the first one seen for a path, so a shared
  // template is counted once.
  auto note = [&templates](const std::shared_ptr<const engine::Template>& t) {
    if (t) templates.emplace(t->path(), t.get());
  };
  for (const ObstacleModelSet::Entry& entry : ObstacleModelSet::Entries()) {
    // entry.model is a pointer to member, so the one table of entries reaches each obstacle's
    // field in the manager.
    note(manager->Obstacles.*entry.model);
  }
  note(manager->goodBadModels.WaterModel);
  note(manager->goodBadModels.FireModel);
  if (const Clouds* clouds = Clouds::Instance()) {
    for (const auto& cloud : clouds->CloudObjects) note(cloud);
  }
  for (const BMXEnvironmentAssetData* asset : BMXEnvironmentManager::Instance().AssetData()) {
    if (asset->IsLoaded()) note(asset->ObjectData());
  }
  nlohmann::json pool = nlohmann::json::object();
  if (const PoolingManager* pools = PoolingManager::Manager) {
    for (const auto& [path, tmpl] : templates) {
      const PoolingManager::ManagedObjectPool* p = pools->FindPool(tmpl);
      // A template that has no pool gets no entry, rather than one with zeros.
      if (!p) continue;
      std::size_t out = 0;
      // Active objects count as handed out: a pool of 8 with 3 active gives objects 8 and out 3.
      for (const auto& object : p->Objects) out += object->activeInScene() ? 1u : 0u;
      pool[path] = {{"objects", p->Objects.size()}, {"out", out}};
    }
  }
  track["pool"] = pool;

  // Without a coin manager the key is missing altogether, whereas the pool is written as an empty
  // object when there is no pooling manager.
  if (const GameCoinManager* coins = GameCoinManager::Instance()) {
    track["coins"] = {
        {"ordinary", {{"on_track", coins->Coins.size()}, {"waiting", coins->InactiveCoins.size()}}},
        {"shiny",
         {{"on_track", coins->SpecialCoins.size()}, {"waiting", coins->InactiveSpecialCoins.size()}}}};
  }
  track["sub_theme"] = ToString(TempData::CurrentSubTheme);
  return track;
}

namespace {

// A record without an end reason is a ride that was still going, and it is reported as ended by
// "time". The score is rounded to a whole number.
nlohmann::json RideJson(const RideRecord& ride) {
  return {{"distance", ride.distance},
          {"score", std::round(static_cast<double>(ride.score))},
          {"coins", ride.coins},
          {"end", ride.end.reason == RunEndReason::None ? "time" : ToString(ride.end.reason)},
          {"obstacle", ride.end.obstacle},
          {"revives", ride.revives},
          {"relaxed", ride.relaxed}};
}

}  // namespace

std::vector<RideRecord> Rides() {
  const GamePlayer* player = GamePlayer::Instance();
  if (!player) return {};
  // A local vector, so that adding the ride in progress below leaves the player's own list as it
  // was.
  std::vector<RideRecord> rides = player->rides();
  // A crash or a rocket ride has recorded its ride already; only a rider
  // still riding on its own adds the one in progress.
  const bool inRun = TempData::GameState == GameState::Playing || TempData::GameState == GameState::Pause;
  const PlayerState state = player->currentPlayerState();
  if (inRun && (state == PlayerState::Running || state == PlayerState::SuperBoost)) {
    // The end is not filled in here; RideJson writes a reason of None as "time".
    RideRecord going;
    going.distance = TempData::DistanceThisRun;
    going.score = TempData::ScoreThisRun;
    going.coins = TempData::CoinsCollectedOnRun;
    // Bought and free revives are reported as one number: 1 bought and 2 free give 3.
    going.revives = TempData::BoughtResurrectionsThisRun + TempData::FreeResurrectionsThisRun;
    going.relaxed = TempData::RelaxedRun;
    rides.push_back(going);
  }
  return rides;
}

nlohmann::json StoreSummary(const engine::StoreHealth& health) {
  // Any mode other than the two named here is reported as "memory".
  const char* mode = health.mode == engine::StoreMode::ReadWrite  ? "read-write"
                     : health.mode == engine::StoreMode::ReadOnly ? "read-only"
                                                                  : "memory";
  return {{"path", health.path},
          {"mode", mode},
          {"saves_ok", health.savesOk},
          {"saves_failed", health.savesFailed},
          {"last_error", health.lastError}};
}

nlohmann::json RidesSummary(const std::vector<RideRecord>& rides) {
  // Made an array up front, so that no rides give [] and not null.
  nlohmann::json json = nlohmann::json::array();
  for (const RideRecord& ride : rides) json.push_back(RideJson(ride));
  return json;
}

// The daily cells in played are not written here; the caller hands them to the daily part of the
// summary.
nlohmann::json GameSummary(const PlayedGame& played) {
  nlohmann::json summary;
  summary["frames"] = played.frames;
  summary["game_time"] = std::round(engine::Time::timeAsDouble() * 1000.0) / 1000.0;
  summary["log"] = {{"warning", engine::Log::Count(engine::LogLevel::Warning)},
                    {"error", engine::Log::Count(engine::LogLevel::Error)}};
  summary["track"] = played.track;
  summary["input"] = played.input;
  summary["rides"] = RidesSummary(played.rides);
  // The key is left out when the autopilot did not play, instead of holding null.
  if (!played.autopilot.is_null()) summary["autopilot"] = played.autopilot;
  summary["tutorial_completed"] = SaveData::CompletedTutorial();
  // The menu fields join the top level last, so one that shares a name with a field above would
  // replace it. New field names have to stay clear of the menus'.
  for (const auto& [key, value] : played.menus.items()) summary[key] = value;
  return summary;
}
