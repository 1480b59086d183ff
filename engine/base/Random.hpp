#pragma once
#include <cstdint>

namespace engine {

// The one seeded generator of the game. Our own generator and conversions,
// not <random>'s distributions, so a seed gives the same draws on every
// standard library (native and web).
class Random {
 public:
  static void InitState(std::uint64_t seed);

  // Whole number in [lo, hiExclusive); lo when the range is empty.
  static int Range(int lo, int hiExclusive);
  // Fraction in [lo, hiInclusive].
  static float Range(float lo, float hiInclusive);
  // Fraction in [0, 1].
  static float Value();

  static std::uint32_t NextU32();
  // Where the sequence stands: two generators with the same state draw alike.
  static std::uint64_t State();
};

}  // namespace engine
