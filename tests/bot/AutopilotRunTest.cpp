// The autopilot playing the real game scene: its swipes go through the input
// state and the input manager like a finger's.
#include "bot/AutopilotDriver.hpp"
#include "core/RunSeed.hpp"
#include "player/PlayerFixture.hpp"

namespace {
int g_recognised = 0;
void CountSwipe(void*, InputManager&, Swipe::SwipeDirection) { ++g_recognised; }
}  // namespace

TEST_F(PlayerFixture, AutopilotRidesHalfAMinuteAtTheStartSpeed) {
  RunSeed::StartSession(2);
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  g_recognised = 0;
  input->TouchSwipe.Add(nullptr, &CountSwipe);
  AutopilotDriver driver;
  driver.Attach(loop);
  constexpr int kSeconds = 30;
  Frames(60 * kSeconds);
  driver.Detach();
  input->TouchSwipe.Remove(nullptr, &CountSwipe);

  EXPECT_FALSE(RunOver()) << ToString(player->rideEnd().reason) << " into " << player->rideEnd().obstacle;
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);
  // At 12 to 13 units a second a cell passes about every three seconds.
  EXPECT_GE(TempData::DistanceThisRun, 8 * GameConstants::DistancePerTile);
  EXPECT_LT(TempData::PlayerRunSpeed, 0.35f);
  const AutopilotDriver::Stats& stats = driver.stats();
  long swipes = 0;
  for (long n : stats.swipes) swipes += n;
  // The track of this seed cannot be ridden without swiping, and every
  // swipe reached the rider through the input manager.
  EXPECT_GT(swipes, 0);
  EXPECT_EQ(g_recognised, swipes);
  EXPECT_EQ(stats.unsafe, 0);
}
