/*
 * Drives coin rings by hand from opening to release and checks where the coins end up. The
 * fixture's Frame moves just the clock, so Step follows each one with OnUpdate. A ring works on
 * two things it shares with the fixture: the cell's list, which takes the centre coin first and
 * then the ring's own, and the manager, which hands coins out and gets them back. A ring that was
 * released or never started answers GetRingPos with (0, 1000, 0).
 */
#include "CoinFixture.hpp"

#include "engine/scene/SceneObject.hpp"
#include "world/CoinCircleGenerator.hpp"

#include <cmath>

namespace {

using engine::Vector3;

class CoinCircleGeneratorTest : public CoinFixture {
 protected:
  void Start(CoinCircleGenerator& ring, int amount = 5) {
    ring.OnStart(&cell.m_Coins, manager, amount, centre);
  }
  void Step(CoinCircleGenerator& ring, int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      ring.OnUpdate();
    }
  }
  stCell cell = NewCell();
  const Vector3 centre{1.5f, 1.5f, 120.0f};
};

TEST_F(CoinCircleGeneratorTest, StartingPutsACentreCoinAndTheRingIntoTheCell) {
  manager->CreateSpecialCoins(10);
  CoinCircleGenerator ring;
  Start(ring);
  EXPECT_EQ(ring.coinsInCircle, 5);
  ASSERT_EQ(cell.m_Coins.size(), 6u);
  ASSERT_EQ(ring.coins.size(), 5u);
  // One centre coin and five for the ring. Ten were made beforehand, so this list holds the coins
  // in use and not the spares.
  EXPECT_EQ(manager->SpecialCoins.size(), 6u);
  EXPECT_TRUE(ring.active);
  EXPECT_FALSE(ring.collected);
  EXPECT_FLOAT_EQ(ring.ringSpeed, 3.0f);
  EXPECT_FLOAT_EQ(ring.moveTarget, 0.5f);
  ExpectNear(ring.GetRingPos(), centre);
  // The centre coin is not one of the ring's and stays where it was put.
  const Coin* middle = cell.m_Coins[0];
  EXPECT_TRUE(middle->isShiny);
  // Outside the holder, so the holder's turning can't carry it along; the thirty frames below
  // confirm that.
  EXPECT_NE(middle->transform().parent(), ring.coinHolderTran);
  const std::string& name = ring.coins[0]->sceneObject().name();
  EXPECT_EQ(name.rfind("coin ", 0), 0u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(cell.m_Coins[i + 1], ring.coins[i]);
    EXPECT_EQ(ring.coins[i]->transform().parent(), ring.coinHolderTran);
    EXPECT_EQ(ring.coins[i]->sceneObject().name(), name);  // one number per ring
  }
  Step(ring, 30);
  ExpectNear(middle->Position, centre);
}

TEST_F(CoinCircleGeneratorTest, TheRingOpensSpinningAndClosesFasterWhenCollected) {
  CoinCircleGenerator ring;
  Start(ring);
  float expected = 0.0f;
  for (int frame = 1; frame <= 40; ++frame) {
    Step(ring, 1);
    // Each frame closes 3/60 = 0.05 of the gap to 0.5: 0.025 after the first, 0.04875 after the
    // second, about 0.436 after all forty.
    expected += (0.5f - expected) * (kDt * 3.0f);
    ASSERT_NEAR(ring.currentMoveAmount, expected, 1e-5f) << frame;
  }
  // Coins 72 degrees apart on the current radius, in the holder's turning plane.
  const engine::Transform& holder = *ring.coinHolderTran;
  EXPECT_NEAR(holder.eulerAngles().z, 40.0f, 1e-3f);
  for (std::size_t i = 0; i < 5; ++i) {
    const float a = 72.0f * static_cast<float>(i) * engine::math::Deg2Rad;
    const Vector3 local(std::cos(a) * expected, std::sin(a) * expected, 0.0f);
    ExpectNear(ring.coins[i]->transform().localPosition(), local);
    // Position is kept in world space, so the local point goes through the holder, which has
    // turned one degree a frame by now.
    ExpectNear(ring.coins[i]->Position, holder.TransformPoint(local));
    EXPECT_NEAR(glm::length(ring.coins[i]->Position - centre), expected, 1e-4f);
  }

  Step(ring, 200);
  EXPECT_NEAR(ring.currentMoveAmount, 0.5f, 1e-3f);
  ring.CollectAllCoins(manager);
  ring.CollectAllCoins(manager);  // only the first counts
  EXPECT_TRUE(ring.collected);
  EXPECT_FLOAT_EQ(ring.moveTarget, 0.0f);
  EXPECT_FLOAT_EQ(ring.ringSpeed, 5.0f);
  const float before = ring.currentMoveAmount;
  Step(ring, 1);
  // The target is now 0 and the speed 5, so a frame takes off 5/60 of the radius: 0.5 becomes
  // about 0.458.
  EXPECT_NEAR(ring.currentMoveAmount, before * (1.0f - kDt * 5.0f), 1e-5f);
}

TEST_F(CoinCircleGeneratorTest, TheMagnetPullsRingCoinsAndHoldsTheRing) {
  CoinCircleGenerator ring;
  Start(ring);
  Step(ring, 10);
  const Vector3 player(0.0f, 0.5f, 115.0f);
  const float opened = ring.currentMoveAmount;
  std::vector<Vector3> before;
  for (const Coin* c : ring.coins) before.push_back(c->Position);

  // The clock moves but OnUpdate isn't called, so the whole displacement is the magnet's: 10 units
  // a second, about 0.167 in a frame.
  Frame();
  ring.ApplyMagnet(player);
  EXPECT_TRUE(ring.OnMagnet);
  for (std::size_t i = 0; i < 5; ++i) {
    const Vector3 moved = ring.coins[i]->Position - before[i];
    EXPECT_NEAR(glm::length(moved), 10.0f * kDt, 1e-4f);
    EXPECT_GT(glm::dot(moved, player - before[i]), 0.0f);
    ExpectNear(ring.coins[i]->transform().position(), ring.coins[i]->Position);
  }
  const Vector3 pulled = ring.coins[0]->Position;
  Step(ring, 5);
  EXPECT_FLOAT_EQ(ring.currentMoveAmount, opened);
  ExpectNear(ring.coins[0]->Position, pulled);

  // A coin already at the player stays put.
  ring.coins[1]->transform().SetPosition(player);
  // Position is stored apart from the transform, so both are set. At distance zero there is no
  // direction to normalise, and dividing by that length would give NaN.
  ring.coins[1]->UpdatePosition(player);
  ring.ApplyMagnet(player);
  ExpectNear(ring.coins[1]->Position, player);
}

TEST_F(CoinCircleGeneratorTest, ReleaseHandsTheCoinsBackAndTheHolderIsReused) {
  CoinCircleGenerator ring;
  Start(ring);
  Step(ring, 5);
  ring.Release();
  EXPECT_FALSE(ring.active);
  EXPECT_EQ(ring.coinHolderTran, nullptr);
  ExpectNear(ring.GetRingPos(), Vector3(0, 1000, 0));
  for (const Coin* c : ring.coins) EXPECT_EQ(c->transform().parent(), &manager->transform());
  ring.Release();  // twice is harmless
  Step(ring, 1);   // and a released ring moves nothing

  for (Coin* c : cell.m_Coins) manager->DestroyCoin(c, CoinDestroyReason::RECYCLING_TILE);
  cell.m_Coins.clear();
  // Counted once all six coins are back with the manager. If the second ring needed a new holder
  // or a new coin, the total would rise.
  const std::size_t made = scene.objectsCreated();
  CoinCircleGenerator next;
  Start(next);
  EXPECT_EQ(scene.objectsCreated(), made);
  ExpectNear(next.GetRingPos(), centre);
}

// A ring coin that was picked up and handed out again belongs to someone
// else; the old ring must neither move it nor take it on release.
TEST_F(CoinCircleGeneratorTest, APickedUpRingCoinIsNoLongerTheRingsOwn) {
  // Exactly one ring's worth, a centre coin and five around it, so Start leaves none of these
  // spare ahead of the coin taken below.
  manager->CreateSpecialCoins(6);
  CoinCircleGenerator ring;
  Start(ring);
  Coin* taken = ring.coins[2];
  manager->DestroyCoin(taken, CoinDestroyReason::PLAYER_PICKUP);
  EXPECT_EQ(taken->transform().parent(), &manager->transform());

  // Drain the pool until the taken coin comes out again as a lone coin.
  Coin* reused = nullptr;
  while (reused != taken) reused = manager->SpawnSpecialCoin(Vector3(-1.5f, 0.5f, 50.0f));
  Step(ring, 10);
  ExpectNear(taken->Position, Vector3(-1.5f, 0.5f, 50.0f));
  ring.Release();
  EXPECT_EQ(taken->transform().parent(), &manager->transform());
  ExpectNear(taken->transform().position(), Vector3(-1.5f, 0.5f, 50.0f));
}

TEST_F(CoinCircleGeneratorTest, ARingWithoutACellOrManagerMakesNothing) {
  engine::CapturingLogSink log;
  CoinCircleGenerator ring;
  ring.OnStart(nullptr, manager, 5, centre);
  ring.OnStart(&cell.m_Coins, nullptr, 5, centre);
  EXPECT_FALSE(ring.active);
  EXPECT_TRUE(manager->SpecialCoins.empty());
  ExpectNear(ring.GetRingPos(), Vector3(0, 1000, 0));
  // One for the missing cell list and one for the missing manager; asking for the position adds
  // none.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

}  // namespace
