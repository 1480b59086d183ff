/*
 * Checks that calendar dates survive the trip through text and through day numbers, and that text
 * naming no real day is refused. Parsing and printing must agree on the ten-character form, and
 * day numbers must run without gaps in both directions.
 */
#include "engine/base/CivilDate.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CivilDate, ParsesOnlyRealDaysWrittenInFull) {
  // 2027 is no leap year, and 1900 and 2100 are centuries not divisible by 400, so their 29
  // February is refused while that of 2000 is accepted below.
  const std::string refused[] = {
      "",           "2027-1-02",  "2027-01-2",  "27-01-02",   "2027/01/02", " 2027-01-02", "2027-01-02 ",
      "2027-13-01", "2027-00-10", "2027-01-00", "2027-02-29", "1900-02-29", "2100-02-29",  "1969-12-31",
      "2027-01-32", "2027-+1-02", "2027-01-0x", "20270102",   "2027-04-31"};
  for (const std::string& text : refused) EXPECT_FALSE(engine::CivilDate::Parse(text)) << text;
  const auto leap = engine::CivilDate::Parse("2028-02-29");
  ASSERT_TRUE(leap);
  EXPECT_EQ(*leap, (engine::CivilDate{2028, 2, 29}));
  EXPECT_TRUE(engine::CivilDate::Parse("2000-02-29"));
  EXPECT_EQ(engine::CivilDate::Parse("9999-12-31")->ToString(), "9999-12-31");
}

TEST(CivilDate, DayNumbersCountFromTheEpochAndComeBack) {
  struct Case {
    engine::CivilDate day;
    std::int64_t number;
  };
  // 1 March 1970 follows 31 + 28 days, hence 59.
  const Case cases[] = {{{1970, 1, 1}, 0},     {{1970, 3, 1}, 59},     {{2000, 3, 1}, 11017},
                        {{2027, 1, 2}, 20820}, {{2028, 2, 29}, 21243}, {{9999, 12, 31}, 2932896}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.day.DayNumber(), c.number) << c.day.ToString();
    EXPECT_EQ(engine::CivilDate::FromDayNumber(c.number), c.day) << c.number;
  }
  // Every day of a leap cycle and a century edge, one apart.
  for (std::int64_t n = 10900; n < 10900 + 1500; ++n) {
    const engine::CivilDate day = engine::CivilDate::FromDayNumber(n);
    ASSERT_EQ(day.DayNumber(), n);
    ASSERT_TRUE(engine::CivilDate::Parse(day.ToString())) << day.ToString();
  }
}

}  // namespace
