#pragma once
// The kind of jump a coin arc is laid over. It lives apart from the coin arc
// component so that the level-data records can name it without pulling the
// component in; the component spells it CoinCurveGenerator::JumpType through
// a using-declaration (`using JumpType = CoinCurveJumpType;`), so both name
// one and the same type.

enum class CoinCurveJumpType : int {
  STANDARD = 0,
  SPRING = 1,
  RAMP = 2,
};

constexpr const char* ToString(CoinCurveJumpType v) {
  switch (v) {
    case CoinCurveJumpType::STANDARD:
      return "STANDARD";
    case CoinCurveJumpType::SPRING:
      return "SPRING";
    case CoinCurveJumpType::RAMP:
      return "RAMP";
  }
  return "?";
}
