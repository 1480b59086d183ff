#pragma once
#include "Options.hpp"

namespace engine {
class FrameLoop;
}

// Plays the --input script into the frame loop's input step, after whatever
// the platform pumps there. Answers false, after one error line naming the
// file and line, when the script cannot be read or parsed: the run must not
// start then. Without --input it does nothing and answers true.
bool AttachScriptedInput(const Options& options, engine::FrameLoop& loop);
