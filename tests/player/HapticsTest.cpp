// The rider's buzzes: one short one when a coin sprint starts and one on a
// crash, through the platform's haptics, and none once the player has
// turned them off.
#include "player/RideEndFixture.hpp"

#include "engine/platform/SilentHaptics.hpp"
#include "services/GameHaptics.hpp"

namespace {

class HapticsTest : public RideEndFixture, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    RideEndFixture::SetUp();
    engine::Haptics::Install(&haptics);
  }
  void TearDown() override {
    engine::Haptics::Install(nullptr);
    RideEndFixture::TearDown();
  }
  engine::SilentHaptics haptics;
};

TEST_P(HapticsTest, ASprintAndACrashBuzzOnceEachUnlessTurnedOff) {
  const bool on = GetParam();
  if (!on) SaveData::SetHaptics(false);
  SaveData::SetCompletedTutorial(true);
  StartRiding(0.3f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(haptics.requests.empty());

  TempData::GoodBadCount = TempData::CoinSprintValue;
  ASSERT_TRUE(FramesUntil([] { return TempData::CoinSprintEnabled; }, 5));
  Frames(10);
  const std::vector<int> sprint = on ? std::vector<int>{GameHaptics::kCoinSprintMs} : std::vector<int>{};
  EXPECT_EQ(haptics.requests, sprint);

  PutObstacle(1, "TrashCan", TrkObstacleType::TRASH_CAN, CellDepth(TempData::PlayerTimer) + 4.0f);
  ASSERT_TRUE(FramesUntil([&] { return Down(); }, 60));
  Seconds(1.0f);
  std::vector<int> both = sprint;
  if (on) both.push_back(GameHaptics::kCrashMs);
  EXPECT_EQ(haptics.requests, both);
}

INSTANTIATE_TEST_SUITE_P(Setting, HapticsTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "On" : "Off"; });

}  // namespace
