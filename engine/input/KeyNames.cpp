/*
 * Translates between key codes and their text names. One table, indexed by the numeric value of
 * the code, gives the name directly; reading a name back scans that table and then a list of short
 * forms, ignoring case. Short forms are only read, so "3" parses to Alpha3, which is written back
 * as "Alpha3".
 */
#include "engine/input/KeyNames.hpp"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

// Position is the key code, so the order here must follow the KeyCode enum.
constexpr std::array<std::string_view, kKeys> kCanonical = {
    "None",       "Backspace", "Tab",       "Return",    "Escape",     "Space",  "LeftArrow",
    "RightArrow", "UpArrow",   "DownArrow", "LeftShift", "RightShift", "Pause",  "Alpha0",
    "Alpha1",     "Alpha2",    "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6", "Alpha7",
    "Alpha8",     "Alpha9",    "A",         "B",         "C",          "D",      "E",
    "F",          "G",         "H",         "I",         "J",          "K",      "L",
    "M",          "N",         "O",         "P",         "Q",          "R",      "S",
    "T",          "U",         "V",         "W",         "X",          "Y",      "Z"};
// A name missing before Z shifts it and stops the build; two earlier names swapped would still
// pass.
static_assert(kCanonical[static_cast<std::size_t>(KeyCode::Z)] == "Z", "one name per key, in order");

constexpr std::pair<std::string_view, KeyCode> kShortForms[] = {
    {"enter", KeyCode::Return}, {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
    {"up", KeyCode::UpArrow},   {"down", KeyCode::DownArrow}, {"0", KeyCode::Alpha0},
    {"1", KeyCode::Alpha1},     {"2", KeyCode::Alpha2},       {"3", KeyCode::Alpha3},
    {"4", KeyCode::Alpha4},     {"5", KeyCode::Alpha5},       {"6", KeyCode::Alpha6},
    {"7", KeyCode::Alpha7},     {"8", KeyCode::Alpha8},       {"9", KeyCode::Alpha9},
};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters because tolower is undefined for negative values, which a plain char may
    // hold.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeys ? kCanonical[i] : kCanonical[0];
}

std::optional<KeyCode> ParseKeyName(std::string_view name) {
  // Starts at 1 so that "None" is not accepted as a key.
  for (std::size_t i = 1; i < kKeys; ++i) {
    if (SameText(name, kCanonical[i])) return static_cast<KeyCode>(i);
  }
  for (const auto& [text, code] : kShortForms) {
    if (SameText(name, text)) return code;
  }
  return std::nullopt;
}

}  // namespace engine
