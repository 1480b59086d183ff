#pragma once
#include "engine/base/CivilDate.hpp"
#include "engine/base/EdgeInsets.hpp"

#include <cstdint>
#include <optional>
#include <string>

// The longest run the command line asks for; past these a count would
// overflow long before anyone saw the end.
inline constexpr long kMaxFrames = 1'000'000'000;
inline constexpr double kMaxSeconds = 1'000'000.0;

// What the command line asked for.
struct Options {
  bool headless = false;
  std::optional<long> frames;
  std::optional<double> seconds;  // game time
  float dt = 1.0f / 60.0f;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;      // empty: the user's data directory
  std::string assetDir;     // empty: the built-in asset folder
  std::string summaryPath;  // "-" for standard output
  std::string inputPath;    // a timed input script; empty: none
  bool autopilot = false;   // the autopilot plays
  // `--daily YYYY-MM-DD`: today is that day, and the first run is its ride.
  std::optional<engine::CivilDate> daily;
  // The stand-in advertising network: "fill", "nofill" or "offline"; and
  // whether the platform reports no network at all.
  std::string ads = "fill";
  bool offline = false;

  // The window (desktop): its size in screen points, and a picture of the
  // last frame written to PNG instead of showing it.
  int windowWidth = 540;
  int windowHeight = 960;
  std::string screenshotPath;
  // The screen's unsafe edges (notch, home bar) in screen points, as a phone
  // would report them.
  engine::EdgeInsets safeArea;

  // `pedalosaur validate [--json]`: check the level data and templates instead of playing.
  bool validate = false;
  bool validateJson = false;
  // `validate --routes`: ride every segment with the autopilot instead.
  bool validateRoutes = false;
  // `validate --routes --candidates FILE`: ride the candidate segments of
  // FILE ("-": standard input), one `{"Segments":[...]}` per line, and answer
  // each with one line of JSON.
  std::string validateCandidates;

  // `pedalosaur replay FILE [--watch]`: play a recorded run again.
  bool replay = false;
  std::string replayPath;
  bool replayWatch = false;
};

// Parses argv; on --help, --version or an error, answers the exit code to
// leave with instead (after printing what is due): 2, after one line on
// standard error, for anything it cannot take.
std::optional<int> ParseOptions(int argc, char** argv, Options* out);
