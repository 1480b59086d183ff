#include "Options.hpp"

#include "core/GameConstants.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>

std::optional<int> ParseOptions(int argc, char** argv, Options* out) {
  CLI::App app{"Pedalosaur: a dinosaur on a BMX bike rides an endless three-lane track.",
               "pedalosaur"};
  bool version = false;
  long frames = 0;
  double seconds = 0.0;
  app.add_flag("--version", version, "Print the game's version and exit");
  app.add_flag("--headless", out->headless, "Run without a window, sound or GPU (fixed time step)");
  auto* framesOpt =
      app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of game time")
                         ->check(CLI::PositiveNumber);
  app.add_option("--dt", out->dt, "Fixed time step of a headless run, in seconds")
      ->check(CLI::Range(0.0001f, 1.0f));
  auto* seedOpt = app.add_option("--seed", out->seed, "Seed of the random generator");
  app.add_option("--data-dir", out->dataDir, "Folder of the saved data and the log");
  app.add_option("--assets", out->assetDir, "Folder of the game's content (holds Resources/)");
  app.add_option("--summary", out->summaryPath,
                 "Write a JSON summary of the run to PATH ('-' for standard output)");
  app.add_option("--input", out->inputPath,
                 "Play the timed input events of FILE (swipes, taps, touches, keys)");
  app.add_option("--ads", out->ads, "How the stand-in advert network answers: fill, nofill or offline")
      ->check(CLI::IsMember({"fill", "nofill", "offline"}));
  app.add_flag("--offline", out->offline, "Start with no network reachable");
  app.add_flag("--autopilot", out->autopilot,
               "Let the autopilot ride: it swipes like a player from what lies ahead");
  std::string windowSize;
  app.add_option("--window", windowSize, "Size of the window in screen points, WxH (540x960)")
      ->check([](const std::string& v) {
        int w = 0, h = 0;
        char extra = 0;
        return std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) == 2 && w > 0 && h > 0 &&
                       w <= 8192 && h <= 8192
                   ? std::string()
                   : std::string("expected WxH, as 540x960");
      });
  std::string safeArea;
  app.add_option("--safe-area", safeArea,
                 "Edges a notch or home bar takes, in screen points: TOP,RIGHT,BOTTOM,LEFT (47,0,34,0)")
      ->check([](const std::string& v) {
        float t = 0, r = 0, b = 0, l = 0;
        char extra = 0;
        return std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &t, &r, &b, &l, &extra) == 4 && t >= 0 && r >= 0 &&
                       b >= 0 && l >= 0 && t <= 4096 && r <= 4096 && b <= 4096 && l <= 4096
                   ? std::string()
                   : std::string("expected TOP,RIGHT,BOTTOM,LEFT, as 47,0,34,0");
      });
  app.add_option("--screenshot", out->screenshotPath,
                 "Draw offscreen and write the last frame to PATH as PNG");
  // Options of the game (--assets above all) may also follow the subcommand.
  app.fallthrough();
  CLI::App* validate =
      app.add_subcommand("validate", "Check the level data and the templates, then exit "
                                     "(status 1 when anything is wrong)");
  validate->add_flag("--json", out->validateJson, "Print the findings as one JSON object");
  validate->add_flag("--routes", out->validateRoutes,
                     "Ride every segment with the autopilot at each speed step it is allowed at "
                     "and report those it cannot pass");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (version) {
    fmt::print("{}\n", GameConstants::VersionNumber());
    return 0;
  }
  if (!windowSize.empty()) {
    std::sscanf(windowSize.c_str(), "%dx%d", &out->windowWidth, &out->windowHeight);
  }
  if (!safeArea.empty()) {
    engine::EdgeInsets& a = out->safeArea;
    std::sscanf(safeArea.c_str(), "%f,%f,%f,%f", &a.top, &a.right, &a.bottom, &a.left);
  }
  if (*framesOpt) out->frames = frames;
  if (*secondsOpt) out->seconds = seconds;
  out->seedGiven = static_cast<bool>(*seedOpt);
  out->validate = validate->parsed();
  return std::nullopt;
}
