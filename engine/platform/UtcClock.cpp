#include "engine/platform/UtcClock.hpp"

#include <ctime>

namespace engine {

CivilDate UtcClock::Today() {
  if (s_fixed) return *s_fixed;
  // Emscripten's time() reads Date.now(), so one line serves both platforms;
  // whole days since the epoch need no time zone or calendar library.
  const std::int64_t seconds = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  return CivilDate::FromDayNumber(days);
}

}  // namespace engine
