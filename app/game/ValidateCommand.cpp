#include "ValidateCommand.hpp"

#include "Options.hpp"

#include "bot/RouteCheck.hpp"
#include "track/LevelDataValidator.hpp"

#include <fmt/format.h>

namespace {

int RunRoutes(const Options& options) {
  RouteCheckOptions check;
  check.seed = options.seedGiven ? options.seed : 1;
  const RouteReport report = RunRouteCheck(check);
  if (options.validateJson) {
    fmt::print("{}\n", report.ToJson().dump(2));
  } else {
    for (const std::string& line : report.Lines()) fmt::print("{}\n", line);
    fmt::print("{} segments, {} rides: {}\n", report.segments, report.rides,
               report.failures.empty() && report.problems.empty() ? "all passed"
                                                                  : "some cannot be passed");
  }
  return report.failures.empty() && report.problems.empty() ? 0 : 1;
}

}  // namespace

int RunValidate(const Options& options) {
  if (options.validateRoutes) return RunRoutes(options);
  const LevelDataReport report = ValidateLevelData();
  if (options.validateJson) {
    fmt::print("{}\n", report.ToJson().dump(2));
  } else {
    for (const std::string& problem : report.problems) fmt::print("{}\n", problem);
    fmt::print("{} tiles, {} segments, {} templates: {}\n", report.tiles, report.segments,
               report.templates, report.problems.empty() ? "no problems" : "problems found");
  }
  return report.problems.empty() ? 0 : 1;
}
