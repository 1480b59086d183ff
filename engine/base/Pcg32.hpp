#pragma once
// PCG32 (O'Neill): small state, good statistics, cheap. The game's seeded
// draws go through Random; effects that must not disturb those draws keep a
// generator of their own.
#include <cstdint>

namespace engine {

class Pcg32 {
 public:
  Pcg32() = default;
  explicit Pcg32(std::uint64_t seed) { Seed(seed); }

  void Seed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // Fraction in [0, 1]: 24 bits fill a float's mantissa exactly, and
  // dividing by 2^24 - 1 makes 1 reachable.
  float Value() { return static_cast<float>(Next() >> 8u) / 16777215.0f; }
  float Range(float lo, float hiInclusive) { return lo + (hiInclusive - lo) * Value(); }

  // Where the sequence stands, for state checks.
  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bULL;
  std::uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace engine
