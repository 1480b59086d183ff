#include "engine/base/Math.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerTurnsForwardTheWayTheWorldConventionsSay) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  };
  // Left-handed, y up: a positive turn about y takes forward (+z) to the right (+x);
  // a positive turn about x pitches forward down.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},   {{0, -90, 0}, {-1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}},
      {{0, 180, 0}, {0, 0, -1}}, {{0, 0, 90}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(math::Euler(c.euler) * math::Forward, c.forward);
  }
}

TEST(Math, EulerAppliesZThenXThenY) {
  // The rightmost factor acts on a vector first, so this product turns about z, then x, then y.
  const Quaternion composed =
      math::AngleAxis(30, math::Up) * math::AngleAxis(20, math::Right) * math::AngleAxis(10, math::Forward);
  const Quaternion q = math::Euler(20, 30, 10);
  const Vector3 probe(0.3f, -0.5f, 0.8f);
  ExpectNear(q * probe, composed * probe);
}

TEST(Math, EulerAnglesRoundTripIntoZeroTo360) {
  // Negative angles must come back in range, as -10 may return as 350. The triple itself need not
  // match, so the range is checked for each angle and the turn by means of a probe vector.
  const Vector3 cases[] = {{10, 20, 30}, {-10, 200, 5}, {0, 359, 0}, {45, 0, 300}, {89, 10, 0}};
  for (const Vector3& e : cases) {
    const Vector3 back = math::EulerAngles(math::Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    const Vector3 probe(0.2f, 0.7f, -0.4f);
    ExpectNear(math::Euler(back) * probe, math::Euler(e) * probe);
  }
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  const Quaternion q = math::LookRotation({1, 0, 1});
  ExpectNear(q * math::Forward, glm::normalize(Vector3(1, 0, 1)));
  // The direction is level, so up must stay straight up, with no roll.
  EXPECT_NEAR((q * math::Up).y, 1.0f, 1e-5f);
  // Straight up still gives a valid rotation.
  ExpectNear(math::LookRotation({0, 1, 0}) * math::Forward, {0, 1, 0});
}

TEST(Math, QuarterAndHalfTurnsAreExact) {
  // A cell turned to face east or south must line its obstacles up exactly,
  // with no 1e-8 left over from a cosine of pi/2.
  EXPECT_EQ(math::AngleAxis(180.0f, math::Up), Quaternion(0.0f, 0.0f, 1.0f, 0.0f));
  EXPECT_EQ(math::AngleAxis(360.0f, math::Right), Quaternion(-1.0f, 0.0f, 0.0f, 0.0f));
  const Vector3 back = math::Euler(0.0f, 180.0f, 0.0f) * math::Forward;
  EXPECT_EQ(back.x, 0.0f);
  EXPECT_EQ(back.z, -1.0f);
}

TEST(Math, SlerpTakesTheShorterArcAtAnEvenPace) {
  struct Case {
    Quaternion from, to;
    float t;
    Vector3 forward;  // where the forward axis ends up
  };
  const Quaternion east = math::Euler(0, 90, 0);
  const Case cases[] = {
      {math::Identity(), east, 0.0f, {0, 0, 1}},
      {math::Identity(), east, 1.0f, {1, 0, 0}},
      {math::Identity(), east, 0.5f, {0.70710678f, 0, 0.70710678f}},
      // The same rotation written negated: still the short way, through north-east.
      {math::Identity(), -east, 0.5f, {0.70710678f, 0, 0.70710678f}},
      {math::Identity(), math::Euler(0, 120, 0), 0.25f, {0.5f, 0, 0.8660254f}},
      // Almost the same rotation: no division by a vanishing sine.
      {east, math::Euler(0, 90.001f, 0), 0.5f, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t);
    const Quaternion q = math::Slerp(c.from, c.to, c.t);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
    ExpectNear(q * math::Forward, c.forward, 1e-5f);
  }
}
