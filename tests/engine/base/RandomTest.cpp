/*
 * Checks the shared generator by seeding it at the start of each test, so the draws do not depend
 * on which tests ran before. Whole-number ranges leave out their upper end, while fractional ones
 * may reach it.
 */
#include "engine/base/Random.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Random;

TEST(Random, SameSeedSameDraws) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 100));
  Random::InitState(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 100), first[static_cast<std::size_t>(i)]);
}

TEST(Random, WholeNumbersAreHalfOpenAndCoverTheRange) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int r = Random::Range(-2, 3);
    ASSERT_GE(r, -2);
    ASSERT_LT(r, 3);
    seen.insert(r);
  }
  // All five values from -2 to 2 turn up in 2000 draws.
  EXPECT_EQ(seen.size(), 5u);
  // An empty or reversed range gives its lower argument back.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(Random, FractionsStayInTheClosedRange) {
  Random::InitState(3);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float f = Random::Range(0.25f, 0.5f);
    ASSERT_GE(f, 0.25f);
    ASSERT_LE(f, 0.5f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  // The draws must also come close to both ends, not just stay between them.
  EXPECT_LT(lo, 0.26f);
  EXPECT_GT(hi, 0.49f);
}
