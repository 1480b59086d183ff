#pragma once
#include <string>

// How a run (or the ride before a revive) ended, for the run summary.
enum class RunEndReason : int {
  None = 0,    // still riding
  Crash = 1,   // a fatal hit
  Drown = 2,   // rode into water
  Rocket = 3,  // the death rocket's ride ran out
  Quit = 4,    // quit to the menu from the pause menu
};

constexpr const char* ToString(RunEndReason v) {
  switch (v) {
    case RunEndReason::None:
      return "none";
    case RunEndReason::Crash:
      return "crash";
    case RunEndReason::Drown:
      return "drown";
    case RunEndReason::Rocket:
      return "rocket";
    case RunEndReason::Quit:
      return "quit";
  }
  return "?";
}

struct RunEnd {
  RunEndReason reason = RunEndReason::None;
  // Template name of the obstacle that ended it; empty when none did (quit).
  std::string obstacle;
};
