// The rider's vertical motion on the shipped track: jumps, the double jump,
// the jump buffer, springs, ramps, slides and pipes.
#include "player/PlayerFixture.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "player/NoJumpZone.hpp"
#include "player/PlayerPowerups.hpp"

#include <algorithm>
#include <string>

namespace {

using Dir = Swipe::SwipeDirection;

class PlayerJumpTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    StartRun();
    ASSERT_FALSE(HasFatalFailure());
    ClearTrack();
    home = gm->m_cells.at(1).get();
    PlaceRider(*home, 0.1f);
    Frames(1);
  }

  stCell* home = nullptr;

  // Frames until the rider stands on the ground again, no longer rising;
  // the highest point and the frames it took.
  struct Flight {
    float apex = 0.0f;
    int frames = 0;
  };
  Flight FlyUntilLanded(int limit = 300) {
    Flight f;
    for (; f.frames < limit; ++f.frames) {
      Frames(1);
      f.apex = std::max(f.apex, Height());
      if (player->IsOnGround() && Velocity() <= 0.0f && f.frames > 2) break;
    }
    return f;
  }

  engine::Vector3 Ahead(float dz) const {
    return player->PlayerTransform->position() + engine::Vector3(0, 0, dz);
  }
};

TEST_F(PlayerJumpTest, APlainJumpRisesAboutOneUnitForAboutFiveSixthsOfASecond) {
  ASSERT_TRUE(player->IsOnGround());
  Swipe(Dir::Up);
  EXPECT_FLOAT_EQ(Velocity(), GameConstants::PlayerJumpForce);
  const Flight f = FlyUntilLanded();
  // 3.96² / (2 × 7.38), and a little more for the height moving before the
  // velocity in each step.
  EXPECT_NEAR(f.apex, 1.06f, 0.06f);
  EXPECT_NEAR(static_cast<float>(f.frames) * kDt, 0.83f, 0.05f);
  EXPECT_NEAR(Height(), 0.0f, 1e-4f);
}

TEST_F(PlayerJumpTest, TheDoubleJumpResetsTheRiseOnceUntilTheGroundIsTouched) {
  TempData::DoubleJumpTimeRemaining = 100.0f;
  player->playerPowerups->CanDoubleJump = true;
  Swipe(Dir::Up);
  Frames(12);
  ASSERT_LT(Velocity(), GameConstants::PlayerJumpForce);
  ASSERT_GT(Velocity(), 0.0f);
  Swipe(Dir::Up);
  EXPECT_FLOAT_EQ(Velocity(), GameConstants::PlayerJumpForce);
  EXPECT_FALSE(player->canDoubleJump);
  Frames(5);
  const float rising = Velocity();
  Swipe(Dir::Up);
  EXPECT_FLOAT_EQ(Velocity(), rising);
  FlyUntilLanded();
  EXPECT_TRUE(player->canDoubleJump);
}

TEST_F(PlayerJumpTest, AJumpAskedForJustBeforeLandingIsBufferedForFourTenthsOfASecond) {
  // How long a fall from 4 up takes, measured once.
  PlaceRider(*home, 0.1f);
  Lift(4.0f);
  const int landing = FlyUntilLanded().frames;
  ASSERT_GT(landing, 40);

  struct Case {
    float secondsBefore;
    bool jumpsAgain;
  };
  for (const Case c : {Case{0.3f, true}, Case{0.5f, false}, Case{0.1f, true}}) {
    SCOPED_TRACE(c.secondsBefore);
    PlaceRider(*home, 0.1f);
    Lift(4.0f);
    const int swipeAt = landing - static_cast<int>(c.secondsBefore / kDt);
    Frames(swipeAt);
    ASSERT_LT(Velocity(), 0.0f);
    Swipe(Dir::Up);
    EXPECT_EQ(player->m_ActionQueue.size(), 1u);
    bool jumped = false;
    for (int i = 0; i < landing && !jumped; ++i) {
      Frames(1);
      jumped = Velocity() > 0.0f;
    }
    EXPECT_EQ(jumped, c.jumpsAgain);
    EXPECT_TRUE(player->m_ActionQueue.empty());
    FlyUntilLanded();
  }
}

TEST_F(PlayerJumpTest, ASpringBouncesHalfAgainAsHardAndRestsHalfASecond) {
  TempData::DoubleJumpTimeRemaining = 100.0f;
  player->playerPowerups->CanDoubleJump = true;
  const engine::Vector3 plate = Ahead(2.0f);
  AddBox(plate + engine::Vector3(0, 0.05f, 0), engine::Vector3(1.5f, 0.1f, 1.5f), GamePlayer::SPRING_LAYER,
         "Spring");
  ASSERT_TRUE(FramesUntil([&] { return Velocity() > 0.0f; }, 30));
  EXPECT_FLOAT_EQ(Velocity(), 1.5f * GameConstants::PlayerJumpForce);
  EXPECT_FALSE(player->canSpring);
  // A double jump does not slow a faster rise.
  Swipe(Dir::Up);
  EXPECT_FLOAT_EQ(Velocity(), 1.5f * GameConstants::PlayerJumpForce);
  const Flight f = FlyUntilLanded();
  // 5.94² / (2 × 7.38) above the plate.
  EXPECT_NEAR(f.apex, 0.1f + 2.39f, 0.1f);

  // Back on the plate within half a second: no bounce.
  ASSERT_TRUE(player->canSpring);
  const float beforePlate = 0.1f + 1.0f / GameConstants::CellSpacing;
  PlaceRider(*home, beforePlate);
  ASSERT_TRUE(FramesUntil([&] { return Velocity() > 0.0f; }, 30));
  Frames(1);
  PlaceRider(*home, beforePlate);
  Frames(20);
  EXPECT_FALSE(player->canSpring);
  EXPECT_LE(Velocity(), 0.0f);
  Frames(15);
  EXPECT_TRUE(player->canSpring);
}

TEST_F(PlayerJumpTest, RidingOffTheTopOfARampLaunchesTheBike) {
  struct Case {
    const char* tag;
    int layer;
    bool launches;
  };
  for (const Case c :
       {Case{"Ramp", GamePlayer::RAMP_LAYER, true}, Case{"MegaRamp", GamePlayer::RAMP_LAYER, true},
        Case{"", GamePlayer::WALKABLE_LAYER, false}}) {
    SCOPED_TRACE(c.tag);
    PlaceRider(*home, 0.1f);
    // A block 1 high from just behind the rider to 4 ahead.
    engine::BoxCollider& block =
        AddBox(Ahead(1.5f) + engine::Vector3(0, 0.5f, 0), engine::Vector3(1.5f, 1.0f, 5.0f), c.layer, c.tag);
    Lift(1.0f);
    Frames(2);
    ASSERT_NEAR(Height(), 1.0f, 1e-3f);
    const float end = block.bounds().max().z;
    ASSERT_TRUE(FramesUntil([&] { return player->PlayerTransform->position().z > end; }, 60));
    const Flight f = FlyUntilLanded();
    if (c.launches) {
      // 5² / (2 × 7.38) above the top.
      EXPECT_NEAR(f.apex, 1.0f + 1.69f, 0.1f);
    } else {
      EXPECT_LT(f.apex, 1.05f);
    }
    scene.Destroy(block.sceneObject());
    Frames(1);
  }
}

// The shipped slope and platform at full speed under a boost: the platform's
// front face stops a rider on the ground, never one coming up the slope.
TEST_F(PlayerJumpTest, AtFullSpeedTheSlopeLeadsOntoThePlatformAndTheBareFrontStops) {
  player->timeRunning = 1.0e6f;
  TempData::BoostTimeRemaining = 1000.0f;
  Frames(240);
  ASSERT_GT(TempData::PlayerRunSpeed * player->boostMult(), 0.8f);
  keepClear = false;
  stCell& start = *TempData::PlayerCurrentCell;
  PlaceRider(start, 0.1f);
  stCell& next = *start.GetNextCell();
  AddObstacle(next, TrkObstacleType::RAMP_BLUE_SMALL_UP, {0.0f, 0.0f, -10.0f});
  AddObstacle(next, TrkObstacleType::RAMP_BLUE_LONG_PLATFORM, {0.0f, 0.0f, -3.0f});
  // Up the slope and along the deck.
  ASSERT_TRUE(
      FramesUntil([&] { return TempData::PlayerCurrentCell == &next && TempData::PlayerTimer > 0.5f; }, 600));
  EXPECT_TRUE(player->rides().empty() || player->rides().back().end.reason == RunEndReason::None);
  EXPECT_GT(Height(), 1.0f);

  // The same platform without its slope, in the next lane.
  stCell& after = *next.GetNextCell();
  AddObstacle(after, TrkObstacleType::RAMP_BLUE_LONG_PLATFORM, {1.5f, 0.0f, -3.0f});
  Swipe(Dir::Right);
  ASSERT_TRUE(FramesUntil(
      [this] { return !player->rides().empty() && player->rides().back().end.reason != RunEndReason::None; },
      600));
  EXPECT_EQ(player->rides().back().end.reason, RunEndReason::Crash);
}

TEST_F(PlayerJumpTest, ASlideLastsAboutNineTenthsOfASecondAndAJumpEndsIt) {
  PlayerMovement& m = *player->playerMovement;
  ASSERT_TRUE(m.OnSlide(player->playerAnim.get(), true));
  EXPECT_FLOAT_EQ(m.m_PlayerSlide, 1.5f);
  Frames(30);
  // Another slide only once this one is nearly over.
  EXPECT_FALSE(m.OnSlide(player->playerAnim.get(), true));
  ASSERT_TRUE(FramesUntil([&] { return m.m_PlayerSlide <= 0.0f; }, 60));

  ASSERT_TRUE(m.OnSlide(player->playerAnim.get(), true));
  int frames = 0;
  while (m.m_PlayerSlide > 0.0f && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(static_cast<float>(frames) * kDt, 1.5f / 1.63f, 0.05f);

  ASSERT_TRUE(m.OnSlide(player->playerAnim.get(), true));
  Frames(5);
  Swipe(Dir::Up);
  EXPECT_FLOAT_EQ(m.m_PlayerSlide, 0.0f);
  EXPECT_GT(Velocity(), 0.0f);
}

TEST_F(PlayerJumpTest, OnASlideSurfaceTheBikeIsPressedDownAndKeepsItsLane) {
  AddBox(Ahead(5.0f) + engine::Vector3(0, -0.05f, 0), engine::Vector3(4.0f, 0.1f, 20.0f),
         GamePlayer::WALKABLE_LAYER, "Slide");
  PlaceRider(*home, 0.1f);
  // 0.15 of clearance still counts as ground on a slide surface.
  Lift(0.15f);
  Frames(1);
  EXPECT_TRUE(player->IsOnGround());
  EXPECT_TRUE(player->onSlide);
  EXPECT_FLOAT_EQ(Velocity(), PlayerMovement::kInstaDropVelocity);
  Swipe(Dir::Left);
  Swipe(Dir::Up);
  EXPECT_FLOAT_EQ(player->playerMovement->m_TargetTilt, 0.0f);
  EXPECT_LE(Velocity(), 0.0f);
}

TEST_F(PlayerJumpTest, InAPipeSwipesAreRefusedAndTheSlideHoldsUntilTheRiderLeavesIt) {
  PlayerMovement& m = *player->playerMovement;
  engine::BoxCollider& pipe = AddBox(Ahead(1.0f) + engine::Vector3(0, 0.5f, 0),
                                     engine::Vector3(1.5f, 2.0f, 4.0f), 0, "Inside", "Pipe");
  ASSERT_TRUE(m.OnSlide(player->playerAnim.get(), true));
  player->inPipe = true;
  player->pipeCollider = &pipe;
  Swipe(Dir::Left);
  Swipe(Dir::Up);
  EXPECT_FLOAT_EQ(m.m_TargetTilt, 0.0f);
  EXPECT_LE(Velocity(), 0.0f);
  Frames(5);
  EXPECT_TRUE(player->inPipe);
  EXPECT_FLOAT_EQ(m.m_PlayerSlide, 1.5f);
  // About 2.5 units to the pipe's end at 12 a second.
  ASSERT_TRUE(FramesUntil([&] { return !player->inPipe; }, 30));
  const float z = player->PlayerTransform->position().z;
  EXPECT_GT(z + 0.1f, pipe.bounds().max().z - 0.25f);
  Frames(1);
  EXPECT_LT(m.m_PlayerSlide, 1.5f);
}

TEST_F(PlayerJumpTest, NoJumpInsideANoJumpZoneUnlessTheZoneIsOff) {
  engine::SceneObject& zone = scene.CreateObject("NoJumpZone");
  zone.AddComponent<NoJumpZone>();
  zone.transform().SetPosition(Ahead(0.5f));
  Frames(1);
  {
    engine::CapturingLogSink log;
    Swipe(Dir::Up);
    EXPECT_LE(Velocity(), 0.0f);
    EXPECT_TRUE(log.Contains("Was in no jump zone!"));
  }
  zone.SetActive(false);
  Swipe(Dir::Up);
  EXPECT_GT(Velocity(), 0.0f);
}

TEST_F(PlayerJumpTest, LandingInWaterEndsTheRide) {
  AddBox(Ahead(3.0f) + engine::Vector3(0, -0.05f, 0), engine::Vector3(1.5f, 0.1f, 2.0f),
         GamePlayer::WALKABLE_LAYER, "Water");
  // Through the revive offer's countdown, which nobody takes.
  ASSERT_TRUE(FramesUntil([this] { return RunOver(); }, 600));
  ASSERT_FALSE(player->rides().empty());
  EXPECT_EQ(player->rides().back().end.reason, RunEndReason::Drown);
  EXPECT_EQ(TempData::GameState, GameState::Death);
  // Nothing of the ride is left to step.
  Frames(5);
}

}  // namespace
