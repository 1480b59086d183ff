#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

inline constexpr const char* SettingsFileName = "settings.db";

// The user's data folder for an app: $XDG_DATA_HOME/<app> when that variable
// holds an absolute path, else $HOME/.local/share/<app>. It is created when
// missing; a failure is logged and the path still answered, so that opening a
// store there falls back as any unusable location does. With neither variable
// set, the answer is empty: the current folder.
std::filesystem::path DefaultDataDirectory(std::string_view appName);

}  // namespace engine
