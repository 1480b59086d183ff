#pragma once
// Text conversions of the level data. Every scalar of the level files is read
// as text, so 6 and "6" are the same; each parser answers nothing when the
// text is not what it expects, and the loaders turn that into an error.
#include "core/CoinCurveJumpType.hpp"
#include "core/EnumName.hpp"
#include "core/GameEnums.hpp"
#include "core/TrkObstacleDefinition.hpp"
#include "engine/base/Math.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

inline std::optional<enCellType> ParseCellType(std::string_view text) {
  return ParseEnumName<enCellType>(text);
}
inline std::optional<CoinCurveJumpType> ParseJumpType(std::string_view text) {
  return ParseEnumName<CoinCurveJumpType>(text);
}
inline std::optional<GoodBadType> ParseGoodBadType(std::string_view text) {
  return ParseEnumName<GoodBadType>(text);
}
inline std::optional<TrkObstacleType> ParseObstacleType(std::string_view text) {
  return ParseEnumName<TrkObstacleType>(text);
}
// The empty text means Anywhere.
std::optional<SegmentSpawnLoc> ParseSpawnLocation(std::string_view text);
// "Once" 1, "Loop" 2, "PingPong" 4; the empty text means Once. The loaders
// store 0 and do not use it.
std::optional<std::int32_t> ParseWrapMode(std::string_view text);

// A decimal number with a point as separator ("-1.5", "2e3"), surrounding
// blanks allowed; no hex, infinities or NaN, nothing out of float range.
std::optional<float> ParseFloat(std::string_view text);
// A whole decimal number in int range ("12", "-3"); "6.0" is not one.
std::optional<int> ParseInt(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);
// "x,y,z": the first three comma-separated parts as floats; further parts
// are ignored, fewer than three is malformed.
std::optional<engine::Vector3> ParseVector3(std::string_view text);
