#pragma once
// Where a run's randomness comes from. Every run reseeds the gameplay
// generator from its own seed as it starts, so what the run does depends on
// that seed, the saved values and the inputs, never on how long the menus
// lasted or what the runs before it drew.
#include <cstdint>

class IRunStartObserver;

class RunSeed {
 public:
  // The seed the next run starts from instead of one drawn from the session (the day's ride, a replay).
  static void ForceNext(std::uint64_t seed);
  // Called once as a run starts: the forced seed if one was set (then cleared), else one drawn from the
  // session.
  static std::uint64_t TakeForRunStart();
  static std::uint64_t Current();  // the seed the running run started from

  // The session's own generator of run seeds, set once at process start; the
  // same session seed gives the same sequence of run seeds. Clears a forced seed.
  static void StartSession(std::uint64_t sessionSeed);
  // What TakeForRunStart would answer now, without taking it: the menu's
  // track is built from it, so the run's rebuild shows the same cells.
  static std::uint64_t PeekNext();
  // Told of every run's start; null for nobody. Not owned.
  static void Observe(IRunStartObserver* observer);
};
