#include "ValidateCommand.hpp"

#include "Options.hpp"

#include "core/LevelDataValidator.hpp"

#include <fmt/format.h>

int RunValidate(const Options& options) {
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
