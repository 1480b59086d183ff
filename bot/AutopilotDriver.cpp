/*
 * Turns the autopilot's choice into finger movement. Once per input step Pump either feeds the
 * gesture under way or reads the rider, checks for a lapse of attention, renews the track view
 * where it is stale, asks the pilot for an action and starts that action's scripted swipe. The
 * checks for a rider and for a lapse can end the step early, so no decision is made without a
 * rider to steer. gesture_ ties the steps together: while it is set, nothing new is decided.
 */
#include "bot/AutopilotDriver.hpp"

#include "core/GameConstants.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Transform.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/PlayerMovement.hpp"
#include "track/GameManager.hpp"
#include "track/KitTile.hpp"
#include "track/TutorialTiles.hpp"
#include "track/stCell.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace {
// The view reaches this far ahead: past the search's horizon at any speed.
constexpr float kViewAhead = 150.0f;
constexpr float kViewBehind = 5.0f;
// Captured again once the search could reach within this of its far end.
constexpr float kViewSlack = 20.0f;
}  // namespace

AutopilotDriver::AutopilotDriver() : AutopilotDriver(Autopilot::Settings{}) {}

// The action's value is its index in swipePlayers_. None gets no script, and a line that fails to
// parse leaves its slot null, which StartSwipe checks for.
AutopilotDriver::AutopilotDriver(Autopilot::Settings settings) : pilot_(settings) {
  const std::pair<Autopilot::Action, const char*> lines[] = {
      {Autopilot::Action::Jump, "0 swipe up"},
      {Autopilot::Action::Left, "0 swipe left"},
      {Autopilot::Action::Right, "0 swipe right"},
  };
  for (const auto& [action, line] : lines) {
    std::string error;
    std::optional<engine::InputScript> script = engine::ParseInputScript(line, "autopilot", &error);
    if (script) {
      swipePlayers_[static_cast<std::size_t>(action)] =
          std::make_unique<engine::InputScriptPlayer>(std::move(*script));
    }
  }
}

void AutopilotDriver::Attach(engine::FrameLoop& loop) {
  loop_ = &loop;
  // The closure owns the pump it replaces but holds the driver by a bare pointer, so the driver
  // must stay alive for as long as it is attached.
  loop.pumpInput = [this, platform = std::move(loop.pumpInput)] {
    if (platform) platform();
    Pump();
  };
}

void AutopilotDriver::Detach() {
  if (loop_) loop_->pumpInput = nullptr;
  loop_ = nullptr;
}

// The lapse state is left alone here: Lapsed notices a new ride by itself.
void AutopilotDriver::Reset() {
  // Rewinding lifts the finger of a swipe under way.
  if (gesture_) gesture_->Rewind();
  gesture_ = nullptr;
  firstCell_ = lastCell_ = -1;
  viewTo_ = 0.0f;
  // Far enough in the past that a new run has no minActionGap to wait out.
  lastAction_ = -1.0e9;
}

// Each refusal comes before the first write, so on false the caller's input is unchanged.
// sinceAction is not filled in here; Pump sets it from its own clock.
bool AutopilotDriver::ReadRider(AutopilotInput* input) const {
  const GamePlayer* player = GamePlayer::Instance();
  if (!player || !player->playerMovement || !player->PlayerTransform) return false;
  if (TempData::GameState != GameState::Playing || TempData::IsPaused || TempData::InCutscene) {
    return false;
  }
  const PlayerState state = player->currentPlayerState();
  if (state != PlayerState::Running && state != PlayerState::SuperBoost) return false;

  const PlayerMovement& m = *player->playerMovement;
  RiderState& r = input->rider;
  const engine::Vector3 at = player->PlayerTransform->position();
  // Copies the shared motion part whole. It has to come first, or it would undo the clamped tilt
  // set below.
  static_cast<RiderMotionState&>(r) = m;
  r.z = at.z;
  r.m_TargetTilt = std::clamp(m.m_TargetTilt, -kRider.lane, kRider.lane);
  r.m_PlayerJumpHeight = at.y;
  r.onSlide = player->onSlide;
  r.inPipe = player->inPipe;
  // Without a collider to measure, the pipe is taken to end 6 units ahead of the rider.
  r.pipeEnd = player->inPipe ? at.z + 6.0f : 0.0f;
  if (player->inPipe && player->pipeCollider) r.pipeEnd = player->pipeCollider->bounds().max().z;
  r.springCooldown = player->canSpring ? 0.0f : 0.5f;
  // Cells per second become track units: 10 cells at a spacing of 2 would give 20. A stumble
  // divides that by JumpSpeedMod, while runSpeed keeps the plain cell rate.
  const float cellsPerSecond = TempData::PlayerRunSpeed * player->PlayerUpdateTimeMultiplier();
  r.speed = cellsPerSecond * GameConstants::CellSpacing /
            (player->m_Stumble > 0.0f ? GameConstants::JumpSpeedMod : 1.0f);
  r.runSpeed = TempData::PlayerRunSpeed;
  r.dead = false;

  const GamePlayer::SwipePermissions allowed = player->AllowedSwipes();
  input->canLeft = allowed.left;
  input->canRight = allowed.right;
  input->canJump = allowed.jump;
  const stCell* cell = TempData::PlayerCurrentCell;
  input->prompt =
      cell && cell->TileDefinition ? PromptForTile(cell->TileDefinition->Name) : TutorialPrompt::None;
  input->resumeSpeed = GameConstants::MinSpeed * GameConstants::CellSpacing;
  return true;
}

void AutopilotDriver::RefreshView(const AutopilotInput& input) {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const auto& cells = gm->m_cells;
  const int first = cells.empty() ? -1 : cells.front()->id;
  const int last = cells.empty() ? -1 : cells.back()->id;
  const float riderZ = input.rider.z;
  // With a horizon of 2 s and a speed of 12, a rider at z 100 reaches 144. A view captured there
  // ends at 250, so distance alone forces a new capture from z 206 on.
  const float reach = riderZ + input.rider.speed * pilot_.settings().horizon + kViewSlack;
  const bool gated = !SaveData::CompletedTutorial() && TempData::CoinSprintTime <= 0.0f;
  if (first == firstCell_ && last == lastCell_ && reach < viewTo_ && gated == gated_ &&
      input.prompt == prompt_) {
    return;
  }
  firstCell_ = first;
  lastCell_ = last;
  gated_ = gated;
  prompt_ = input.prompt;
  viewTo_ = riderZ + kViewAhead;
  view_.Capture(cells, riderZ - kViewBehind, viewTo_, gated);
}

void AutopilotDriver::StartSwipe(Autopilot::Action action) {
  engine::InputScriptPlayer* player = swipePlayers_[static_cast<std::size_t>(action)].get();
  if (!player) return;
  player->Rewind();
  gesture_ = player;
}

// The gesture gets its first Feed from the next Pump. Neither lastAction_ nor the swipe counts
// change, so the pilot's action gap ignores this swipe.
bool AutopilotDriver::Swipe(Autopilot::Action action) {
  if (gesture_ || action == Autopilot::Action::None) return false;
  StartSwipe(action);
  return gesture_ != nullptr;
}

void AutopilotDriver::SetLapses(Lapses lapses) {
  lapses_ = lapses;
  lapseRide_ = static_cast<std::size_t>(-1);
}

bool AutopilotDriver::Lapsed(double now) {
  const double step = now - lastPump_;
  lastPump_ = now;
  if (!lapses_) return false;
  // The count of closed rides serves as the ride's number: when it changes, a new spell is drawn.
  const std::size_t ride = GamePlayer::Instance() ? GamePlayer::Instance()->rides().size() : 0;
  if (ride != lapseRide_) {
    // The spell counts from this step on, not from the last step of the ride before.
    lapseRide_ = ride;
    // The step is added back below, so the first sum is exactly 0.
    ridden_ = -step;
    spell_ = random_.Range(lapses_->minSeconds, lapses_->maxSeconds);
  }
  // A tutorial waits for its gesture: a lapse there would never end.
  if (!SaveData::CompletedTutorial()) return false;
  // Holding the count at 0 makes the spell start where firstDistance is reached. After the first
  // lapse this no longer applies.
  if (stats_.lapses == 0 && static_cast<float>(TempData::DistanceThisRun) < lapses_->firstDistance) {
    ridden_ = 0.0;
    return false;
  }
  // Comparing before and after the step counts a lapse once, on the step that crosses the spell.
  const bool was = ridden_ >= spell_;
  ridden_ += step;
  const bool is = ridden_ >= spell_;
  if (is && !was) {
    ++stats_.lapses;
    engine::Log::Debug("Autopilot: stops steering after {:.1f} s of this ride", ridden_);
  }
  return is;
}

void AutopilotDriver::Pump() {
  const double now = engine::Time::timeAsDouble();
  // A gesture under way takes its next step; the next decision waits for
  // its end, as a finger cannot swipe twice at once.
  if (gesture_) {
    gesture_->Feed(now);
    if (gesture_->finished()) gesture_ = nullptr;
    // lastPump_ stays as it was, so the next Lapsed call counts the gesture's whole duration as
    // riding.
    return;
  }
  AutopilotInput input;
  if (!ReadRider(&input)) {
    // Moving the clock on keeps pauses, cutscenes and menus out of the riding time.
    lastPump_ = now;
    return;
  }
  if (Lapsed(now)) return;
  RefreshView(input);
  input.sinceAction = static_cast<float>(now - lastAction_);
  const Autopilot::Action action = pilot_.Decide(view_, input);
  ++stats_.decisions;
  // safe is also false when the search ran out of its node budget, or while a tutorial prompt is
  // still being waited for.
  if (!pilot_.lastReport().safe) ++stats_.unsafe;
  if (action == Autopilot::Action::None) return;
  lastAction_ = now;
  const RiderState& r = input.rider;
  engine::Log::Debug(
      "Autopilot: {} at z {:.2f}, x {:.2f}, height {:.2f}, speed {:.1f}, due in {} ({} searched){}",
      ToString(action), r.z, r.m_tilt, r.m_PlayerJumpHeight, r.speed, pilot_.lastReport().plannedLevel,
      pilot_.lastReport().nodes, pilot_.lastReport().safe ? "" : ", no safe line");
  ++stats_.swipes[static_cast<std::size_t>(action)];
  StartSwipe(action);
  if (gesture_) gesture_->Feed(now);
}
