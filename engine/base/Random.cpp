/*
 * Holds one process-wide PCG32 stream behind static calls; each draw advances it, so the order of
 * calls decides what later callers get.
 */
#include "engine/base/Random.hpp"

#include "engine/base/Pcg32.hpp"

namespace engine {

namespace {
Pcg32 g_generator;
}  // namespace

void Random::InitState(std::uint64_t seed) { g_generator.Seed(seed); }

std::uint32_t Random::NextU32() { return g_generator.Next(); }

std::uint64_t Random::State() { return g_generator.state(); }

int Random::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  // Rejection keeps every value equally likely.
  const std::uint32_t limit = (0u - span) % span;
  std::uint32_t r;
  // With a span of 10 the limit is 6: draws 0 to 5 are thrown away, leaving 4294967290 values, a
  // multiple of 10.
  do {
    r = g_generator.Next();
  } while (r < limit);
  return static_cast<int>(static_cast<std::int64_t>(lo) + (r % span));
}

float Random::Value() { return g_generator.Value(); }

float Random::Range(float lo, float hiInclusive) { return lo + (hiInclusive - lo) * Value(); }

}  // namespace engine
