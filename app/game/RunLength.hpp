#pragma once
// When the frame loop stops: after the frames asked for, else once the game
// time asked for has passed. Game time, not frames, because a window's steps
// follow the wall clock and vary from frame to frame.
#include "Options.hpp"

#include <optional>

class RunLength {
 public:
  // `lastEventTime` is the input script's last event, if any; a window played
  // `untilClosed` never stops by itself.
  RunLength(const Options& options, std::optional<double> lastEventTime, bool untilClosed);

  bool Over(long framesRun, double gameTime) const;

 private:
  std::optional<long> frames_;
  std::optional<double> seconds_;
};
