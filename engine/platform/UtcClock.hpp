#pragma once
#include "engine/base/CivilDate.hpp"

#include <optional>

namespace engine {

// Today's date in UTC, from the platform's clock (the system clock natively,
// the browser's Date on the web), unless a day has been fixed: a command
// line or a test names the day it plays.
class UtcClock {
 public:
  static CivilDate Today();
  static void FixToday(std::optional<CivilDate> day) { s_fixed = day; }

 private:
  static inline std::optional<CivilDate> s_fixed;
};

}  // namespace engine
