#pragma once
struct Options;

// A replay that could not be played: not a replay, damaged, or of other content.
inline constexpr int kExitReplayRefused = 2;
// A replay whose state differed from the recording's.
inline constexpr int kExitReplayDesync = 4;

// `pedalosaur replay FILE`: plays the run headless (drawn with --screenshot
// or --watch), checking its state checks as it goes; writes the summary
// with --summary. Answers the exit status.
int RunReplayCommand(const Options& options);
