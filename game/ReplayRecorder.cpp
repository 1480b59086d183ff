/*
 * Builds a ReplayFile in current_ while a run is played. OnRunStart fills in the conditions the
 * run begins under, the wrapped pumpInput adds a time step per frame, OnInput adds inputs by
 * frame, and AfterFrame adds state checks and notices the end. End then encodes the run and passes
 * it to the shelf. An empty current_ means no run is under way, and steps and inputs are then
 * dropped.
 */
#include "game/ReplayRecorder.hpp"

#include "core/GameConstants.hpp"
#include "core/RunSeed.hpp"
#include "core/TempData.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/platform/SnapshotSettingsStore.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "game/ContentHash.hpp"
#include "game/ReplayShelf.hpp"
#include "game/RunStateHash.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "track/GameManager.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

ReplayRecorder::ReplayRecorder(ReplayShelf* shelf) : shelf_(shelf) {}

ReplayRecorder::~ReplayRecorder() { Detach(); }

void ReplayRecorder::Attach(engine::FrameLoop& loop) {
  loop_ = &loop;
  // The old pumpInput is moved into the lambda before the assignment replaces it. A second Attach
  // to the same loop would wrap the wrapper and note each step twice.
  loop.pumpInput = [this, inner = std::move(loop.pumpInput)] {
    if (current_) current_->steps.push_back(engine::Time::deltaTime);
    if (inner) inner();
  };
  engine::Input::Observe(this);
  RunSeed::Observe(this);
}

void ReplayRecorder::Detach() {
  if (engine::Input::observer() == this) engine::Input::Observe(nullptr);
  RunSeed::Observe(nullptr);
  loop_ = nullptr;
}

void ReplayRecorder::OnRunStart(std::uint64_t seed) {
  if (current_) End();
  ReplayFile f;
  f.build = GameConstants::VersionNumber();
  f.contentHash = ContentHash::Get();
  f.seed = seed;
  const GameManager* gm = GameManager::Instance();
  f.startAfterStep = gm && gm->SteppedThisFrame();
  f.screenWidth = engine::Screen::width;
  f.screenHeight = engine::Screen::height;
  f.dpi = engine::Screen::dpi;
  f.safeArea = engine::Screen::safeArea;
  engine::MemorySettingsStore values;
  SaveData::AttachedStore().CopyTo(values);
  f.savedValues = engine::SnapshotSettingsStore::Format(values);
  // Step 0 belongs to the frame the run starts in; the pumpInput wrapper adds only to a run
  // already under way.
  f.steps.push_back(engine::Time::deltaTime);
  current_ = std::move(f);
  startFrame_ = engine::Time::frameCount;
  const GamePlayer* player = GamePlayer::Instance();
  closedAtStart_ = player ? player->runsClosed() : 0;
  ridesAtStart_ = player ? player->rides().size() : 0;
  runTime_ = 0.0;
  lastSecond_ = 0;
}

void ReplayRecorder::OnInput(const engine::InputRecord& record) {
  if (!current_) return;
  // Frames count from the run's start, as the steps do: with a start at frameCount 120, an input
  // at 123 goes under frame 3.
  current_->inputs.push_back({static_cast<long>(engine::Time::frameCount - startFrame_), record});
}

void ReplayRecorder::AfterFrame() {
  if (!current_) return;
  const long frame = static_cast<long>(current_->steps.size()) - 1;
  runTime_ += current_->steps.back();
  const int second = static_cast<int>(std::floor(runTime_));
  // A long frame that crosses several seconds gets one check: going from 1.9 to 4.1 notes second 4
  // only.
  if (second > lastSecond_) {
    lastSecond_ = second;
    current_->checks.push_back({frame, second, RunStateHash::Take()});
  }
  const GamePlayer* player = GamePlayer::Instance();
  const bool closed = player && player->runsClosed() > closedAtStart_;
  if (closed || TempData::GameState == GameState::MainMenu) End();
}

void ReplayRecorder::Finish() {
  if (current_) End();
}

void ReplayRecorder::End() {
  ReplayFile& f = *current_;
  const long frame = static_cast<long>(f.steps.size()) - 1;
  // The last frame is checked too, so a drift in the final second shows.
  if (f.checks.empty() || f.checks.back().frame != frame) {
    f.checks.push_back({frame, static_cast<int>(std::floor(runTime_)), RunStateHash::Take()});
  }
  nlohmann::json result = {{"distance", TempData::DistanceThisRun},
                           {"score", TempData::ScoreThisRun},
                           {"coins", TempData::CoinsCollectedOnRun},
                           {"end", "time"}};
  const GamePlayer* player = GamePlayer::Instance();
  // A ride record added since the start replaces the live totals; without one the run's end is
  // given as "time".
  if (player && player->rides().size() > ridesAtStart_) {
    const RideRecord& ride = player->rides().back();
    result = {{"distance", ride.distance},
              {"score", ride.score},
              {"coins", ride.coins},
              {"end", ToString(ride.end.reason)}};
  }
  f.result = result.dump();
  lastBytes_ = f.Encode();
  ++runsRecorded_;
  const float score = result["score"].get<float>();
  // f refers into current_, so nothing may use it past this reset.
  current_.reset();
  if (shelf_) shelf_->Keep(lastBytes_, score);
}
