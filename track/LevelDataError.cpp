#include "track/LevelDataError.hpp"

namespace {
std::string Describe(const std::string& file, const std::string& path, const std::string& detail) {
  std::string line = file + ": ";
  if (!path.empty()) line += path + ": ";
  line += detail;
  // Level data is ours, but a stray newline in a name must not split the line.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}
}  // namespace

LevelDataError::LevelDataError(std::string file, std::string path, std::string detail)
    : std::runtime_error(Describe(file, path, detail)),
      file_(std::move(file)),
      path_(std::move(path)),
      detail_(std::move(detail)) {}
