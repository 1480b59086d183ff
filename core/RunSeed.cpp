/*
 * Yields 64-bit run seeds: a forced one is used once, otherwise two draws from the session
 * generator make one. Peeking takes the same path but changes no state.
 */
#include "core/RunSeed.hpp"

#include "core/IRunStartObserver.hpp"
#include "engine/base/Pcg32.hpp"

#include <optional>

namespace {

engine::Pcg32 g_session;
std::optional<std::uint64_t> g_forced;
std::uint64_t g_current = 0;
IRunStartObserver* g_observer = nullptr;

std::uint64_t Draw(engine::Pcg32& generator) {
  const std::uint64_t high = generator.Next();
  // The high half needs its own statement, as the operands of | have no fixed order; draws 1 then
  // 2 give 0x100000002.
  return (high << 32u) | generator.Next();
}

}  // namespace

void RunSeed::ForceNext(std::uint64_t seed) { g_forced = seed; }

std::uint64_t RunSeed::TakeForRunStart() {
  if (g_forced) {
    g_current = *g_forced;
    g_forced.reset();
  } else {
    g_current = Draw(g_session);
  }
  if (g_observer) g_observer->OnRunStart(g_current);
  return g_current;
}

std::uint64_t RunSeed::Current() { return g_current; }

void RunSeed::StartSession(std::uint64_t sessionSeed) {
  g_session.Seed(sessionSeed);
  g_forced.reset();
  g_current = 0;
}

void RunSeed::Observe(IRunStartObserver* observer) { g_observer = observer; }

std::uint64_t RunSeed::PeekNext() {
  if (g_forced) return *g_forced;
  // Drawing from a copy leaves the session's sequence where it was.
  engine::Pcg32 copy = g_session;
  return Draw(copy);
}
