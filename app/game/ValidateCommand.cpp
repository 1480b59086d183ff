/*
 * Checks the game's content instead of starting a game, and turns the findings into an exit
 * status. RunValidate picks the level data check or the route check; the latter rides either the
 * game's own segments or a stream of candidates. On each path 0 means nothing was found and 1 that
 * something was, while 2 means the candidate file could not be opened.
 */
#include "ValidateCommand.hpp"

#include "Options.hpp"

#include "bot/RouteCheck.hpp"
#include "engine/base/Format.hpp"
#include "track/LevelDataValidator.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// One report line for each candidate line; a line that is not a JSON
// object is reported as a problem of its own. Status 1 when any failed.
int RunCandidates(const Options& options, std::istream& in) {
  bool allPassed = true;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines get no answer, so a caller pairing reports with candidates must count only the
    // others. The \r covers files with Windows line endings.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    RouteCheckOptions check;
    // A fixed default, so that checks without --seed repeat; testing seedGiven keeps an explicit 0
    // apart from no seed.
    check.seed = options.seedGiven ? options.seed : 1;
    RouteReport report;
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // lands in the branch below.
    const nlohmann::json candidate = nlohmann::json::parse(line, nullptr, false);
    if (!candidate.is_object()) {
      report.problems.push_back("a candidate line is not a JSON object");
    } else {
      check.segmentsJson = line;
      const auto gap = candidate.find("MinActionGap");
      // A gap that is missing or not a number leaves the check's default in place.
      if (gap != candidate.end() && gap->is_number()) check.minActionGap = gap->get<float>();
      report = RunRouteCheck(check);
    }
    allPassed = allPassed && report.failures.empty() && report.problems.empty();
    fmt::print("{}\n", report.ToJson().dump());
    // Flushed per line, so that a program feeding candidates through a pipe can read each answer
    // before it sends the next.
    std::fflush(stdout);
  }
  return allPassed ? 0 : 1;
}

int RunRoutes(const Options& options) {
  // Candidates are answered in JSON with or without --json, which matters only to the full check
  // further down.
  if (options.validateCandidates == "-") return RunCandidates(options, std::cin);
  if (!options.validateCandidates.empty()) {
    std::ifstream file(options.validateCandidates);
    if (!file) {
      fmt::print(stderr, "cannot read {}\n", options.validateCandidates);
      return 2;
    }
    return RunCandidates(options, file);
  }
  RouteCheckOptions check;
  check.seed = options.seedGiven ? options.seed : 1;
  const RouteReport report = RunRouteCheck(check);
  if (options.validateJson) {
    fmt::print("{}\n", report.ToJson().dump(2));
  } else {
    for (const std::string& line : report.Lines()) fmt::print("{}\n", line);
    fmt::print("{} segments, {} rides: {}\n", report.segments, report.rides,
               report.failures.empty() && report.problems.empty() ? "all passed" : "some cannot be passed");
  }
  return report.failures.empty() && report.problems.empty() ? 0 : 1;
}

}  // namespace

// The candidates option takes effect only together with --routes, as only RunRoutes looks at it.
int RunValidate(const Options& options) {
  if (options.validateRoutes) return RunRoutes(options);
  const LevelDataReport report = ValidateLevelData();
  if (options.validateJson) {
    fmt::print("{}\n", report.ToJson().dump(2));
  } else {
    for (const std::string& problem : report.problems) fmt::print("{}\n", problem);
    fmt::print("{} tiles, {} segments, {} templates: {}\n", report.tiles, report.segments, report.templates,
               report.problems.empty() ? "no problems" : "problems found");
  }
  return report.problems.empty() ? 0 : 1;
}
