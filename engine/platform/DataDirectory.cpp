/*
 * Picks the per-user data folder from the environment and creates it, reporting trouble through
 * the log rather than by throwing.
 */
#include "engine/platform/DataDirectory.hpp"

#include <cstdlib>
#include <system_error>

#include "engine/base/Log.hpp"

namespace engine {

std::filesystem::path DefaultDataDirectory(std::string_view appName) {
  namespace fs = std::filesystem;
  fs::path dir;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // An empty or relative value fails this test and falls through to HOME.
  if (xdg && fs::path(xdg).is_absolute()) {
    dir = fs::path(xdg) / appName;
  } else if (home && *home) {
    dir = fs::path(home) / ".local" / "share" / appName;
  } else {
    Log::Warning("neither XDG_DATA_HOME nor HOME is set; keeping data in the current folder");
    return {};
  }
  // With an error code, create_directories does not throw; an existing folder is no error.
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("cannot create data folder {}: {}", dir.string(), ec.message());
  return dir;
}

}  // namespace engine
