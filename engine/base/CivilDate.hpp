#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A day of the proleptic Gregorian calendar, as "YYYY-MM-DD" names it. Pure
// integer arithmetic, so every platform counts the same days.
struct CivilDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length

  // Exactly "YYYY-MM-DD" of a real day from 1970 to 9999; nothing else
  // (no spaces, signs, short fields, February 30th).
  static std::optional<CivilDate> Parse(std::string_view text);
  // Days since 1970-01-01, and back.
  std::int64_t DayNumber() const;
  static CivilDate FromDayNumber(std::int64_t days);

  std::string ToString() const;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

}  // namespace engine
