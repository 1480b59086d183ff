/*
 * Pins the results of small helpers: a Bezier curve through any number of control points, a string
 * scramble, float-to-int conversions and saturating integer arithmetic. Each test runs a table of
 * inputs and expected outputs, chosen mostly at the edges, such as parameters outside 0 to 1,
 * characters at the ends of the printable range and sums that do not fit an int.
 */
#include "engine/base/KitUtility.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(KitUtilityBezier, Cases) {
  const Vector3 a(1, 2, 3), b(5, -2, 7);
  const std::vector<Vector3> line{a, b};
  const std::vector<Vector3> cubic{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 8}};
  // Evenly spaced points on a line trace that line at constant speed, also past
  // the points kept on the stack.
  std::vector<Vector3> many;
  // Dividing by 19 puts the twentieth point exactly on b, so t = 0.3 must land three tenths of the
  // way along.
  for (int i = 0; i < 20; ++i) many.push_back(a + (b - a) * (static_cast<float>(i) / 19.0f));

  struct Case {
    const char* name;
    const std::vector<Vector3>* points;
    float t;
    Vector3 expected;
  };
  // t is clamped to 0 to 1. At one half a cubic weighs its points 1, 3, 3, 1 over 8, which gives
  // (2, 3, 1) here.
  const Case cases[] = {
      {"two points, before the start", &line, -1.0f, a},
      {"two points, past the end", &line, 2.0f, b},
      {"two points, a quarter along", &line, 0.25f, a + (b - a) * 0.25f},
      {"cubic midpoint", &cubic, 0.5f, (cubic[0] + 3.0f * cubic[1] + 3.0f * cubic[2] + cubic[3]) / 8.0f},
      {"cubic end", &cubic, 1.0f, cubic[3]},
      {"twenty points", &many, 0.3f, a + (b - a) * 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(KitUtility::Bezier(*c.points, c.t), c.expected);
  }
  // No points give the zero vector, and a single point is the answer whatever t is.
  EXPECT_EQ(KitUtility::Bezier({}, 0.5f), Vector3(0.0f));
  EXPECT_EQ(KitUtility::Bezier(std::vector<Vector3>{a}, 0.7f), a);
}

TEST(KitUtilityScramble, Cases) {
  // In "abcd", a becomes d, b becomes a backquote in front, c becomes f at the back, and d becomes
  // b at the very front. Results past the ends are held there: '!' less 2 stays '!'. The byte 0x80
  // counts as 128, not as a negative number, so it ends at '~'.
  struct Case {
    std::string in;
    std::string out;
  };
  // Even positions +3 and appended, odd ones -2 and put in front, all within '!'..'~'.
  const Case cases[] = {
      {"", ""},
      {"a", "d"},
      {"abcd", "b`df"},
      {"abcde", "b`dfh"},
      {" !", "!#"},
      {"~}", "{~"},
      {std::string(1, '\x80'), "~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KitUtility::ScrambleStringFlip(c.in), c.out) << c.in;
  }
}

TEST(KitUtilityRound, Cases) {
  // An exact half goes down, and -1.7 gives -1, not the nearest integer -2.
  const std::pair<float, int> cases[] = {{2.5f, 2},  {2.51f, 3}, {-1.7f, -1}, {0.5f, 0},
                                         {0.75f, 1}, {3.0f, 3},  {-0.2f, 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(KitUtility::RoundFloatToInt(in), out) << in;
}

TEST(KitUtilityTruncate, Cases) {
  // The limits are plus and minus 2147483520, the largest float below 2^31, and not the ends of
  // int. NaN gives 0.
  const std::pair<float, int> cases[] = {{1234.9f, 1234},
                                         {-3.7f, -3},
                                         {0.99f, 0},
                                         {2147483648.0f, 2147483520},
                                         {-3e9f, -2147483520},
                                         {std::numeric_limits<float>::quiet_NaN(), 0},
                                         {2147483520.0f, 2147483520}};
  for (const auto& [in, out] : cases) EXPECT_EQ(KitUtility::TruncateFloatToInt(in), out) << in;
}

TEST(KitUtilitySaturated, SumsAndProductsHoldAtTheEndsOfTheRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    int a, b, sum, product;
  };
  // kMax / 2 + 1 is 2^30, so doubling it gives 2^31, one more than an int holds, and the product
  // stops at kMax while the sum still fits.
  const Case cases[] = {
      {2, 3, 5, 6},
      {kMax, 1, kMax, kMax},
      {kMax - 1, 1, kMax, kMax - 1},
      {kMin, -1, kMin, kMax},  // the negated minimum does not fit
      {kMax / 2 + 1, 2, kMax / 2 + 3, kMax},
      {-kMax, -2, kMin, kMax},
      {kMin, 2, kMin + 2, kMin},
      {0, kMin, kMin, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KitUtility::AddSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(KitUtility::MultiplySaturated(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

}  // namespace
