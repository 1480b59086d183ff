// Long frames: the ride is integrated in short steps and the path between
// two frames is sampled, so a slow frame rate skips nothing.
#include "player/PlayerFixture.hpp"

#include "world/Coin.hpp"

namespace {

class PlayerSamplingTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    StartRun();
    ASSERT_FALSE(HasFatalFailure());
    ClearTrack(/*keepClearAfter=*/false);
    home = gm->m_cells.at(1).get();
  }

  float Z() const { return player->PlayerTransform->position().z; }

  stCell* home = nullptr;
};

TEST_F(PlayerSamplingTest, ALongFrameAdvancesAsFarAsShortOnes) {
  PlaceRider(*home, 0.1f);
  Frames(1, 0.04f);
  // 0.04 s at 0.3 cells a second, in steps of 1/60, 1/60 and the rest.
  EXPECT_NEAR(TempData::PlayerTimer, 0.1f + 0.04f * 0.3f, 1e-5f);
}

TEST_F(PlayerSamplingTest, ATenthOfASecondFrameStillBouncesOnAShortSpring) {
  PlaceRider(*home, 0.1f);
  Frames(1);
  // 0.3 deep: a whole 1.2-unit frame would step over it.
  const engine::Vector3 at = player->PlayerTransform->position() + engine::Vector3(0, 0.05f, 3.0f);
  AddBox(at, engine::Vector3(1.5f, 0.1f, 0.3f), GamePlayer::SPRING_LAYER, "Spring");
  bool bounced = false;
  for (int i = 0; i < 5 && !bounced; ++i) {
    Frames(1, 0.1f);
    bounced = !player->canSpring;
  }
  EXPECT_TRUE(bounced);
}

TEST_F(PlayerSamplingTest, ATenthOfASecondFrameStillTakesACoinBetweenItsEnds) {
  // Full speed: 2.4 units a frame, and the coin 1.2 from either end, beyond
  // the reach of both.
  player->timeRunning = GameConstants::TimeTillMaxSpeed;
  PlaceRider(*home, 0.1f);
  const float z0 = Z();
  const float perFrame = 0.1f * GameConstants::MaxSpeed * GameConstants::CellSpacing;
  Coin* coin = gm->m_CoinManager->SpawnCoin(player->PlayerTransform->position() +
                                            engine::Vector3(0.0f, 0.5f, 1.5f * perFrame));
  ASSERT_NE(coin, nullptr);
  home->m_Coins.push_back(coin);
  Frames(1, 0.1f);
  ASSERT_NEAR(Z() - z0, perFrame, 0.05f);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
  Frames(1, 0.1f);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, 1);
  EXPECT_TRUE(home->m_Coins.empty());
}

TEST_F(PlayerSamplingTest, ATenthOfASecondFrameDoesNotRideThroughAnObstacle) {
  PlaceRider(*home, 0.1f);
  const float perFrame = 0.1f * GameConstants::MinSpeed * GameConstants::CellSpacing;
  // A barricade (0.25 deep) centred between the ends of the second and
  // third frames, 0.6 from each.
  const engine::Vector3 local =
      RiderAt(*home, 0.1f) - home->CellPosition + engine::Vector3(0, 0, 2.5f * perFrame);
  AddObstacle(*home, TrkObstacleType::BARRICADE, local);
  ASSERT_EQ(home->m_ObstacleList.size(), 1u);
  Frames(2, 0.1f);
  ASSERT_EQ(player->currentPlayerState(), PlayerState::Running);
  ASSERT_TRUE(FramesUntil([this] { return RunOver(); }, 60, 0.1f));
  ASSERT_FALSE(player->rides().empty());
  EXPECT_EQ(player->rides().back().end.reason, RunEndReason::Crash);
  EXPECT_EQ(player->rides().back().end.obstacle, "Barricade");
}

}  // namespace
