#include "bot/RouteCheck.hpp"

#include "bot/AutopilotDriver.hpp"
#include "core/GameConstants.hpp"
#include "core/IMenuManagerHooks.hpp"
#include "core/RunSeed.hpp"
#include "core/TempData.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameBoot.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/PlayerMovement.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/GameManager.hpp"
#include "track/KitSegmentLoader.hpp"
#include "track/KitTile.hpp"
#include "track/KitTileLoader.hpp"
#include "track/LevelDataError.hpp"
#include "track/TrkSegmentManager.hpp"
#include "track/stCell.hpp"
#include "ui/NMenuManager.hpp"

#include "engine/base/Format.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Empty straights before the segment (to reach the speed) and after it.
constexpr int kLeadIn = 2;
constexpr int kTail = 3;
// The rider must also pass this many of the straights after the segment: a
// bounce or a launch may carry it out of the segment before it lands.
constexpr int kPastEnd = 1;
// Beyond the ride's own length at its speed, this much game time means the
// rider is held somewhere (a halt nobody releases).
constexpr double kSlackSeconds = 20.0;
constexpr double kTutorialSeconds = 240.0;
// After a crash the death sequence runs its course before the next run.
constexpr int kDeathFrames = 60 * 20;

struct Subject {
  std::shared_ptr<TrkSegment> segment;
  SegmentSpawnLoc location = SegmentSpawnLoc::Anywhere;
  std::string name;
};

const char* LaneName(int lane) { return lane == 0 ? "left" : lane == 2 ? "right" : "middle"; }

std::shared_ptr<const KitTile> EmptyStraight() {
  // The class-level tile outlives everything; the pointer must not free it.
  return std::shared_ptr<const KitTile>(&KitTile::StraightEmpty(), [](const KitTile*) {});
}

// Names of the segments of a segment file, in the order the loader publishes
// them per location.
std::map<SegmentSpawnLoc, std::vector<std::string>> SegmentNames(const std::optional<std::string>& text) {
  std::map<SegmentSpawnLoc, std::vector<std::string>> names;
  if (!text) return names;
  const std::optional<engine::JsonValue> json = engine::JsonValue::Parse(*text);
  if (!json) return names;
  const engine::JsonValue list = (*json)["Segments"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const engine::JsonValue s = list[i];
    std::string dev = s["EditorDev"].Text();
    std::transform(dev.begin(), dev.end(), dev.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (dev == "true") continue;
    const std::string name = s["Name"].Text();
    const std::string location = s["location"].Text();
    for (int loc = static_cast<int>(SegmentSpawnLoc::City);
         loc <= static_cast<int>(SegmentSpawnLoc::Tutorial); ++loc) {
      const auto l = static_cast<SegmentSpawnLoc>(loc);
      if (location.empty() || location == ToString(l)) names[l].push_back(name);
    }
  }
  return names;
}

// The shipped segments, or those of `segmentsJson` over the shipped tiles.
std::vector<Subject> CollectSegments(const std::string& segmentsJson, RouteReport& report) {
  std::map<SegmentSpawnLoc, TrkSegmentManager::SegmentList> segments = TrkSegmentManager::Segments;
  std::optional<std::string> text = segmentsJson;
  if (segmentsJson.empty()) {
    text = engine::Resources::LoadText("JSON/LevelData/ServerData_segments");
  } else {
    static const KitTileLoader::TileDictionary kNoTiles;
    const KitTileLoader::TileDictionary* tiles = KitTileLoader::tileList();
    segments.clear();
    try {
      const KitSegmentLoader::SegmentLists lists =
          KitSegmentLoader::ParseSegments(segmentsJson, "candidate", tiles ? *tiles : kNoTiles);
      for (int loc = static_cast<int>(SegmentSpawnLoc::City);
           loc <= static_cast<int>(SegmentSpawnLoc::Tutorial); ++loc) {
        segments[static_cast<SegmentSpawnLoc>(loc)] = lists[static_cast<std::size_t>(loc)];
      }
    } catch (const LevelDataError& e) {
      report.problems.push_back(e.what());
      return {};
    }
  }
  const auto names = SegmentNames(text);
  std::vector<Subject> subjects;
  std::set<const TrkSegment*> seen;
  for (const auto& [location, list] : segments) {
    const auto n = names.find(location);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i] || !seen.insert(list[i].get()).second) continue;
      std::string name = n != names.end() && i < n->second.size() && !n->second[i].empty()
                             ? n->second[i]
                             : fmt::format("#{}", i + 1);
      subjects.push_back({list[i], location, fmt::format("{} ({})", name, ToString(location))});
    }
  }
  return subjects;
}

// Runs the rides on one game scene, one run after another.
class RouteRides {
 public:
  RouteRides(std::uint64_t seed, float minActionGap, RouteReport& report)
      : report_(report), driver_(DriverSettings(minActionGap)) {
    TempData::ResetToInitial();
    TrkSegmentManager::EditorReset();
    engine::Time::Reset();
    engine::Random::InitState(seed);
    RunSeed::StartSession(seed);
    SaveData::Attach(&store_);
    HeadlessMenuManager::Instance().ResetCount();
    SaveData::SetCompletedTutorial(true);
    engine::Scene::SetCurrent(&scene_);
    if (!StartGameScene(scene_)) {
      report_.problems.push_back("the game scene cannot start: see the error above");
      return;
    }
    loop_.Step(0.0f);
    gm_ = GameManager::Instance();
    player_ = GamePlayer::Instance();
    if (!gm_ || !player_) {
      report_.problems.push_back("the game scene has no game manager or player");
      return;
    }
    saved_ = TrkSegmentManager::Segments;
    driver_.Attach(loop_);
  }

  ~RouteRides() {
    driver_.Detach();
    TrkSegmentManager::Segments = saved_;
    TrkSegmentManager::HasSortedLists = false;
    BMXEnvironmentManager::Instance().UnloadEnvironment(enCellTag::Utah);
    TrkSegmentManager::EditorReset();
    TempData::TileSpawnList.clear();
    engine::Input::Reset();
  }

  bool ready() const { return gm_ && player_; }

  static Autopilot::Settings DriverSettings(float minActionGap) {
    Autopilot::Settings settings;
    settings.minActionGap = minActionGap;
    return settings;
  }

  // Rides a segment at a run speed; answers what ended the ride, or nothing.
  std::optional<std::string> Ride(const TrkSegment& segment, float speed, int lane) {
    // The start cell and the straight that follows it come first.
    Lay(segment, kLeadIn, speed, 2);
    startLane_ = lane;
    placed_ = false;
    const int cells = 2 + kLeadIn + segmentTiles_ + kPastEnd;
    const float goal = segmentZ_ + static_cast<float>(segmentTiles_ + kPastEnd) * GameConstants::CellSpacing;
    // A cell takes 1 / speed seconds.
    const double limit = engine::Time::timeAsDouble() + kSlackSeconds + static_cast<double>(cells) / speed;
    return RideUntil([goal] { return TempData::PlayerPosition.z >= goal; }, limit, speed,
                     "the rider did not get through in time");
  }

  // The tutorial, as a new player rides it.
  std::optional<std::string> RideTutorial(const TrkSegment& segment) {
    std::vector<std::pair<KitTile*, std::string>> names;
    for (const auto& tile : segment.Definitions) {
      // Finished steps clear their tile's name for the whole process; the
      // ride must leave the level data as it found it.
      names.emplace_back(const_cast<KitTile*>(tile.get()), tile->Name);
    }
    SaveData::SetCompletedTutorial(false);
    // The tutorial's track has no straight after the start cell.
    Lay(segment, 0, GameConstants::MinSpeed, 1, SegmentSpawnLoc::Tutorial);
    placed_ = true;
    // Done once every tile is behind the rider, or the coin sprint near its
    // end has finished the tutorial.
    const float goal = segmentZ_ + static_cast<float>(segmentTiles_) * GameConstants::CellSpacing;
    auto result = RideUntil(
        [goal] { return SaveData::CompletedTutorial() || TempData::PlayerPosition.z >= goal; },
        engine::Time::timeAsDouble() + kTutorialSeconds, 0.0f, "the tutorial was not completed in time");
    for (auto& [tile, name] : names) tile->Name = name;
    SaveData::SetCompletedTutorial(true);
    return result;
  }

 private:
  // The scheduler lays nothing but `segment` (between empty straights), in
  // every location, and a new run starts.
  // With `only`, the other locations lay empty straights (after the
  // tutorial, say, whose end switches to the ordinary locations).
  // `firstCell` is the index of the first cell the scheduler's tiles make.
  void Lay(const TrkSegment& segment, int leadIn, float speed, int firstCell,
           std::optional<SegmentSpawnLoc> only = std::nullopt) {
    auto harness = std::make_shared<TrkSegment>();
    auto empty = std::make_shared<TrkSegment>();
    for (int i = 0; i < leadIn; ++i) harness->Definitions.push_back(EmptyStraight());
    for (const auto& tile : segment.Definitions) harness->Definitions.push_back(tile);
    for (int i = 0; i < kTail; ++i) {
      harness->Definitions.push_back(EmptyStraight());
      empty->Definitions.push_back(EmptyStraight());
    }
    for (int loc = static_cast<int>(SegmentSpawnLoc::City);
         loc <= static_cast<int>(SegmentSpawnLoc::Tutorial); ++loc) {
      const auto location = static_cast<SegmentSpawnLoc>(loc);
      TrkSegmentManager::Segments[location] = {!only || location == *only ? harness : empty};
    }
    TrkSegmentManager::HasSortedLists = false;
    segmentTiles_ = static_cast<int>(segment.Definitions.size());
    // Cells lead North from the start cell at the origin, one spacing apart;
    // where the segment's first tile begins.
    segmentZ_ = (static_cast<float>(firstCell + leadIn) - 0.5f) * GameConstants::CellSpacing;
    speed_ = speed;
    driver_.Reset();
    StartRun();
  }

  // A new run on a new track, the way the menus start one from the main
  // menu when there are menus (so that no screen of the last run is left
  // on top to take the swipes), else straight through the game manager.
  void StartRun() {
    NMenuManager* menus = NMenuManager::Instance();
    if (!menus) {
      gm_->RunAgain();
      return;
    }
    menus->EndGame();
    menus->ClearToMainMenu();
    menus->PlayGame();
  }

  // Holds the base speed (and a boost past its top) at `speed`, through the
  // controller's own speed curve.
  void HoldSpeed(float speed) {
    if (speed <= 0.0f || !SaveData::CompletedTutorial()) return;
    const bool boost = speed > GameConstants::MaxSpeed + 1e-4f;
    TempData::BoostTimeRemaining = boost ? 1000.0f : 0.0f;
    const float target = boost ? 2.0f : 1.0f;
    const float mult = player_->boostMult() + (target - player_->boostMult()) * kDt;
    const float base = std::clamp(speed / mult, GameConstants::MinSpeed, GameConstants::MaxSpeed);
    player_->timeRunning = (base - GameConstants::MinSpeed) * GameConstants::TimeTillMaxSpeed /
                               (GameConstants::MaxSpeed - GameConstants::MinSpeed) -
                           kDt;
  }

  // Where the rider is, in words, for a report.
  std::string Where() const {
    const float along = (TempData::PlayerPosition.z - segmentZ_) / GameConstants::CellSpacing;
    const int tile = static_cast<int>(std::floor(along));
    const float into = (along - std::floor(along)) * 100.0f;
    const stCell* cell = lastCell_;
    const std::string name = cell && cell->TileDefinition ? cell->TileDefinition->Name : std::string();
    if (tile < 0) return fmt::format("before the segment, {:.0f}% into an empty straight", into);
    if (tile >= segmentTiles_) return "after the segment";
    return fmt::format("on tile {} of {} ({}), {:.0f}% into it", tile + 1, segmentTiles_,
                       name.empty() ? "a finished tutorial step" : "\"" + name + "\"", into);
  }

  template <typename Done>
  std::optional<std::string> RideUntil(Done done, double limit, float speed, const char* stalled) {
    while (true) {
      HoldSpeed(speed);
      // Into the lane the ride comes in from, by swipes, at the start of the
      // last empty straight before the segment: a whole cell of warning.
      // After that the autopilot does what it likes.
      const float toSegment = segmentZ_ - TempData::PlayerPosition.z;
      if (!placed_ && !TempData::InCutscene && toSegment <= GameConstants::CellSpacing) {
        const int lane = static_cast<int>(std::lround(player_->playerMovement->m_TargetTilt / 1.5f)) + 1;
        if (lane == startLane_ || toSegment < 0.75f * GameConstants::CellSpacing) {
          placed_ = true;
        } else {
          driver_.Swipe(lane < startLane_ ? Autopilot::Action::Right : Autopilot::Action::Left);
        }
      }
      lastCell_ = TempData::PlayerCurrentCell;
      const std::string where = Where();
      loop_.Step(kDt);
      report_.gameSeconds += kDt;
      const RunEnd& end = player_->rideEnd();
      if (end.reason != RunEndReason::None || TempData::GameState != GameState::Playing) {
        std::string what = end.reason != RunEndReason::None ? ToString(end.reason) : "the run ended";
        if (!end.obstacle.empty()) what += " into " + end.obstacle;
        what += " " + where;
        FinishDeath();
        return what;
      }
      if (done()) {
        Quit();
        return std::nullopt;
      }
      if (engine::Time::timeAsDouble() > limit) {
        const std::string what = std::string(stalled) + " (held " + where + ")";
        Quit();
        return what;
      }
    }
  }

  // Lets the death sequence run to the game-over popup, so that none of it
  // carries into the next run.
  void FinishDeath() {
    for (int i = 0; i < kDeathFrames && TempData::GameState == GameState::Playing; ++i) {
      loop_.Step(kDt);
      report_.gameSeconds += kDt;
    }
    loop_.Step(kDt);
  }

  // Leaves a run that is still going, as the pause menu's quit does.
  void Quit() {
    player_->KillPlayer(true, nullptr, false);
    TempData::GameState = GameState::MainMenu;
    loop_.Step(kDt);
  }

  RouteReport& report_;
  engine::MemorySettingsStore store_;
  engine::Scene scene_;
  engine::FrameLoop loop_{scene_};
  GameManager* gm_ = nullptr;
  GamePlayer* player_ = nullptr;
  AutopilotDriver driver_;
  std::map<SegmentSpawnLoc, TrkSegmentManager::SegmentList> saved_;
  const stCell* lastCell_ = nullptr;
  int segmentTiles_ = 0;
  float segmentZ_ = 0.0f;
  float speed_ = 0.0f;
  int startLane_ = 1;
  bool placed_ = true;
};

}  // namespace

std::vector<std::string> RouteReport::Lines() const {
  std::vector<std::string> lines = problems;
  for (const RouteFailure& f : failures) {
    if (f.step < 0) {
      lines.push_back(fmt::format("{}, tutorial ride: {}", f.segment, f.what));
    } else {
      lines.push_back(fmt::format("{}, step {} (speed {:.2f}) from the {} lane: {}", f.segment, f.step,
                                  f.speed, LaneName(f.lane), f.what));
    }
  }
  return lines;
}

nlohmann::json RouteReport::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const RouteFailure& f : failures) {
    list.push_back({{"segment", f.segment},
                    {"step", f.step},
                    {"speed", std::round(f.speed * 1000.0f) / 1000.0f},
                    {"lane", LaneName(f.lane)},
                    {"what", f.what}});
  }
  return {{"segments", segments},
          {"rides", rides},
          {"game_seconds", std::round(gameSeconds)},
          {"failures", list},
          {"problems", problems}};
}

RouteReport RunRouteCheck(const RouteCheckOptions& options) {
  RouteReport report;
  {
    RouteRides rides(options.seed, options.minActionGap, report);
    if (!rides.ready()) return report;
    const std::vector<Subject> subjects = CollectSegments(options.segmentsJson, report);
    for (const Subject& s : subjects) {
      if (!options.only.empty() && s.name.find(options.only) == std::string::npos) continue;
      ++report.segments;
      if (s.location == SegmentSpawnLoc::Tutorial) {
        ++report.rides;
        if (auto what = rides.RideTutorial(*s.segment)) {
          report.failures.push_back({s.name, -1, GameConstants::MinSpeed, 1, *what});
        }
        continue;
      }
      for (std::size_t step = 0; step < TrkSegmentManager::kSpeedSteps; ++step) {
        const float top = TrkSegmentManager::spawnSpeeds[step];
        if (!TrkSegmentManager::Admits(*s.segment, top)) continue;
        // The lowest step is also where every run starts, at the slowest speed.
        std::vector<float> speeds{top};
        if (step == 0) speeds.insert(speeds.begin(), GameConstants::MinSpeed);
        for (float speed : speeds) {
          for (int lane = 0; lane < 3; ++lane) {
            ++report.rides;
            if (auto what = rides.Ride(*s.segment, speed, lane)) {
              report.failures.push_back({s.name, static_cast<int>(step), speed, lane, *what});
            }
          }
        }
      }
    }
  }
  TempData::ResetToInitial();
  SaveData::Attach(nullptr);
  engine::Scene::SetCurrent(nullptr);
  return report;
}
