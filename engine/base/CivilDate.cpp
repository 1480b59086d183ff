/*
 * Converts dates to and from a count of days since 1970-01-01, and to and from text. Parse checks
 * the shape before it splits out the fields, then checks their ranges. DayNumber and FromDayNumber
 * undo each other through the same parts: an era of 146097 days, a year within it, and a day
 * counted from 1 March.
 */
#include "engine/base/CivilDate.hpp"

#include "engine/base/Format.hpp"

namespace engine {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The digits of `text` as a number, or -1 when any is no digit.
int Digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<CivilDate> CivilDate::Parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int y = Digits(text.substr(0, 4));
  const int m = Digits(text.substr(5, 2));
  const int d = Digits(text.substr(8, 2));
  // The month is checked before DaysInMonth uses it as an index. A field with a non-digit is -1
  // and fails its lower bound.
  if (y < 1970 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
  return CivilDate{y, m, d};
}

// The well-known days-from-civil method: eras of 400 years, March-based years so
// the leap day falls last.
std::int64_t CivilDate::DayNumber() const {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  // Division truncates toward zero, so the 399 makes negative years round down: -1 falls in era -1
  // as year 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the March-based year is 1969: era 4, year 369, day 306. That makes 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

CivilDate CivilDate::FromDayNumber(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return CivilDate{y, m, d};
}

std::string CivilDate::ToString() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

}  // namespace engine
