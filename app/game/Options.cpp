/*
 * Turns the command line into an Options, or into a status to stop with. DeclareOptions binds
 * flags and paths straight to the caller's Options, but numbers, sizes and the day to text in a
 * RawOptions; after the parse, ReadNumbers turns that text into values and CheckPaths looks at
 * paths and at options that need each other. Each of these two returns nothing to go on, or a
 * status, and the first fault ends the work. The RawOptions handles point into the CLI::App, so
 * they are good only while it lives.
 */
#include "Options.hpp"

#include "core/GameConstants.hpp"
#include "engine/base/Format.hpp"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

namespace {

// These limits feed both the help texts and the checks, so a change here moves the two together.
constexpr double kMinDt = 0.0001;
constexpr double kMaxDt = 1.0;
constexpr int kMaxWindowSide = 8192;
constexpr double kMaxSafeAreaEdge = 4096;

// The whole of `text` as a T, or nothing: no spaces, no '+', no sign at all
// for an unsigned T, nothing left over, nothing out of T's range.
template <class T>
std::optional<T> ReadWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use: for an int, "540x" stops at the 'x',
  // short of the end, and is refused by the second test below. Empty text and overflow come back
  // through ec.
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A finite number from `lo` (or just above it) to `hi`; NaN and the
// infinities read as numbers, so they are turned away here.
std::optional<double> ReadReal(std::string_view text, double lo, bool aboveLo, double hi) {
  const std::optional<double> v = ReadWhole<double>(text);
  // With aboveLo the lower bound itself is refused: "0" fails for --seconds, while "0.0001" passes
  // for --dt, whose bound is included.
  if (!v || !std::isfinite(*v) || *v < lo || (aboveLo && *v == lo) || *v > hi) return std::nullopt;
  return v;
}

// Four edges, TOP,RIGHT,BOTTOM,LEFT, in screen points.
std::optional<engine::EdgeInsets> ReadInsets(std::string_view text) {
  std::array<float, 4> edges{};
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::size_t comma = text.find(',');
    const bool last = i + 1 == edges.size();
    // The first three edges need a comma after them and the fourth must have none. "47,0,34" fails
    // at the third edge, where no comma is left, and "1,2,3,4,5" at the fourth, where one still
    // is.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    // On the last edge comma is npos, so substr takes all that remains. An empty edge, as in
    // "47,,34,0", fails as a number.
    const std::optional<double> edge = ReadReal(text.substr(0, comma), 0.0, false, kMaxSafeAreaEdge);
    if (!edge) return std::nullopt;
    edges[i] = static_cast<float>(*edge);
    if (!last) text.remove_prefix(comma + 1);
  }
  return engine::EdgeInsets{edges[0], edges[1], edges[2], edges[3]};
}

// Splits at the first lower-case 'x' and reads both sides as whole numbers. "540x960" gives 540
// and 960; "540x960x2" fails because "960x2" is not a number, and "540x" because its second side
// is empty.
std::optional<std::pair<int, int>> ReadWindowSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> w = ReadWhole<int>(text.substr(0, x));
  const std::optional<int> h = ReadWhole<int>(text.substr(x + 1));
  // A side that did not read is empty, so it is tested before its value is looked at.
  const auto fits = [](const std::optional<int>& side) {
    return side && *side >= 1 && *side <= kMaxWindowSide;
  };
  if (!fits(w) || !fits(h)) return std::nullopt;
  return std::pair{*w, *h};
}

// The one line of a command line that cannot be played, and its status.
int Refuse(const std::string& line) {
  fmt::print(stderr, "pedalosaur: {}\n", line);
  // Every refusal of the command line leaves with this status, as RefuseValue comes through here
  // too.
  return 2;
}

// Names the option, repeats the text as typed and says what would have been accepted, so the
// caller passes the raw text and not a value read from it.
int RefuseValue(std::string_view option, std::string_view text, std::string_view expected) {
  return Refuse(fmt::format("{} '{}': expected {}", option, text, expected));
}

// The folder itself when it exists, else the nearest part of its path that
// does: a file there means the folder can never be made.
std::optional<std::filesystem::path> FileInTheWayOf(const std::filesystem::path& dir) {
  std::error_code ec;
  // Walks from the folder up to its parents. With "saves/a/b" where "saves" is a file, the first
  // two steps find nothing and the third returns "saves". A relative path ends when its parent is
  // empty.
  for (std::filesystem::path p = dir; !p.empty(); p = p.parent_path()) {
    // With an error code the look does not throw: a part that cannot be examined counts as absent,
    // and the walk goes on to its parent.
    if (std::filesystem::exists(p, ec)) {
      // The nearest existing part being a folder settles it; what lies above it need not be looked
      // at.
      if (std::filesystem::is_directory(p, ec)) return std::nullopt;
      return p;
    }
    // The root is its own parent, so without this an absolute path could loop for ever.
    if (p == p.parent_path()) break;
  }
  return std::nullopt;
}

// What the command line said, before the numbers and paths in it are read.
struct RawOptions {
  bool version = false;
  std::string frames, seconds, dt, seed, window, safeArea, daily;
  // Each handle converts to true once its option was on the command line, which tells an option
  // given with empty text from one not given at all.
  CLI::Option* framesOpt = nullptr;
  CLI::Option* dailyOpt = nullptr;
  CLI::Option* secondsOpt = nullptr;
  CLI::Option* dtOpt = nullptr;
  CLI::Option* seedOpt = nullptr;
  CLI::Option* windowOpt = nullptr;
  CLI::Option* safeAreaOpt = nullptr;
  CLI::Option* candidatesOpt = nullptr;
  CLI::App* validate = nullptr;
  CLI::App* replay = nullptr;
};

// Numbers are taken as text here and read after parsing, because the
// parser lets NaN, the infinities and overflowing counts through.
void DeclareOptions(CLI::App& app, Options* out, RawOptions* raw) {
  // The parser keeps references to these targets and writes to them during the parse, so both out
  // and raw must still be alive then.
  app.add_flag("--version", raw->version, "Print the game's version and exit");
  app.add_flag("--headless", out->headless, "Run without a window, sound or GPU (fixed time step)");
  raw->framesOpt =
      app.add_option("--frames", raw->frames, fmt::format("Stop after N frames (1 to {})", kMaxFrames))
          ->type_name("N");
  raw->secondsOpt =
      app.add_option("--seconds", raw->seconds,
                     fmt::format("Stop after S seconds of game time (above 0, at most {})", kMaxSeconds))
          ->type_name("S");
  raw->dtOpt =
      app.add_option("--dt", raw->dt,
                     fmt::format("Fixed time step of a headless run, in seconds ({} to {})", kMinDt, kMaxDt))
          ->type_name("D");
  raw->seedOpt = app.add_option("--seed", raw->seed,
                                fmt::format("Seed of the random generator (0 to {})",
                                            std::numeric_limits<std::uint64_t>::max()))
                     ->type_name("N");
  raw->dailyOpt = app.add_option("--daily", raw->daily,
                                 "Play the daily ride of DAY (UTC, YYYY-MM-DD) as if it were today")
                      ->type_name("DAY");
  app.add_option("--data-dir", out->dataDir, "Folder of the saved data and the log");
  app.add_option("--assets", out->assetDir, "Folder of the game's content (holds Resources/)");
  app.add_option("--summary", out->summaryPath,
                 "Write a JSON summary of the run to PATH ('-' for standard output)");
  app.add_option("--input", out->inputPath,
                 "Play the timed input events of FILE (swipes, taps, touches, keys)");
  // Any other word makes the parse itself throw, so ads needs no later check.
  app.add_option("--ads", out->ads, "How the stand-in advert network answers: fill, nofill or offline")
      ->check(CLI::IsMember({"fill", "nofill", "offline"}));
  app.add_flag("--offline", out->offline, "Start with no network reachable");
  app.add_flag("--autopilot", out->autopilot,
               "Let the autopilot ride: it swipes like a player from what lies ahead");
  raw->windowOpt = app.add_option("--window", raw->window,
                                  fmt::format("Size of the window in screen points, WxH (540x960), "
                                              "each at most {}",
                                              kMaxWindowSide))
                       ->type_name("WxH");
  raw->safeAreaOpt =
      app.add_option("--safe-area", raw->safeArea,
                     fmt::format("Edges a notch or home bar takes, in screen points: TOP,RIGHT,BOTTOM,LEFT "
                                 "(47,0,34,0), each at most {}",
                                 kMaxSafeAreaEdge))
          ->type_name("T,R,B,L");
  app.add_option("--screenshot", out->screenshotPath,
                 "Draw offscreen and write the last frame to PATH as PNG");
  // Options of the game (--assets above all) may also follow the subcommand.
  app.fallthrough();
  raw->validate = app.add_subcommand("validate",
                                     "Check the level data and the templates, then exit "
                                     "(status 1 when anything is wrong)");
  raw->validate->add_flag("--json", out->validateJson, "Print the findings as one JSON object");
  raw->validate->add_flag("--routes", out->validateRoutes,
                          "Ride every segment with the autopilot at each speed step it is allowed at "
                          "and report those it cannot pass");
  raw->replay = app.add_subcommand("replay",
                                   "Play a recorded run again, headless unless drawn, checking its state "
                                   "each second (status 4 at the first difference)");
  // Required only when the replay subcommand is used; a plain run does not need a file.
  raw->replay->add_option("file", out->replayPath, "The recorded run (.pdr)")->required();
  raw->replay->add_flag("--watch", out->replayWatch, "Show it in a window");
  // That this option needs --routes is not told to the parser; CheckPaths refuses it after the
  // parse.
  raw->candidatesOpt =
      raw->validate
          ->add_option("--candidates", out->validateCandidates,
                       "With --routes: ride the segments of each line of FILE ('-': standard input) "
                       "instead, {\"Segments\":[...],\"MinActionGap\":S}, and answer each with a line "
                       "of JSON")
          ->type_name("FILE");
}

// Every number given, each inside its stated range.
std::optional<int> ReadNumbers(const RawOptions& raw, Options* out) {
  // An option that was not given leaves its default in out. Values read before a bad one are
  // already stored, so out counts only when nothing is returned.
  if (*raw.framesOpt) {
    const std::optional<long> frames = ReadWhole<long>(raw.frames);
    if (!frames || *frames < 1 || *frames > kMaxFrames) {
      return RefuseValue("--frames", raw.frames, fmt::format("a whole number from 1 to {}", kMaxFrames));
    }
    out->frames = *frames;
  }
  if (*raw.secondsOpt) {
    out->seconds = ReadReal(raw.seconds, 0.0, true, kMaxSeconds);
    if (!out->seconds) {
      return RefuseValue("--seconds", raw.seconds,
                         fmt::format("a number of seconds above 0, at most {}", kMaxSeconds));
    }
  }
  if (*raw.dtOpt) {
    // The range is checked on the double, before the value is narrowed to the float that out
    // holds.
    const std::optional<double> dt = ReadReal(raw.dt, kMinDt, false, kMaxDt);
    if (!dt) {
      return RefuseValue("--dt", raw.dt, fmt::format("a step in seconds from {} to {}", kMinDt, kMaxDt));
    }
    out->dt = static_cast<float>(*dt);
  }
  if (*raw.seedOpt) {
    const std::optional<std::uint64_t> seed = ReadWhole<std::uint64_t>(raw.seed);
    if (!seed) {
      return RefuseValue(
          "--seed", raw.seed,
          fmt::format("a whole number from 0 to {}", std::numeric_limits<std::uint64_t>::max()));
    }
    out->seed = *seed;
    // Every 64-bit value is a valid seed, 0 included, so no value could stand for "not given" and
    // a flag has to say it.
    out->seedGiven = true;
  }
  if (*raw.dailyOpt) {
    out->daily = engine::CivilDate::Parse(raw.daily);
    if (!out->daily) {
      return RefuseValue("--daily", raw.daily, "a day as YYYY-MM-DD, from 1970-01-01 to 9999-12-31");
    }
  }
  if (*raw.windowOpt) {
    const std::optional<std::pair<int, int>> size = ReadWindowSize(raw.window);
    if (!size) {
      return RefuseValue("--window", raw.window,
                         fmt::format("WxH, as 540x960, each from 1 to {}", kMaxWindowSide));
    }
    out->windowWidth = size->first;
    out->windowHeight = size->second;
  }
  if (*raw.safeAreaOpt) {
    const std::optional<engine::EdgeInsets> insets = ReadInsets(raw.safeArea);
    if (!insets) {
      return RefuseValue(
          "--safe-area", raw.safeArea,
          fmt::format("TOP,RIGHT,BOTTOM,LEFT, as 47,0,34,0, each from 0 to {}", kMaxSafeAreaEdge));
    }
    out->safeArea = *insets;
  }
  return std::nullopt;
}

// Paths of the wrong kind would otherwise play an empty script or a game
// that cannot save.
std::optional<int> CheckPaths(const CLI::App& app, const RawOptions& raw, const Options& out) {
  // The path alone cannot show whether the option was typed, so the parser's count is asked.
  if (app.count("--input") > 0 && out.inputPath.empty()) {
    return Refuse("--input '': expected the path of an input script");
  }
  if (app.count("--data-dir") > 0 && out.dataDir.empty()) {
    return Refuse("--data-dir '': expected the path of a folder");
  }
  std::error_code ec;
  if (!out.inputPath.empty() && std::filesystem::is_directory(out.inputPath, ec)) {
    return Refuse(fmt::format("--input '{}': is a folder, not an input script", out.inputPath));
  }
  if (!out.dataDir.empty()) {
    // A folder that does not exist yet passes, as long as no file stands where it or one of its
    // parents would be.
    if (const auto file = FileInTheWayOf(out.dataDir)) {
      return Refuse(
          fmt::format("--data-dir '{}': '{}' is a file, not a folder", out.dataDir, file->string()));
    }
  }
  // Comes before the look at the path, so --candidates without --routes gets this message even
  // when its path is empty.
  if (*raw.candidatesOpt && !out.validateRoutes) return Refuse("--candidates needs --routes");
  if (*raw.candidatesOpt && out.validateCandidates.empty()) {
    return RefuseValue("--candidates", out.validateCandidates, "a file, or '-' for standard input");
  }
  return std::nullopt;
}

}  // namespace

// Returns a status when there is nothing to play: 0 after --help or --version, 2 after a fault. An
// empty result means that out is filled in and the game can go on.
std::optional<int> ParseOptions(int argc, char** argv, Options* out) {
  CLI::App app{"Pedalosaur: a dinosaur on a BMX bike rides an endless three-lane track.", "pedalosaur"};
  RawOptions raw;
  DeclareOptions(app, out, &raw);
  try {
    // Everything that ends the parse early arrives as an exception, --help among them; its exit
    // code of success tells it from a fault.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help prints and leaves with 0; every other fault is one line.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    return Refuse(fmt::format("{} (see --help)", e.what()));
  }
  // Answered before the numbers are read, so "--version --frames x" still prints the version and
  // returns 0.
  if (raw.version) {
    fmt::print("{}\n", GameConstants::VersionNumber());
    return 0;
  }
  if (auto refused = ReadNumbers(raw, out)) return refused;
  if (auto refused = CheckPaths(app, raw, *out)) return refused;
  // Which subcommand was used is known only after the parse, so these two are copied here rather
  // than bound like the flags.
  out->validate = raw.validate->parsed();
  out->replay = raw.replay->parsed();
  return std::nullopt;
}
