/*
 * Replays a recorded run by driving the frame loop itself. Play steps the loop until the main menu
 * is ready, restores the saved values, forces the seed and then takes one step for each recorded
 * time step. Pump, hooked into the loop by Attach, feeds the inputs due in the current frame, and
 * Check compares the state after it. They share frame_ and two cursors that only move forward, so
 * an object plays its file once. Attach has to come before Play, or no input is fed.
 */
#include "game/ReplayPlayback.hpp"

#include "core/RunSeed.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/SnapshotSettingsStore.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/widgets/Widgets.hpp"
#include "game/RunStateHash.hpp"
#include "persistence/SaveData.hpp"
#include "track/GameManager.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/NMenuManager.hpp"

#include <utility>

ReplayPlayback::ReplayPlayback(ReplayFile file) : file_(std::move(file)) {}

void ReplayPlayback::ApplyScreen() const {
  // A size of 0 leaves the current one in place.
  if (file_.screenWidth > 0) engine::Screen::width = file_.screenWidth;
  if (file_.screenHeight > 0) engine::Screen::height = file_.screenHeight;
  engine::Screen::dpi = file_.dpi;
  engine::Screen::safeArea = file_.safeArea;
}

void ReplayPlayback::Attach(engine::FrameLoop& loop, engine::Scene& scene) {
  loop_ = &loop;
  scene_ = &scene;
  // The recorded inputs stand in for every other source.
  loop.pumpInput = [this] { Pump(); };
}

// The hook holds a pointer to this object, so it must be taken off before the object goes if the
// loop lives on.
void ReplayPlayback::Detach() {
  if (loop_) loop_->pumpInput = nullptr;
  loop_ = nullptr;
}

bool ReplayPlayback::MenuReady() {
  const GameManager* manager = GameManager::Instance();
  if (!manager || !manager->hasStarted()) return false;
  NMenuManager* menus = NMenuManager::Instance();
  const auto* main = menus ? dynamic_cast<const MenuMain2*>(menus->TopMenu()) : nullptr;
  return main && main->TakesTap();
}

bool ReplayPlayback::RestoreSavedValues() {
  engine::MemorySettingsStore values;
  std::string error;
  // Parsed into a temporary store first, so a failure leaves store_ as it was.
  if (!engine::SnapshotSettingsStore::Parse(file_.savedValues, &values, &error)) {
    engine::Log::Error("Replay: its saved values cannot be read: {}", error);
    return false;
  }
  store_.DeleteAll();
  values.CopyTo(store_);
  SaveData::Attach(&store_);
  return true;
}

void ReplayPlayback::StartRun() {
  if (NMenuManager* menus = NMenuManager::Instance()) {
    menus->PlayGame();
  } else if (GameManager* manager = GameManager::Instance()) {
    manager->StartNewGame();
  }
}

// True means the replay ran, not that it matched: after a divergence it also returns true, and the
// caller has to look at divergence().
bool ReplayPlayback::Play(engine::FrameLoop& loop, const std::function<void()>& afterFrame) {
  constexpr float kBootStep = 1.0f / 60.0f;
  int boot = 0;
  while (!MenuReady()) {
    // At most 3600 steps of 1/60 second, a minute of game time.
    if (++boot > kMaxBootFrames) return false;
    loop.Step(kBootStep);
    if (afterFrame) afterFrame();
  }
  if (!RestoreSavedValues()) return false;
  RunSeed::ForceNext(file_.seed);
  // Until now Pump has returned at once, so the boot frames used up no recorded input.
  running_ = true;
  for (frame_ = 0; frame_ < static_cast<long>(file_.steps.size()); ++frame_) {
    loop.Step(file_.steps[static_cast<std::size_t>(frame_)]);
    // The other case starts in Pump, ahead of the first frame's inputs; the run must begin on the
    // same side of the step as when recorded.
    if (frame_ == 0 && file_.startAfterStep) StartRun();
    ++played_;
    if (afterFrame) afterFrame();
    Check();
    if (divergence_) break;
  }
  running_ = false;
  return true;
}

void ReplayPlayback::Pump() {
  if (!running_) return;
  if (frame_ == 0 && !file_.startAfterStep) StartRun();
  using Kind = engine::InputRecord::Kind;
  // Several inputs may share a frame and are fed in recorded order.
  while (nextInput_ < file_.inputs.size() && file_.inputs[nextInput_].frame <= frame_) {
    const engine::InputRecord& r = file_.inputs[nextInput_++].record;
    switch (r.kind) {
      case Kind::TouchDown:
        engine::Input::Feed::TouchDown(r.code, r.point);
        break;
      case Kind::TouchMove:
        engine::Input::Feed::TouchMove(r.code, r.point);
        break;
      case Kind::TouchUp:
        engine::Input::Feed::TouchUp(r.code, r.point);
        break;
      case Kind::TouchCancel:
        engine::Input::Feed::TouchCancel(r.code);
        break;
      case Kind::MouseMove:
        engine::Input::Feed::MouseMove(r.point);
        break;
      case Kind::MouseButton:
        engine::Input::Feed::MouseButton(r.code, r.down);
        break;
      case Kind::KeyDown:
        engine::Input::Feed::KeyDown(static_cast<engine::KeyCode>(r.code));
        break;
      case Kind::KeyUp:
        engine::Input::Feed::KeyUp(static_cast<engine::KeyCode>(r.code));
        break;
      case Kind::Acceleration:
        engine::Input::Feed::SetAcceleration(engine::Vector3(r.point.x, r.point.y, r.z));
        break;
      case Kind::Press:
        if (scene_) engine::Widgets::PressByName(*scene_, r.widget);
        break;
      case Kind::Count:
        break;
    }
  }
}

void ReplayPlayback::Check() {
  while (nextCheck_ < file_.checks.size() && file_.checks[nextCheck_].frame < frame_) ++nextCheck_;
  // Most frames have no check due.
  if (nextCheck_ >= file_.checks.size() || file_.checks[nextCheck_].frame != frame_) return;
  const ReplayStateCheck& recorded = file_.checks[nextCheck_++];
  const auto now = RunStateHash::Take();
  for (std::size_t i = 0; i < kStateFields; ++i) {
    // Fields are compared in the order of kStateFieldNames, so the first that differs gives the
    // name. The early return leaves this check out of checksPassed_.
    if (now[i] != recorded.fields[i]) {
      divergence_ = ReplayDivergence{recorded.second, frame_, kStateFieldNames[i]};
      return;
    }
  }
  ++checksPassed_;
}
