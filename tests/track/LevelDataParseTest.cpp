/*
 * Pins down the small parsers that turn level-data text into enum values, numbers, booleans and
 * vectors. They return an empty optional for text they do not accept, which leaves it to the
 * caller to say where the text stood. The tables compare whole optionals, so wrongly accepted text
 * fails just as a wrong value does.
 */
#include "track/LevelDataParse.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Obstacle = TrkObstacleDefinition;

TEST(LevelDataParseTest, NamesAreExactAndReachTheLastValue) {
  EXPECT_EQ(ParseCellType("AreaTransition"), enCellType::AreaTransition);
  EXPECT_EQ(ParseCellType("CoinBurst"), enCellType::CoinBurst);
  EXPECT_EQ(ParseObstacleType("RAMP_PINK_SMALL_UP"), TrkObstacleType::RAMP_PINK_SMALL_UP);
  EXPECT_EQ(ParseJumpType("RAMP"), CoinCurveJumpType::RAMP);
  EXPECT_EQ(ParseGoodBadType("Random"), GoodBadType::Random);
  EXPECT_EQ(ParseAnimationType("SWIM"), Obstacle::AnimationType::SWIM);
  // Pins the number as well as the name: moving DEFAULT within the enum breaks this check even
  // though the text still parses.
  EXPECT_EQ(static_cast<int>(*ParseAnimationType("DEFAULT")), 4);
  EXPECT_EQ(ParseHitSound("WOOD"), Obstacle::HitSound::WOOD);
  EXPECT_EQ(ParseIdleSound("BUS_MOVING"), Obstacle::IdleSound::BUS_MOVING);
  EXPECT_EQ(ParseSpawnLocation("Tutorial"), SegmentSpawnLoc::Tutorial);

  // Names are neither trimmed nor case-folded, unlike numbers, which may have blanks around them,
  // and booleans, which may be in any case.
  for (const char* wrong : {"run", "RUN", " Run", "Run ", "", "?"}) {
    EXPECT_FALSE(ParseCellType(wrong)) << '"' << wrong << '"';
  }
  EXPECT_FALSE(ParseHitSound("metal"));
  EXPECT_FALSE(ParseSpawnLocation("Anywhere "));
}

TEST(LevelDataParseTest, EmptyTextGivesAnywhereAndOnce) {
  // Empty text is a valid location, though it is refused as a cell type above.
  EXPECT_EQ(ParseSpawnLocation(""), SegmentSpawnLoc::Anywhere);
  EXPECT_EQ(ParseWrapMode(""), 1);
  EXPECT_EQ(ParseWrapMode("Loop"), 2);
  EXPECT_EQ(ParseWrapMode("PingPong"), 4);
  EXPECT_FALSE(ParseWrapMode("loop"));
}

TEST(LevelDataParseTest, Numbers) {
  // The whole text has to be a number, so "5e" and "1.5.2" fail despite a good start. 1e39 is
  // beyond the float maximum of about 3.4e38 and is refused instead of becoming infinity.
  const struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"6", 6.0f},           {"-1.5", -1.5f},        {" 2.25\t", 2.25f},     {".5", 0.5f},
      {"1e+2", 100.0f},      {"1,5", std::nullopt},  {"0x10", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1e39", std::nullopt}, {"", std::nullopt},     {"1.5.2", std::nullopt},
      {"e5", std::nullopt},  {"5e", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';

  EXPECT_EQ(ParseInt("12"), 12);
  EXPECT_EQ(ParseInt(" -3 "), -3);
  // "6.0" is refused although its value is whole, and 99999999999 because it does not fit an int.
  for (const char* wrong : {"6.0", "six", "", "99999999999", "1e2"}) {
    EXPECT_FALSE(ParseInt(wrong)) << '"' << wrong << '"';
  }
}

TEST(LevelDataParseTest, BooleansInAnyCase) {
  for (const char* yes : {"true", "TRUE", "True", "tRuE"}) EXPECT_EQ(ParseBool(yes), true) << yes;
  for (const char* no : {"false", "FALSE", "False"}) EXPECT_EQ(ParseBool(no), false) << no;
  // EXPECT_FALSE tests here whether the optional is empty, not the boolean in it; a parsed false
  // would count as true.
  for (const char* wrong : {"yes", "1", "", "truee"}) EXPECT_FALSE(ParseBool(wrong)) << wrong;
}

TEST(LevelDataParseTest, VectorsTakeTheFirstThreeParts) {
  // Anything after the third part is dropped unread, so "junk" does no harm there. "1,2," does
  // have a third part, but an empty one, and fails.
  const struct {
    const char* text;
    std::optional<engine::Vector3> value;
  } cases[] = {
      {"1,2,3", engine::Vector3(1, 2, 3)},
      {"1,2,3,4", engine::Vector3(1, 2, 3)},
      {"1,2,3,junk", engine::Vector3(1, 2, 3)},
      {"-1.5, 0.25 ,20", engine::Vector3(-1.5f, 0.25f, 20)},
      {"1,2", std::nullopt},
      {"1,,3", std::nullopt},
      {"1;2;3", std::nullopt},
      {"1,2,", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseVector3(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
