/*
 * Turns the text of level-data scalars into enumerations, numbers, booleans and vectors, with an
 * empty optional as the single sign of bad text. Nothing here throws or logs; the caller words the
 * error. Numbers must use up their whole text after trimming, and the vector parser is built on
 * the float parser, so each component follows the same rules.
 */
#include "track/LevelDataParse.hpp"

#include "engine/base/DecimalText.hpp"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<SegmentSpawnLoc> ParseSpawnLocation(std::string_view text) {
  if (text.empty()) return SegmentSpawnLoc::Anywhere;
  // The match is exact and untrimmed, so a name with a blank around it is unknown.
  return ParseEnumName<SegmentSpawnLoc>(text);
}

std::optional<std::int32_t> ParseWrapMode(std::string_view text) {
  if (text.empty() || text == "Once") return TrkObstacleDefinition::WrapOnce;
  if (text == "Loop") return TrkObstacleDefinition::WrapLoop;
  if (text == "PingPong") return TrkObstacleDefinition::WrapPingPong;
  return std::nullopt;
}

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  // The grammar check comes first because from_chars and strtod would both take words such as
  // "inf" and "nan".
  if (!engine::IsDecimalText(text, engine::Exponent::Allowed)) return std::nullopt;
  float value = 0.0f;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number followed by anything else leaves end short of the text's end and is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
  // Libraries without floating-point from_chars: the grammar is already
  // checked, and the game never changes the C locale from "C".
  const std::string copy(text);
  const double d = std::strtod(copy.c_str(), nullptr);
  // The test is made on the double, before narrowing: "1e39" is finite as a double but beyond
  // FLT_MAX.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
  value = static_cast<float>(d);
#endif
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For "6.0" from_chars stops at the point, so end falls short and the text is refused.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  const auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Only the first text is lowered, so the second must be given in lower case. The cast keeps
      // a negative char out of tolower, where it would be undefined.
      if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
  };
  if (equalsIgnoringCase(text, "true")) return true;
  if (equalsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

std::optional<engine::Vector3> ParseVector3(std::string_view text) {
  engine::Vector3 v(0.0f);
  std::size_t comma = std::string_view::npos;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      // No comma was found after the previous part, so fewer than three parts exist.
      if (comma == std::string_view::npos) return std::nullopt;
      text.remove_prefix(comma + 1);
    }
    comma = text.find(',');
    // For "1,2,3" the parts are "1", then "2" from "2,3", then "3". Without a comma substr runs to
    // the end; in "1,2,3,4" the third round still stops at its comma, and the 4 is never looked
    // at.
    const std::optional<float> part = ParseFloat(text.substr(0, comma));
    if (!part) return std::nullopt;
    v[i] = *part;
  }
  return v;
}
