#pragma once
// Keys by name, for scripts, saved settings and the screens that show a key.
// Every key has one canonical name ("LeftArrow", "Space", "P", "Alpha3"); the
// reader also takes a few short forms ("left", "enter", "3") and ignores case.
#include "engine/input/Input.hpp"

#include <optional>
#include <string_view>

namespace engine {

// The canonical name; "None" for KeyCode::None and anything out of range.
std::string_view KeyName(KeyCode key);
// Any key but None and Count, by its name or a short form.
std::optional<KeyCode> ParseKeyName(std::string_view name);

}  // namespace engine
