#pragma once
#include "engine/base/CivilDate.hpp"

#include <cstdint>
#include <optional>

// The day's ride: one track a day, the same on every device, because its
// seed comes from the UTC date alone. The run itself is a normal run; only
// its seed is fixed. Keeps the best score of each of the last days.
class DailyRide {
 public:
  // Mixed into every day's seed, so our days draw tracks of their own and not
  // those of a plain `--seed` equal to some hash. Never change it: every kept
  // best and replay of a day depends on it.
  static constexpr std::uint64_t kSeedSalt = 0x9e0c'4a1d'd1e5'7a11ull;
  // Bests older than this many days before the newest kept day are dropped.
  static constexpr int kDaysKept = 30;

  static std::uint64_t SeedFor(const engine::CivilDate& day);

  // The next run to start is `day`'s ride: its seed is forced now.
  static void Arm(const engine::CivilDate& day);
  // Called as every run starts: a run nobody armed is no daily ride.
  static void OnRunStart();
  // The day whose ride the latest run is (or was, once it ended); nothing for
  // a normal run.
  static std::optional<engine::CivilDate> DayOfRun() { return s_dayOfRun; }

  // The latest run is the day's ride and its score beat the day's kept best.
  static bool BestSetByRun() { return s_bestSetByRun; }

  // The best kept score of `day`, 0 when none.
  static int BestOn(const engine::CivilDate& day);
  // Keeps `score` for `day` when it beats the kept one (true then), and drops
  // the days that fell out of the window. Written to the store, not flushed.
  static bool Record(const engine::CivilDate& day, int score);

  // Forgets the armed and running days (tests; a new process).
  static void Reset();

 private:
  static inline std::optional<engine::CivilDate> s_armed;
  static inline std::optional<engine::CivilDate> s_dayOfRun;
  static inline bool s_bestSetByRun = false;
};
