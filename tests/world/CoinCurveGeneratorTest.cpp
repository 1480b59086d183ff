/*
 * Lays coin arcs with one static call each and compares them with positions worked out separately.
 * Generate first sets the run speed in TempData, because the number of coins depends on it, and
 * then has the arc added to the cell's list, which is cleared between arcs that are measured. The
 * generator keeps its parameter offsets from one call to the next, so an arc of unknown type
 * depends on the one laid before it.
 */
#include "CoinFixture.hpp"

#include "world/CoinCurveGenerator.hpp"

namespace {

using engine::Vector3;
using JumpType = CoinCurveGenerator::JumpType;

// The arc's cubic written out in Bernstein form, independent of the
// de Casteljau routine the generator uses.
Vector3 ArcPoint(const Vector3& start, float h, float length, float t) {
  // The inner control points both have height h and lie at 0.33 and 0.66 of the length. At t = 0.5
  // the weights are 0.375, 0.375 and 0.125, giving 0.75 h up and 0.49625 of the length along.
  const float u = 1.0f - t;
  const float b1 = 3.0f * u * u * t;
  const float b2 = 3.0f * u * t * t;
  const float b3 = t * t * t;
  return start + Vector3(0.0f, (b1 + b2) * h, (b1 * 0.33f + b2 * 0.66f + b3) * length);
}

struct ArcCase {
  const char* name;
  int jumpType;
  float length;
  bool fromCenter;
  int minCoins, maxCoins;
  float runSpeed, boostMult;
  // Expected:
  int count;
  float height, startZ, firstT, lastT;
};

class CoinCurveGeneratorTest : public CoinFixture {
 protected:
  void Generate(const ArcCase& c, const Vector3& at) {
    TempData::PlayerRunSpeed = c.runSpeed;
    CoinCurveGenerator::GenerateCurve(at, c.length, &cell.m_Coins, manager, c.minCoins, c.maxCoins,
                                      c.jumpType, c.fromCenter, c.boostMult);
  }
  stCell cell = NewCell();
};

TEST_F(CoinCurveGeneratorTest, ArcsFollowTheirJumpType) {
  const Vector3 at(1.5f, 0.5f, 100.0f);
  // A RAMP arc first, so the unknown type after it shows the offsets it keeps.
  const ArcCase cases[] = {
      {"standard at 0.6", 0, 12.0f, false, 3, 8, 0.6f, 1.0f, 8, 1.25f, 100.0f, 0.0f, 1.0f},
      {"standard at 0.3", 0, 12.0f, false, 3, 8, 0.3f, 1.0f, 3, 1.25f, 100.0f, 0.0f, 1.0f},
      {"spring from centre", 1, 10.0f, true, 7, 7, 0.45f, 1.0f, 7, 5.3f, 87.5f, 0.2f, 0.8f},
      {"ramp, boosted", 2, 8.0f, false, 4, 10, 0.9f, 2.0f, 7, 1.95f, 100.0f, 0.1f, 0.9f},
      {"unknown type", 7, 8.0f, true, 2, 2, 0.5f, 1.0f, 2, 1.25f, 96.0f, 0.1f, 0.9f},
  };
  // Each type stretches its length, and an arc laid from its centre starts half the stretched
  // length back: the spring covers 10 * 2.5 = 25, so it starts at 100 - 12.5 = 87.5.
  const float stretch[] = {1.0f, 1.0f, 2.5f, 1.6f, 1.0f};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const ArcCase& c = cases[k];
    SCOPED_TRACE(c.name);
    cell.m_Coins.clear();
    Generate(c, at);
    // The boost is divided out of the run speed before counting: the ramp's 0.9 / 2 is 0.45,
    // halfway from 4 to 10 coins, so 7.
    ASSERT_EQ(static_cast<int>(cell.m_Coins.size()), c.count);
    const Vector3 start(at.x, at.y, c.startZ);
    for (int i = 0; i < c.count; ++i) {
      const float t =
          c.firstT + (c.lastT - c.firstT) * static_cast<float>(i) / static_cast<float>(c.count - 1);
      const Coin* coin = cell.m_Coins[static_cast<std::size_t>(i)];
      ExpectNear(coin->Position, ArcPoint(start, c.height, c.length * stretch[k], t));
      EXPECT_TRUE(coin->FromCurve);
      EXPECT_TRUE(coin->IsActive);
      EXPECT_FALSE(coin->isShiny);
    }
  }
  // The spring arc's middle coin sits at the peak: 0.75 of its height above the ends.
  cell.m_Coins.clear();
  Generate(cases[2], at);
  EXPECT_NEAR(cell.m_Coins[3]->Position.y, at.y + 0.75f * 5.3f, 1e-4f);
}

TEST_F(CoinCurveGeneratorTest, ASingleCoinSitsHalfwayAlong) {
  const Vector3 at(0.0f, 0.5f, 40.0f);
  for (const int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    cell.m_Coins.clear();
    Generate({"one", type, 10.0f, false, 1, 1, 0.45f, 1.0f, 1, 0, 0, 0, 0}, at);
    ASSERT_EQ(cell.m_Coins.size(), 1u);
    const float stretch = type == 1 ? 2.5f : type == 2 ? 1.6f : 1.0f;
    const float height = type == 1 ? 5.3f : type == 2 ? 1.95f : 1.25f;
    // Spacing by i / (count - 1) has no value for one coin, so t is 0.5 whatever the type's range.
    ExpectNear(cell.m_Coins[0]->Position, ArcPoint(at, height, 10.0f * stretch, 0.5f));
  }
}

TEST_F(CoinCurveGeneratorTest, CoinCountFollowsTheBaseRunSpeed) {
  struct Row {
    int minCoins, maxCoins;
    float speed;
    int count;
  };
  const Row rows[] = {
      {3, 8, 0.6f, 8},   {3, 8, 0.3f, 3}, {3, 8, 0.5f, 6},
      {6, 12, 0.8f, 16}, {3, 8, 0.0f, 0}, {0, 0, 0.5f, 0},
      {5, 2, 0.6f, 2},   {1, 1, 0.3f, 1}, {0, 1000000, 1000.0f, CoinCurveGenerator::kMaxCoinsPerArc},
  };
  for (const Row& r : rows) {
    // The count runs in a line from minCoins at 0.3 to maxCoins at 0.6 and on past both: 6..12 at
    // 0.8 gives 6 + 6 * 5/3 = 16, while 3..8 at 0 would be -2 and is held at 0.
    EXPECT_EQ(CoinCurveGenerator::CoinCount(r.minCoins, r.maxCoins, r.speed), r.count)
        << r.minCoins << ".." << r.maxCoins << " at " << r.speed;
  }
}

TEST_F(CoinCurveGeneratorTest, NothingIsLaidDuringASprintOrWithoutABoostMultiplier) {
  const ArcCase c{"standard", 0, 12.0f, false, 3, 8, 0.6f, 1.0f, 8, 0, 0, 0, 0};
  TempData::CoinSprintEnabled = true;
  Generate(c, Vector3(0));
  EXPECT_TRUE(cell.m_Coins.empty());
  TempData::CoinSprintEnabled = false;

  // Differs from the eight-coin arc in the multiplier alone, so the zero, by which the run speed
  // can't be divided, must be what stops it.
  ArcCase noBoost = c;
  noBoost.boostMult = 0.0f;
  Generate(noBoost, Vector3(0));
  EXPECT_TRUE(cell.m_Coins.empty());
  EXPECT_TRUE(manager->Coins.empty());
}

}  // namespace
