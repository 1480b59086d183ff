#pragma once
#include <optional>
#include <string_view>

// An enumeration value by its exact, case-sensitive name. Walks the values
// from 0 up until ToString stops knowing them, so it serves the enumerations
// numbered without gaps, which all level-data ones are.
template <typename E>
std::optional<E> ParseEnumName(std::string_view text) {
  for (int i = 0;; ++i) {
    const std::string_view name = ToString(static_cast<E>(i));
    if (name == "?") return std::nullopt;
    if (name == text) return static_cast<E>(i);
  }
}
