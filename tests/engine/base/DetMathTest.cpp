#include "engine/base/DetMath.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;

// How many floats lie between a result and the exact value (the C library's
// double, which is far closer than a float ulp).
double UlpsOff(float got, double exact) {
  const float nearest = static_cast<float>(exact);
  const float ulp =
      std::nextafter(std::fabs(nearest), std::numeric_limits<float>::infinity()) - std::fabs(nearest);
  return std::fabs(static_cast<double>(got) - exact) / ulp;
}

struct Range {
  std::string what;
  double from, to;
  std::function<float(float)> ours;
  std::function<double(double)> exact;
  // A result near zero of a function that crosses it is judged against the
  // function's scale there, not its own tiny magnitude.
  double absoluteSlack = 0.0;
};

}  // namespace

// Over the angles, ratios and scales the game feeds them, within one float
// ulp of the exact value (plus cancellation slack at a zero crossing).
TEST(DetMath, WithinOneUlpOverTheRangesTheGameUses) {
  auto sinDeg = [](double d) { return std::sin(std::fmod(d, 360.0) * kPi / 180.0); };
  auto cosDeg = [](double d) { return std::cos(std::fmod(d, 360.0) * kPi / 180.0); };
  const Range ranges[] = {
      {"sin, a turn either way", -2 * kPi, 2 * kPi, det::Sin, [](double x) { return std::sin(x); }, 1e-7},
      {"cos, a turn either way", -2 * kPi, 2 * kPi, det::Cos, [](double x) { return std::cos(x); }, 1e-7},
      {"sin, a thousand radians", -1000, 1000, det::Sin, [](double x) { return std::sin(x); }, 1e-7},
      {"sin of degrees, two turns", -720, 720, [](float d) { return det::SinCosDegrees(d).sin; }, sinDeg,
       1e-7},
      {"cos of degrees, two turns", -720, 720, [](float d) { return det::SinCosDegrees(d).cos; }, cosDeg,
       1e-7},
      {"sin of degrees, wound up a million", 1e6, 1e6 + 360,
       [](float d) { return det::SinCosDegrees(d).sin; }, sinDeg, 1e-7},
      {"tan of a half field of view", 0.005, 89.5, det::TanDegrees,
       [](double d) { return std::tan(d * kPi / 180.0); }},
      {"tan past a quarter turn", -269, -91, det::TanDegrees,
       [](double d) { return std::tan(d * kPi / 180.0); }, 1e-7},
      {"asin", -1, 1, det::Asin, [](double x) { return std::asin(x); }, 1e-7},
      {"acos", -1, 1, det::Acos, [](double x) { return std::acos(x); }},
      {"atan2 round the circle", -kPi, kPi,
       [](float a) { return det::Atan2(std::sin(a) * 3.0f, std::cos(a) * 3.0f); },
       [](double a) {
         return std::atan2(static_cast<double>(std::sin(static_cast<float>(a)) * 3.0f),
                           static_cast<double>(std::cos(static_cast<float>(a)) * 3.0f));
       },
       1e-7},
      {"exp2", -30, 30, det::Exp2, [](double x) { return std::exp2(x); }},
      {"log2 of a screen's ratio to its canvas", 0.05, 20, det::Log2, [](double x) { return std::log2(x); },
       1e-7},
  };
  constexpr int kSteps = 20000;
  for (const Range& r : ranges) {
    double worst = 0.0, worstAt = r.from;
    for (int i = 0; i <= kSteps; ++i) {
      const auto x = static_cast<float>(r.from + (r.to - r.from) * i / kSteps);
      const double exact = r.exact(x);
      const float got = r.ours(x);
      const double off = std::fabs(got - exact) <= r.absoluteSlack ? 0.0 : UlpsOff(got, exact);
      if (off > worst) {
        worst = off;
        worstAt = x;
      }
    }
    EXPECT_LE(worst, 1.0) << r.what << ": worst at " << worstAt;
  }
}

// Where the answer is exact, ours is: whole quarter turns, powers of two,
// and the C library's conventions at zeros, infinities and out of range.
TEST(DetMath, ExactAtQuarterTurnsPowersOfTwoAndTheEdges) {
  struct Turn {
    float degrees, sin, cos;
  };
  for (const Turn& t : {Turn{0, 0, 1}, Turn{90, 1, 0}, Turn{180, 0, -1}, Turn{270, -1, 0}, Turn{-90, -1, 0},
                        Turn{450, 1, 0}, Turn{-720, 0, 1}, Turn{3600090, 1, 0}}) {
    const det::SinCos sc = det::SinCosDegrees(t.degrees);
    EXPECT_EQ(std::fabs(sc.sin), std::fabs(t.sin)) << t.degrees;
    EXPECT_EQ(sc.cos, t.cos) << t.degrees;
    if (t.sin != 0.0f) {
      EXPECT_EQ(sc.sin, t.sin) << t.degrees;
    }
  }
  EXPECT_EQ(det::TanDegrees(45.0f), 1.0f);
  EXPECT_EQ(det::TanDegrees(-135.0f), 1.0f);
  for (int k = -126; k <= 127; k += 7) {
    EXPECT_EQ(det::Exp2(static_cast<float>(k)), std::ldexp(1.0f, k)) << k;
    EXPECT_EQ(det::Log2(std::ldexp(1.0f, k)), static_cast<float>(k)) << k;
  }
  const auto pi = static_cast<float>(kPi);
  const auto halfPi = static_cast<float>(kPi / 2);
  const float inf = std::numeric_limits<float>::infinity();
  struct Atan2Case {
    float y, x, angle;
  };
  for (const Atan2Case& c :
       {Atan2Case{0.0f, 1.0f, 0.0f}, Atan2Case{0.0f, -0.0f, pi}, Atan2Case{-0.0f, -1.0f, -pi},
        Atan2Case{1.0f, 0.0f, halfPi}, Atan2Case{-2.0f, 0.0f, -halfPi}, Atan2Case{1.0f, -inf, pi},
        Atan2Case{inf, 3.0f, halfPi}, Atan2Case{5.0f, 5.0f, pi / 4}}) {
    EXPECT_EQ(det::Atan2(c.y, c.x), c.angle) << c.y << ", " << c.x;
  }
  EXPECT_TRUE(std::signbit(det::Atan2(-0.0f, 1.0f)));
  EXPECT_EQ(det::Asin(1.0f), halfPi);
  EXPECT_EQ(det::Asin(-1.0f), -halfPi);
  EXPECT_EQ(det::Acos(1.0f), 0.0f);
  EXPECT_EQ(det::Acos(-1.0f), pi);
  EXPECT_EQ(det::Log2(0.0f), -inf);
  EXPECT_EQ(det::Exp2(200.0f), inf);
  EXPECT_EQ(det::Exp2(-200.0f), 0.0f);
  for (float nan : {det::Asin(1.5f), det::Acos(-1.01f), det::Log2(-1.0f), det::Sin(inf),
                    det::Cos(std::nanf("")), det::TanDegrees(-inf), det::Atan2(std::nanf(""), 1.0f)}) {
    EXPECT_TRUE(std::isnan(nan));
  }
}

// The bits themselves, as the desktop and the browser build both give them:
// a change here changes every recorded run, so it must be a deliberate one.
TEST(DetMath, GivesTheSameBitsOnEveryPlatform) {
  struct Pinned {
    const char* what;
    float got;
    std::uint32_t bits;
  };
  const Pinned pinned[] = {
      {"Sin(1)", det::Sin(1.0f), 0x3f576aa4},
      {"Sin(100)", det::Sin(100.0f), 0xbf01a12e},
      {"Cos(2.5)", det::Cos(2.5f), 0xbf4d17bf},
      {"SinCosDegrees(33.3).sin", det::SinCosDegrees(33.3f).sin, 0x3f0c8cc2},
      {"SinCosDegrees(33.3).cos", det::SinCosDegrees(33.3f).cos, 0x3f55f779},
      {"SinCosDegrees(1000000.25).sin", det::SinCosDegrees(1000000.25f).sin, 0xbf7bea17},
      {"TanDegrees(30)", det::TanDegrees(30.0f), 0x3f13cd3a},
      {"Atan2(0.3, -0.7)", det::Atan2(0.3f, -0.7f), 0x402f261b},
      {"Asin(0.42)", det::Asin(0.42f), 0x3eddec8b},
      {"Acos(-0.9)", det::Acos(-0.9f), 0x402c323b},
      {"Exp2(0.37)", det::Exp2(0.37f), 0x3fa56bd1},
      {"Log2(1.7)", det::Log2(1.7f), 0x3f43fa16},
  };
  for (const Pinned& p : pinned) EXPECT_EQ(std::bit_cast<std::uint32_t>(p.got), p.bits) << p.what;
}
