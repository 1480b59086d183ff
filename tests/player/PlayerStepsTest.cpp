// How a frame is ridden: the motion in short steps whatever the frame's
// length, the path between two frames sampled about every 0.016 s, and the
// forward test raised while the bike rises.
#include "player/RideEndFixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vector3;

class PlayerStepsTest : public RideEndFixture {
 protected:
  void SetUp() override {
    RideEndFixture::SetUp();
    StartRiding(0.3f);
    ASSERT_FALSE(HasFatalFailure());
  }

  float Height() const { return player->playerMovement->m_PlayerJumpHeight; }
  float Velocity() const { return player->playerMovement->m_PlayerJumpVelocity; }

  // Back on the ground and at rest, ready for the next jump.
  void Land() {
    ASSERT_TRUE(FramesUntil([this] { return player->IsOnGround() && Velocity() <= 0.0f; }, 120));
    Frames(5);
    ASSERT_TRUE(player->IsOnGround());
  }
};

TEST_F(PlayerStepsTest, AJumpRisesAlikeAtTenAndAtSixtyFramesASecond) {
  Frames(2);
  ASSERT_TRUE(player->IsOnGround());
  Swipe(Swipe::SwipeDirection::Up);
  Frames(6);
  const float height60 = Height();
  const float velocity60 = Velocity();
  ASSERT_GT(height60, 0.3f);

  Land();
  ASSERT_FALSE(HasFatalFailure());
  Swipe(Swipe::SwipeDirection::Up);
  Frames(1, 0.1f);
  // One step of the whole frame would rise 0.05 higher and keep all of the
  // jump's speed.
  EXPECT_NEAR(Height(), height60, 1e-3f);
  EXPECT_NEAR(Velocity(), velocity60, 1e-3f);
}

// Where along the frame's path the last sample lay, as a fraction of it:
// the frame time over 0.016, rounded to the nearest count (an exact half
// down), gives the samples at 0, 1/n, 2/n, ...
TEST_F(PlayerStepsTest, AFramesPathIsSampledAboutEverySixteenMilliseconds) {
  struct Case {
    float dt;
    float lastSample;
  };
  for (const Case c : {Case{1.0f / 60.0f, 0.0f}, Case{0.024f, 0.0f}, Case{0.025f, 0.5f}, Case{0.04f, 0.5f},
                       Case{0.1f, 5.0f / 6.0f}}) {
    SCOPED_TRACE(c.dt);
    PlaceRider(1, 0.3f);
    Frames(1);
    const Vector3 from = player->m_PreviousPositionForCoinCalc;
    Frames(1, c.dt);
    const Vector3 path = player->m_PreviousPositionForCoinCalc - from;
    ASSERT_GT(glm::length(path), 0.1f);
    EXPECT_NEAR(glm::dot(player->previousPlayerPos - from, path) / glm::dot(path, path), c.lastSample, 1e-3f);
  }
}

// A rising bike looks ahead 0.25 higher: it clears a wall whose top it
// would just touch, and hits a beam it would pass under while falling.
struct RiseCase {
  const char* what;
  float bottom, top;  // of the box ahead, above the bike's feet
  float velocity;
  bool crash;
};

class RisingOffset : public PlayerStepsTest, public testing::WithParamInterface<RiseCase> {};

TEST_P(RisingOffset, DecidesWhatTheBikeMeetsAhead) {
  const RiseCase& c = GetParam();
  Lift(2.0f);
  player->playerMovement->m_PlayerJumpVelocity = c.velocity;
  // Two frames in the air, so that the last sample is airborne too: the
  // next frame's forward ray starts there.
  Frames(2);
  ASSERT_EQ(player->rideEnd().reason, RunEndReason::None);
  const Vector3 from = player->previousPlayerPos;
  ASSERT_GT(from.y, 1.5f);
  // The box's face 0.1 ahead of where the ray starts: in contact.
  AddBox(from + Vector3(0.0f, (c.bottom + c.top) / 2.0f, GamePlayer::PLAYER_RAY_OFFSET.z + 0.25f),
         Vector3(1.4f, c.top - c.bottom, 0.3f), 0, "Wall");
  Frames(1);
  ASSERT_EQ(Velocity() > 0.0f, c.velocity > 0.0f);
  EXPECT_EQ(player->rideEnd().reason == RunEndReason::Crash, c.crash);
}

INSTANTIATE_TEST_SUITE_P(Boxes, RisingOffset,
                         testing::Values(RiseCase{"WallRising", -2.0f, 0.2f, 2.0f, false},
                                         RiseCase{"WallFalling", -2.0f, 0.2f, -1.0f, true},
                                         RiseCase{"BeamRising", 0.28f, 0.42f, 2.0f, true},
                                         RiseCase{"BeamFalling", 0.28f, 0.42f, -1.0f, false}),
                         [](const testing::TestParamInfo<RiseCase>& p) { return std::string(p.param.what); });

}  // namespace
