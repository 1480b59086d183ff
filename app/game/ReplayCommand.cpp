/*
 * Plays a recorded run again through the real game scene and answers whether it went the same way.
 * The file is decoded and its content hash compared before any engine state is touched. Then the
 * clock, the random state and the screen are set, the saved values restored, and the playback
 * drives the frame loop from the boot scene on. The outcome is an exit status and, when asked for,
 * a JSON summary gathered while the scene still stands.
 */
#include "ReplayCommand.hpp"

#include "DesktopSession.hpp"
#include "Options.hpp"
#include "Summary.hpp"

#include "core/GameConstants.hpp"
#include "core/RunSeed.hpp"
#include "engine/base/Format.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "game/ContentHash.hpp"
#include "game/GameBoot.hpp"
#include "game/ReplayFile.hpp"
#include "game/ReplayPlayback.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Prints one line naming the replay to standard error and hands back the status, so that a caller
// can return it in one step.
int Refuse(const Options& options, const std::string& why) {
  fmt::print(stderr, "pedalosaur: {}: {}\n", options.replayPath, why);
  return kExitReplayRefused;
}

}  // namespace

// The summary is written before the status is decided, so a run that diverged, or never got going,
// still leaves one.
int RunReplayCommand(const Options& options) {
  std::ifstream in(options.replayPath, std::ios::binary);
  if (!in) return Refuse(options, "cannot be read");
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::string error;
  std::optional<ReplayFile> file = ReplayFile::Decode(bytes, &error);
  if (!file) return Refuse(options, error);
  if (file->contentHash != ContentHash::Get()) {
    return Refuse(options, fmt::format("recorded over other content ({:016x}; this build has {:016x})",
                                       file->contentHash, ContentHash::Get()));
  }
  // Only a warning, where other content refuses: with equal content, the state checks can still
  // tell whether this build plays the run alike.
  if (file->build != GameConstants::VersionNumber()) {
    engine::Log::Warning("Replay: recorded by build {}, played by {}", file->build,
                         GameConstants::VersionNumber());
  }

  // The file moves into the playback here; from now on it is read through playback.file().
  ReplayPlayback playback(std::move(*file));
  engine::Time::Reset();
  // Fixed seeds, unlike a normal session's, which may come from the clock: each replay starts from
  // the same random state.
  engine::Random::InitState(0);
  RunSeed::StartSession(0);
  playback.ApplyScreen();
  std::unique_ptr<DesktopSession> desktop;
  if (options.replayWatch || !options.screenshotPath.empty()) desktop = DesktopSession::Open(options);
  if (!playback.RestoreSavedValues()) return kExitReplayRefused;

  FrameTimes times;
  long frames = 0;
  bool failed = false;
  bool played = false;
  {
    // The block ends the loop and the scene before the verdict below. The current-scene pointer is
    // cleared as its last step, so it does not outlive the scene it points to.
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    if (desktop) desktop->Attach(loop, scene);
    playback.Attach(loop, scene);
    StartBootScene(scene, &failed);
    auto last = std::chrono::steady_clock::now();
    played = playback.Play(loop, [&] {
      const auto now = std::chrono::steady_clock::now();
      times.Add(std::chrono::duration<double, std::micro>(now - last).count());
      last = now;
      ++frames;
    });
    playback.Detach();
    if (desktop) desktop->Finish();

    if (!options.summaryPath.empty()) {
      nlohmann::json summary;
      summary["frames"] = frames;
      summary["game_time"] = std::round(engine::Time::timeAsDouble() * 1000.0) / 1000.0;
      summary["log"] = {{"warning", engine::Log::Count(engine::LogLevel::Warning)},
                        {"error", engine::Log::Count(engine::LogLevel::Error)}};
      summary["track"] = TrackSummary();
      summary["rides"] = RidesSummary(Rides());
      // Stays JSON null when nothing diverged, so the key is there either way.
      nlohmann::json divergence = nullptr;
      if (const auto& d = playback.divergence()) {
        divergence = {{"second", d->second}, {"field", d->field}, {"frame", d->frame}};
      }
      // The recorded result is parsed with exceptions off: text that is not JSON gives a discarded
      // value instead of ending the command.
      summary["replay"] = {
          {"frames", playback.file().steps.size()},
          {"frames_played", playback.framesPlayed()},
          {"checks", playback.file().checks.size()},
          {"checks_passed", playback.checksPassed()},
          {"divergence", divergence},
          {"recorded", nlohmann::json::parse(playback.file().result, nullptr, false)},
      };
      WriteSummary(summary, options.summaryPath);
    }
    engine::Scene::SetCurrent(nullptr);
  }
  // Tested before the divergence, since a run that never played has no checks worth reporting on.
  if (failed || !played) {
    fmt::print(stderr, "pedalosaur: {}: the game could not reach its main menu to play it\n",
               options.replayPath);
    return kExitReplayRefused;
  }
  if (const auto& d = playback.divergence()) {
    fmt::print(stderr, "pedalosaur: {}: desync at second {}: {} differs (frame {})\n", options.replayPath,
               d->second, d->field, d->frame);
    return kExitReplayDesync;
  }
  return 0;
}
