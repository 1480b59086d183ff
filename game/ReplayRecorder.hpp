#pragma once
// Records every run as it is played: told of each run's start (its seed)
// and of every input, it keeps the frames' time steps and a state check each
// second of run time, and hands the finished run to its shelf.
#include "core/IRunStartObserver.hpp"
#include "engine/input/InputRecord.hpp"
#include "game/ReplayFile.hpp"

#include <optional>
#include <string>

namespace engine {
class FrameLoop;
}  // namespace engine
class ReplayShelf;

class ReplayRecorder final : public IRunStartObserver, public engine::InputObserver {
 public:
  // `shelf` may be null: runs are recorded but kept nowhere (tests).
  explicit ReplayRecorder(ReplayShelf* shelf);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Outermost on the loop's input step, so that each frame's step is noted
  // before anything writes input.
  void Attach(engine::FrameLoop& loop);
  void Detach();
  // After each frame: the second's check, and the run's end.
  void AfterFrame();
  // The run under way, if any, is finished as it stands (the game is closing).
  void Finish();

  void OnRunStart(std::uint64_t seed) override;
  void OnInput(const engine::InputRecord& record) override;

  bool recording() const { return current_.has_value(); }
  // The last run finished, encoded; empty before the first.
  const std::string& lastRun() const { return lastBytes_; }
  int runsRecorded() const { return runsRecorded_; }

 private:
  void End();

  ReplayShelf* shelf_;
  engine::FrameLoop* loop_ = nullptr;
  std::optional<ReplayFile> current_;
  std::int64_t startFrame_ = 0;
  int closedAtStart_ = 0;
  std::size_t ridesAtStart_ = 0;
  double runTime_ = 0.0;
  int lastSecond_ = 0;
  std::string lastBytes_;
  int runsRecorded_ = 0;
};
