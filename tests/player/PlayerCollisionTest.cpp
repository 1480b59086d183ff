// The rider against what stands ahead, and the ways a ride ends: crash,
// stumble, drowning, the death rocket, quitting and closing the run.
#include "player/RideEndFixture.hpp"

#include "player/PlayerAnimation.hpp"
#include "world/SmashObstacle.hpp"

#include <algorithm>

namespace {

using engine::Vector3;

// Each test starts a ride on a cleared track, puts something in its way or calls KillPlayer
// directly, then steps frames and reads the result from the player, TempData and the counters in
// menus. Two measures recur. The rider covers about 12 units a second, 0.2 a frame, which sets how
// many frames a hit may take. A crash plays for 1.6 seconds, so 1.5 and 1.65 seconds bracket its
// end. A cell is worth 25 of distance, cut to a whole number.
class PlayerCollisionTest : public RideEndFixture {};

TEST_F(PlayerCollisionTest, AStraightHitOnAnObstacleEndsTheRideNamingIt) {
  StartRiding(0.3f);
  // A fatal assertion inside a helper only returns from that helper, so the test has to stop
  // itself here.
  ASSERT_FALSE(HasFatalFailure());
  // Four units take about 20 frames to ride, well inside the 60 allowed below.
  TrkObstacle& can = PutObstacle(1, "TrashCan", TrkObstacleType::TRASH_CAN, CellDepth(0.3f) + 4.0f);
  ASSERT_TRUE(FramesUntil([&] { return Down(); }, 60));

  EXPECT_EQ(player->rideEnd().reason, RunEndReason::Crash);
  EXPECT_EQ(player->rideEnd().obstacle, "TrashCan");
  // The can's own way of being hit: knocked over, and the rider slips.
  EXPECT_EQ(player->deathAnim, GamePlayer::AnimationType::HIT_BANANA);
  EXPECT_EQ(player->playerAnim->m_playerAnimationState, PlayerAnimation::AnimationState::HIT_MOVING);
  auto* smash = can.ObjectMesh->sceneObject().GetComponent<SmashObstacle>();
  ASSERT_NE(smash, nullptr);
  EXPECT_TRUE(smash->beenHit);
  EXPECT_FALSE(can.canMove);
  EXPECT_FALSE(player->m_PlayerShadow->activeSelf());
  // The ridden part of the cell counts.
  EXPECT_EQ(TempData::DistanceThisRun, static_cast<int>(TempData::PlayerTimer * 25.0f));
  // Guards the line above, which would also hold if both sides were zero.
  EXPECT_GT(TempData::DistanceThisRun, 0);

  // The crash plays for 1.6 seconds before a revive is offered.
  const float timer = TempData::PlayerTimer;
  // The two waits add up to 1.65 seconds: no prompt at 1.5, exactly one just after 1.6.
  Seconds(1.5f);
  EXPECT_EQ(menus.prompts, 0);
  Seconds(0.15f);
  EXPECT_EQ(menus.prompts, 1);
  EXPECT_TRUE(player->m_IsInResurrectionMenu);
  // The revive offer leaves the game state at Playing; m_IsInResurrectionMenu is what marks it.
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  // The rider has not moved along the cell while the crash played.
  EXPECT_FLOAT_EQ(TempData::PlayerTimer, timer);
}

enum class Outcome { Crash, Stumble, Nothing, Bounce, Pipe, Slide };

// One row of the table: the box to meet, the rider's state when meeting it and what must follow.
struct HitCase {
  const char* label;
  const char* tag;
  int layer;
  // Empty means the box gets no parent; otherwise it hangs under an object with this tag, as pipe
  // entrances and slide bars are told by their parent.
  const char* parentTag;
  bool duringLaneChange;
  bool sliding;
  Outcome outcome;
};

class HitTable : public RideEndFixture, public testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, WhatAnObjectAheadDoesDependsOnItsTagAndTheLaneChange) {
  const HitCase& c = GetParam();
  StartRiding(0.3f);
  ASSERT_FALSE(HasFatalFailure());
  // Just ahead and wide enough that the rider meets it while moving out of the lane.
  engine::BoxCollider& box = AddBox(RiderAt(1, 0.3f) + Vector3(0.0f, 0.5f, 0.6f), Vector3(1.4f, 1.0f, 0.3f),
                                    c.layer, c.tag, c.parentTag);
  // Only the target lane changes, not the current lean, so the rider counts as moving from lane 0
  // to 1.5. The box reaches 0.7 to the side and is still in the way.
  if (c.duringLaneChange) player->playerMovement->m_TargetTilt = 1.5f;

  // A full slide. It drains at about 1.63 a second, so some 1.17 is left after twelve frames and
  // the rider is sliding throughout.
  if (c.sliding) player->playerMovement->m_PlayerSlide = 1.5f;

  constexpr int kFrames = 12;
  switch (c.outcome) {
    case Outcome::Crash:
      ASSERT_TRUE(FramesUntil([&] { return Down(); }, kFrames));
      EXPECT_EQ(player->rideEnd().reason, RunEndReason::Crash);
      break;
    case Outcome::Stumble:
      ASSERT_TRUE(FramesUntil([&] { return player->m_Stumble > 0.0f; }, kFrames));
      EXPECT_FALSE(Down());
      break;
    case Outcome::Nothing:
      // All the frames must run here, since an early stop could not show that nothing happens.
      Frames(kFrames);
      EXPECT_FALSE(Down());
      EXPECT_FLOAT_EQ(player->m_Stumble, 0.0f);
      EXPECT_TRUE(player->canSpring);
      EXPECT_FALSE(player->inPipe);
      break;
    case Outcome::Bounce:
      // The spring rests for half a second after a bounce, longer than the twelve frames, so the
      // cleared flag cannot be missed.
      ASSERT_TRUE(FramesUntil([&] { return !player->canSpring; }, kFrames));
      EXPECT_FALSE(Down());
      // 1.5 times the jump, less at most a frame of gravity.
      EXPECT_NEAR(Velocity(), 1.5f * GameConstants::PlayerJumpForce, 0.2f);
      break;
    case Outcome::Pipe:
      ASSERT_TRUE(FramesUntil([&] { return player->inPipe; }, kFrames));
      EXPECT_FALSE(Down());
      EXPECT_EQ(player->pipeCollider, &box);
      break;
    case Outcome::Slide:
      // A slide starts at 1.5 and loses under 0.03 a frame, so a value above 1 means it has just
      // begun.
      ASSERT_TRUE(FramesUntil([&] { return player->playerMovement->m_PlayerSlide > 1.0f; }, kFrames));
      EXPECT_FALSE(Down());
      break;
  }
}

// Rows that differ only in the lane change show a full hit against a glancing one. The label
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Hits, HitTable,
    testing::Values(
        HitCase{"WallFull", "Wall", 0, "", false, false, Outcome::Crash},
        HitCase{"WallGlancing", "Wall", 0, "", true, false, Outcome::Stumble},
        HitCase{"GrindFull", "Grind", GamePlayer::GRIND_LAYER, "", false, false, Outcome::Crash},
        HitCase{"GrindGlancing", "Grind", GamePlayer::GRIND_LAYER, "", true, false, Outcome::Nothing},
        HitCase{"HarmlessFull", "HarmlessObstacle", 0, "", false, false, Outcome::Nothing},
        HitCase{"HarmlessGlancing", "HarmlessObstacle", 0, "", true, false, Outcome::Nothing},
        HitCase{"Spring", "Spring", GamePlayer::SPRING_LAYER, "", false, false, Outcome::Bounce},
        HitCase{"PipeEntrance", "Entrance", 0, "Pipe", false, false, Outcome::Pipe},
        HitCase{"SlideStartBar", "Bar", 0, "SlideStart", false, false, Outcome::Slide},
        // Ramps are ground: the forward ray looks through them.
        HitCase{"Ramp", "Ramp", GamePlayer::RAMP_LAYER, "", false, false, Outcome::Nothing},
        // A low beam stops a rider but not one sliding under it.
        HitCase{"BeamRiding", "Beam", GamePlayer::SLIDABLE_LAYER, "", false, false, Outcome::Crash},
        HitCase{"BeamSliding", "Beam", GamePlayer::SLIDABLE_LAYER, "", false, true, Outcome::Nothing}),
    [](const testing::TestParamInfo<HitCase>& p) { return std::string(p.param.label); });

TEST_F(PlayerCollisionTest, AFastRiderCannotSlipThroughAThinWallBetweenTwoSamples) {
  StartRiding(0.3f);
  ASSERT_FALSE(HasFatalFailure());
  // Long frames: 1.2 units a frame, sampled every 0.2; the wall is 0.02 deep.
  const Vector3 start = RiderAt(1, 0.3f);
  // The wall spans 3.04 to 3.06 ahead, between the samples at 3.0 and 3.2. Two frames reach 2.4
  // and the third 3.6, so neither a frame's end nor a sample falls inside it.
  AddBox(start + Vector3(0.0f, 0.5f, 3.05f), Vector3(1.4f, 1.0f, 0.02f), 0, "Wall");
  Frames(2, 0.1f);
  EXPECT_FALSE(Down());
  // The third frame carries the rider across the wall.
  Frames(1, 0.1f);
  EXPECT_TRUE(Down());
  EXPECT_EQ(player->rideEnd().obstacle, "Wall");
}

TEST_F(PlayerCollisionTest, AnInvincibleRiderPassesObstaclesButDucksUnderABarFarAhead) {
  engine::CapturingLogSink log;
  StartRiding(0.3f);
  ASSERT_FALSE(HasFatalFailure());
  // Long enough to cover the whole test, so the later slide is also an invincible rider's.
  TempData::InvincibilityTimeRemaining = 10.0f;
  PutObstacle(1, "Barricade", TrkObstacleType::BARRICADE, CellDepth(0.3f) + 2.0f);
  Seconds(0.5f);
  EXPECT_FALSE(Down());
  EXPECT_FLOAT_EQ(player->m_Stumble, 0.0f);
  EXPECT_GT(player->PlayerTransform->position().z, RiderAt(1, 0.3f).z + 3.0f);
  // No slide yet, so the one checked below can only come from the bar.
  EXPECT_FLOAT_EQ(player->playerMovement->m_PlayerSlide, 0.0f);

  // Seen 30 units off, a bar starts a slide at once.
  AddBox(player->PlayerTransform->position() + Vector3(0.0f, 0.1f, 30.0f), Vector3(1.3f, 0.2f, 0.1f), 0,
         "Bar", "SlideStart");
  Frames(1);
  EXPECT_GT(player->playerMovement->m_PlayerSlide, 1.0f);
  EXPECT_TRUE(log.Contains("slide start"));
}

TEST_F(PlayerCollisionTest, RidingIntoWaterDrownsWithoutTheRocket) {
  StartRiding(0.3f);
  ASSERT_FALSE(HasFatalFailure());
  TempData::ShouldDeathRocket = true;
  engine::SceneObject& splash = scene.CreateObject("Splash");
  // Hidden first, so that finding it active later shows the drowning switched it on.
  splash.SetActive(false);
  player->SplashParticles = {&splash};
  // A pond surface just above the tile's ground, from 1 unit ahead.
  const Vector3 start = RiderAt(1, 0.3f);
  AddBox(start + Vector3(0.0f, 0.0f, 3.0f), Vector3(1.4f, 0.02f, 4.0f), GamePlayer::WALKABLE_LAYER, "Water");

  ASSERT_TRUE(FramesUntil([&] { return Down(); }, 30));
  EXPECT_EQ(player->rideEnd().reason, RunEndReason::Drown);
  EXPECT_EQ(player->deathAnim, GamePlayer::AnimationType::SWIM);
  // Drowning leaves the rocket unspent, where a crash would use it up.
  EXPECT_TRUE(TempData::ShouldDeathRocket);
  EXPECT_TRUE(splash.activeSelf());
  // The water box is 0.02 high and centred on the ground, so its surface, where the splash
  // belongs, is at 0.01.
  EXPECT_NEAR(splash.transform().position().y, 0.01f, 1e-4f);
  EXPECT_GT(splash.transform().position().z, start.z + 0.9f);
  EXPECT_FALSE(player->m_PlayerShadow->activeSelf());
  Seconds(1.65f);
  EXPECT_EQ(menus.prompts, 1);
}

TEST_F(PlayerCollisionTest, TheDeathRocketTurnsACrashIntoARideThatEndsLater) {
  StartRiding(0.3f);
  ASSERT_FALSE(HasFatalFailure());
  TempData::ShouldDeathRocket = true;
  PutObstacle(1, "TrashCan", TrkObstacleType::TRASH_CAN, CellDepth(0.3f) + 2.0f);
  // The bench is never reached; it is there to show that the launch clears the whole cell and not
  // just the obstacle that was hit.
  PutObstacle(1, "Bench", TrkObstacleType::BENCH, CellDepth(0.3f) + 10.0f);
  // Kept as a pointer because indices into m_cells shift when cells behind the rider leave the
  // chain.
  stCell* cell = gm->m_cells[1].get();
  ASSERT_TRUE(FramesUntil([&] { return player->currentPlayerState() == PlayerState::DeathRocket; }, 30));

  EXPECT_FALSE(TempData::ShouldDeathRocket);
  EXPECT_EQ(player->rideEnd().reason, RunEndReason::Rocket);
  EXPECT_EQ(player->rideEnd().obstacle, "TrashCan");
  EXPECT_EQ(TempData::DistanceThisRun, static_cast<int>(TempData::PlayerTimer * 25.0f));
  EXPECT_TRUE(cell->m_ObstacleList.empty());
  EXPECT_FLOAT_EQ(player->rocketSpeed, 4.0f);

  // 1.25 s to lift off, 11 s of riding, 1.6 s slowing down, 2 s sinking.
  const float launchHeight = Height();
  float highest = launchHeight;
  int frames = 0;
  while (!Down() && frames < 20 * 60) {
    Frames(1);
    ++frames;
    highest = std::max(highest, Height());
  }
  EXPECT_NEAR(static_cast<float>(frames) * kDt, 15.85f, 5.0f * kDt);
  // Rising at 10 against gravity, then hovering: about 6.8 up.
  EXPECT_NEAR(highest - launchHeight, 10.0f * 10.0f / (2.0f * 7.38f), 0.3f);
  EXPECT_FLOAT_EQ(player->rocketSpeed, 0.1f);
  EXPECT_GT(TempData::DistanceThisRun, 100);
  // The last ride's record carries the run's full distance, including what was covered on the
  // rocket.
  EXPECT_EQ(player->rides().back().distance, TempData::DistanceThisRun);

  Seconds(1.5f);
  EXPECT_EQ(menus.prompts, 0);
  Seconds(0.15f);
  EXPECT_EQ(menus.prompts, 1);
}

// The first KillPlayer spends the rocket and launches; the second arrives while it flies. That one
// must clear the cell and end the slide, but credit no distance and record no ride.
TEST_F(PlayerCollisionTest, OnTheRocketAHitClearsTheWayInsteadOfEndingTheRide) {
  StartRiding(0.5f);
  ASSERT_FALSE(HasFatalFailure());
  TempData::ShouldDeathRocket = true;
  player->KillPlayer(false, nullptr, false);
  ASSERT_EQ(player->currentPlayerState(), PlayerState::DeathRocket);
  const int distance = TempData::DistanceThisRun;
  const std::size_t rides = player->rides().size();
  // The rebuild kept the rider's cell; something new stands on it.
  std::size_t current = 0;
  while (gm->m_cells.at(current).get() != TempData::PlayerCurrentCell) ++current;
  PutObstacle(current, "Bench", TrkObstacleType::BENCH, CellDepth(0.5f) + 10.0f);
  const stCell* cell = TempData::PlayerCurrentCell;
  // Exactly the new bench, so the empty list checked after the hit proves something.
  ASSERT_EQ(cell->m_ObstacleList.size(), 1u);
  player->playerMovement->m_PlayerSlide = 1.0f;

  player->KillPlayer(false, nullptr, false);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::DeathRocket);
  EXPECT_TRUE(cell->m_ObstacleList.empty());
  EXPECT_FLOAT_EQ(player->playerMovement->m_PlayerSlide, 0.0f);
  EXPECT_EQ(TempData::DistanceThisRun, distance);
  EXPECT_EQ(player->rides().size(), rides);
}

TEST_F(PlayerCollisionTest, ARideEndsOnceHoweverManyHitsFollow) {
  StartRiding(0.5f);
  ASSERT_FALSE(HasFatalFailure());
  const std::size_t ridesBefore = player->rides().size();
  player->KillPlayer(false, nullptr, false);
  player->KillPlayer(false, nullptr, false);
  player->KillPlayer(false, nullptr, true);  // landing in water meanwhile
  // Half a cell is 12.5, cut to 12. Crediting each call would give 24 or 36.
  EXPECT_EQ(TempData::DistanceThisRun, 12);
  EXPECT_EQ(player->rides().size(), ridesBefore + 1);
  // The later water landing does not overwrite the first reason.
  EXPECT_EQ(player->rideEnd().reason, RunEndReason::Crash);
  Seconds(3.0f);
  EXPECT_EQ(menus.prompts, 1);
}

TEST_F(PlayerCollisionTest, TheCrashWaitsWhilePausedAndIsDroppedWhenTheRunIsLeft) {
  StartRiding(0.5f);
  ASSERT_FALSE(HasFatalFailure());
  player->KillPlayer(false, nullptr, false);
  // One second before the pause and 0.5 after make 1.5, still short of 1.6. The five seconds
  // between must not count.
  Seconds(1.0f);
  TempData::GameState = GameState::Pause;
  TempData::IsPaused = true;
  Seconds(5.0f);
  EXPECT_EQ(menus.prompts, 0);
  TempData::GameState = GameState::Playing;
  TempData::IsPaused = false;
  Seconds(0.5f);
  EXPECT_EQ(menus.prompts, 0);
  Seconds(0.15f);
  EXPECT_EQ(menus.prompts, 1);
  player->SendToDeathMenu();

  // A second run, left for the main menu while its crash plays.
  gm->RunAgain();
  // Set again after RunAgain so that this run reports to the same counters, which still hold the
  // first run's values.
  player->SetMenuHooks(&menus);
  // With false, only the cells that exist now are cleared; cells made later keep their obstacles.
  ClearTrack(false);
  PlaceRider(1, 0.5f);
  player->KillPlayer(false, nullptr, false);
  Seconds(0.5f);
  // A short visit to the main menu is enough to drop the crash: back in Playing, three more
  // seconds bring no second prompt.
  TempData::GameState = GameState::MainMenu;
  Seconds(0.1f);
  TempData::GameState = GameState::Playing;
  Seconds(3.0f);
  EXPECT_EQ(menus.prompts, 1);
  EXPECT_EQ(menus.gameOvers, 1);
}

TEST_F(PlayerCollisionTest, DecliningClosesTheRunOnceAndSavesItsCoins) {
  StartRiding(0.5f);
  ASSERT_FALSE(HasFatalFailure());
  TempData::CoinsCollectedOnRun = 30;
  // Read before the crash, so the check below measures only what this run adds.
  const int balance = SaveData::Coins();
  player->KillPlayer(false, nullptr, false);
  Seconds(1.65f);
  ASSERT_EQ(menus.prompts, 1);

  player->SendToDeathMenu();
  EXPECT_EQ(TempData::GameState, GameState::Death);
  EXPECT_EQ(menus.gameOvers, 1);
  EXPECT_EQ(player->runEnd().reason, RunEndReason::Crash);
  EXPECT_EQ(SaveData::TotalDistance(), 12);
  // In the store itself, not only in memory.
  EXPECT_EQ(store.GetInt("Coins", 0), balance + 30);
  EXPECT_EQ(player->m_PlayerObject, nullptr);

  // A second close must change nothing: coins would otherwise rise by 60 and the distance to 24.
  player->SendToDeathMenu();
  EXPECT_EQ(menus.gameOvers, 1);
  EXPECT_EQ(store.GetInt("Coins", 0), balance + 30);
  EXPECT_EQ(SaveData::TotalDistance(), 12);
}

TEST_F(PlayerCollisionTest, InTheTutorialACrashGoesStraightToTheGameOver) {
  StartRiding(0.5f);
  ASSERT_FALSE(HasFatalFailure());
  TempData::IsInTutorial = true;
  player->KillPlayer(false, nullptr, false);
  Seconds(1.65f);
  EXPECT_EQ(menus.prompts, 0);
  EXPECT_EQ(menus.gameOvers, 1);
  EXPECT_EQ(TempData::GameState, GameState::Death);
}

TEST_F(PlayerCollisionTest, QuittingCreditsTheCellButNeitherSavesNorShowsTheGameOver) {
  StartRiding(0.5f);
  ASSERT_FALSE(HasFatalFailure());
  TempData::GameState = GameState::Pause;
  player->KillPlayer(true, nullptr, false);
  EXPECT_EQ(TempData::DistanceThisRun, 12);
  EXPECT_EQ(player->runEnd().reason, RunEndReason::Quit);
  // The distance counts for the run but is not added to the saved total.
  EXPECT_EQ(SaveData::TotalDistance(), 0);
  EXPECT_EQ(player->m_PlayerObject, nullptr);

  // Quitting during a crash: the sequence goes with the ride.
  gm->RunAgain();
  player->SetMenuHooks(&menus);
  ClearTrack(false);
  PlaceRider(1, 0.5f);
  player->KillPlayer(false, nullptr, false);
  Seconds(0.5f);
  player->KillPlayer(true, nullptr, false);
  // The crash already credited the cell, so quitting on top of it leaves 12 and not 24.
  EXPECT_EQ(TempData::DistanceThisRun, 12);
  // Well past the 1.6 seconds at which the crash would have offered a revive.
  Seconds(3.0f);
  EXPECT_EQ(menus.prompts, 0);
  EXPECT_EQ(menus.gameOvers, 0);
}

}  // namespace
