#pragma once
// The page's headless run, `pedalosaur.html?autopilot=1&seed=N&seconds=S`
// (`&daily=YYYY-MM-DD` as `--daily`): what `pedalosaur --headless
// --autopilot --seed N --seconds S` plays natively, in the browser's build.
// No canvas, no sound, a fresh store in memory (the player's save is never
// touched; `&tutorial=done` has its player done with the tutorial, as a data
// folder's may be), the fixed 1/60 s step. When its time is up the summary
// lands in `Module.summary`.
#include <cstdint>
#include <optional>

struct HeadlessRunRequest {
  std::optional<std::uint64_t> seed;  // none: the clock's
  double seconds = 10.0;              // game time, as natively
  bool tutorialDone = false;          // the fresh store's player has done the tutorial
};

// What the page's address asks for; none when it asks for no headless run,
// or for one the page cannot play (logged).
std::optional<HeadlessRunRequest> HeadlessRunFromPage();

// Plays it, some frames in each animation frame, then stops the page's loop.
void StartHeadlessRun(const HeadlessRunRequest& request);
