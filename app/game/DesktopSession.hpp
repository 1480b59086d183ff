#pragma once
// The game in a window: the SDL window's event pump and the renderer hooked
// into the frame loop, wall-clock frame times, and the picture that
// --screenshot asks for.
#include "Options.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {
class FrameLoop;
class Scene;
}  // namespace engine

class DesktopSession {
 public:
  // Null, after one log line, when no window can be opened here: the game
  // then runs headless.
  static std::unique_ptr<DesktopSession> Open(const Options& options);
  ~DesktopSession();

  // Before any other step is hooked in: the window's events come first.
  void Attach(engine::FrameLoop& loop, engine::Scene& scene);

  // The step of the coming frame: the wall-clock time since the last one,
  // capped so a stall does not throw the rider through obstacles. A
  // screenshot keeps the fixed step, so that the picture is the same each time.
  float NextStep();

  // The window was closed.
  bool quitRequested() const;

  // After the last frame, once the scene is gone (its memory is back before
  // the picture is read): writes the picture if one was asked for, with the
  // window and its GL context closed first (nothing is drawn after it);
  // false when that fails.
  bool Finish();

  // The frame just drawn showed a main menu that takes a tap: start-up ends
  // here. Only the first call counts.
  void MarkMenuPlayable();
  bool menuPlayable() const;

  // How the drawing went: "fps_median" (from the median wall time between
  // drawn frames), "frame_ms_p99", "frame_ms_max_after_first" (the longest
  // drawn frame but the first), "startup_ms" (start to the first frame of a
  // playable main menu; null when none was drawn), "first_frame_ms" (start
  // to the first drawn frame), "peak_rss_mb" and "draw_calls_max" (3D and
  // widgets, one frame).
  nlohmann::json RenderSummary() const;

 private:
  struct State;
  explicit DesktopSession(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
