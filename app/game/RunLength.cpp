#include "RunLength.hpp"

#include <algorithm>

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;
// A scripted run without a length plays on this long after its last event.
constexpr double kScriptTailSeconds = 2.0;
// Steps are floats summed in a double: a run whose steps add up to a hair
// short of its length is done.
constexpr double kTimeSlack = 1e-6;

}  // namespace

RunLength::RunLength(const Options& options, std::optional<double> lastEventTime, bool untilClosed) {
  if (untilClosed) return;
  if (options.frames) {
    frames_ = *options.frames;
    return;
  }
  double seconds = kDefaultHeadlessSeconds;
  if (options.seconds) {
    seconds = *options.seconds;
  } else if (lastEventTime) {
    seconds = std::max(seconds, *lastEventTime + kScriptTailSeconds);
  }
  seconds_ = std::min(seconds, kMaxSeconds);
}

bool RunLength::Over(long framesRun, double gameTime) const {
  if (frames_) return framesRun >= *frames_;
  if (seconds_) return gameTime >= *seconds_ - kTimeSlack;
  return false;
}
