#pragma once
// Plays a recorded run again on a fresh game scene: the screen and saved
// values it started from, its seed, its inputs frame by frame and its time
// steps, checking its state each time the recording did. The first check
// that differs stops it and names the second and the field.
#include "engine/platform/MemorySettingsStore.hpp"
#include "game/ReplayFile.hpp"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class FrameLoop;
class Scene;
}  // namespace engine

struct ReplayDivergence {
  int second = 0;
  long frame = 0;
  std::string field;
};

class ReplayPlayback {
 public:
  // The most frames the boot may take to reach a playable main menu.
  static constexpr int kMaxBootFrames = 3600;

  explicit ReplayPlayback(ReplayFile file);

  // The screen the run was recorded on; before the scene is built.
  void ApplyScreen() const;
  // Wraps the loop's input step: the recorded inputs of each frame.
  void Attach(engine::FrameLoop& loop, engine::Scene& scene);
  void Detach();

  // The saved values the run started from, into the store SaveData reads;
  // false (one error line) when they cannot be read.
  bool RestoreSavedValues();

  // Whether the scene stands with a main menu that takes a tap.
  static bool MenuReady();
  // Starts the run (after boot frames until MenuReady) and plays every
  // recorded frame, or up to the first divergence. `afterFrame` is called
  // after each frame (drawing, timings); may be empty. False when the menu
  // never became ready or the saved values cannot be read (one error line).
  bool Play(engine::FrameLoop& loop, const std::function<void()>& afterFrame);

  const std::optional<ReplayDivergence>& divergence() const { return divergence_; }
  long framesPlayed() const { return played_; }
  int checksPassed() const { return checksPassed_; }
  const ReplayFile& file() const { return file_; }
  engine::MemorySettingsStore& store() { return store_; }

 private:
  void StartRun();
  void Pump();
  void Check();

  ReplayFile file_;
  engine::MemorySettingsStore store_;
  engine::FrameLoop* loop_ = nullptr;
  engine::Scene* scene_ = nullptr;
  bool running_ = false;
  long frame_ = 0;  // of the run, while running
  std::size_t nextInput_ = 0;
  std::size_t nextCheck_ = 0;
  long played_ = 0;
  int checksPassed_ = 0;
  std::optional<ReplayDivergence> divergence_;
};
