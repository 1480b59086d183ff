#include "engine/base/Random.hpp"

namespace engine {

namespace {
// PCG32 (O'Neill): small state, good statistics, cheap.
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;

  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  void Seed(std::uint64_t seed) {
    state = 0;
    inc = (seed << 1u) | 1u;
    Next();
    state += seed;
    Next();
  }
};

Pcg32 g_generator;
}  // namespace

void Random::InitState(std::uint64_t seed) { g_generator.Seed(seed); }

std::uint32_t Random::NextU32() { return g_generator.Next(); }

int Random::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  // Rejection keeps every value equally likely.
  const std::uint32_t limit = (0u - span) % span;
  std::uint32_t r;
  do {
    r = g_generator.Next();
  } while (r < limit);
  return static_cast<int>(static_cast<std::int64_t>(lo) + (r % span));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  return static_cast<float>(g_generator.Next() >> 8u) / 16777215.0f;
}

float Random::Range(float lo, float hiInclusive) { return lo + (hiInclusive - lo) * Value(); }

}  // namespace engine
