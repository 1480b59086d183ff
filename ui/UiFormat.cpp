/*
 * Formats numbers in a small stack buffer. N0 copies the result into a new string, while the
 * writers hand it to Assign, which leaves a label alone when its text already matches.
 */
#include "ui/UiFormat.hpp"

#include "engine/widgets/Text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// Room for the longest 64-bit figure with its separators and sign.
using Buffer = std::array<char, 32>;

std::string_view FormatN0(double value, Buffer& out) {
  // Halves round away from zero, 2.5 giving 3; -0.4 becomes a plain 0 with no sign.
  double rounded = std::round(value);
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
  // The negated test also catches NaN, which ends as kMax. Without the clamp the cast below could
  // overflow.
  if (!(std::fabs(rounded) <= kMax)) rounded = rounded < 0.0 ? -kMax : kMax;  // and NaN
  const auto whole = static_cast<std::int64_t>(rounded);
  std::array<char, 24> digits{};
  const auto magnitude = static_cast<std::uint64_t>(whole < 0 ? -whole : whole);
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
  const auto n = static_cast<std::size_t>(end - digits.data());
  std::size_t k = 0;
  if (whole < 0) out[k++] = '-';
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before the 2
    // and the 5.
    if (i > 0 && (n - i) % 3 == 0) out[k++] = ',';
    out[k++] = digits[i];
  }
  return {out.data(), k};
}

void Assign(engine::Text& label, std::string_view s) {
  if (label.text != s) label.text.assign(s.data(), s.size());
}

}  // namespace

std::string UiFormat::N0(double value) {
  Buffer buffer{};
  return std::string(FormatN0(value, buffer));
}

void UiFormat::WriteN0(engine::Text& label, double value) {
  Buffer buffer{};
  Assign(label, FormatN0(value, buffer));
}

void UiFormat::WritePlain(engine::Text& label, long long value) {
  Buffer buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  Assign(label, {buffer.data(), static_cast<std::size_t>(end - buffer.data())});
}
