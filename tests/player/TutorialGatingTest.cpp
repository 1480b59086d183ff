// The tutorial: which swipes each tile lets through, the slow-down before
// the action point, and the shipped tutorial ridden step by step.
#include "player/PlayerFixture.hpp"

#include <string>

namespace {

using Dir = Swipe::SwipeDirection;
using Allowed = GamePlayer::SwipePermissions;

class TutorialGatingTest : public PlayerFixture {
 protected:
  const std::string& TileName() const {
    static const std::string none;
    const stCell* cell = TempData::PlayerCurrentCell;
    return cell && cell->TileDefinition ? cell->TileDefinition->Name : none;
  }
};

TEST_F(TutorialGatingTest, EachTileLetsThroughOnlyWhatItTeaches) {
  StartRun(/*tutorialDone=*/false);
  ASSERT_FALSE(HasFatalFailure());
  stCell& cell = *gm->m_cells.at(1);
  TempData::PlayerCurrentCell = &cell;
  struct Case {
    const char* name;
    float timer;
    Allowed allowed;
  };
  const Case cases[] = {
      {"Tutorial Slow Swipe Left", 0.5f, {true, false, false}},
      {"Tutorial Swipe Left 2", 0.1f, {true, false, false}},
      {"Tutorial Slow Swipe Right", 0.5f, {false, true, false}},
      {"Tutorial Slow Jumping", 0.36f, {false, false, true}},
      {"Tutorial Slow Jumping 2", 0.5f, {false, false, true}},
      // The jump is allowed only from where the slow-down begins.
      {"Tutorial Slow Jumping", 0.35f, {false, false, false}},
      {"Tutorial FreeMove fill", 0.5f, {true, true, true}},
      {"Tut FreeMove fill", 0.5f, {true, true, true}},
      {"Tutorial Introduction", 0.5f, {false, false, false}},
      {"Tutorial Coins", 0.5f, {false, false, false}},
      {"City Straight", 0.5f, {false, false, false}},
      {"", 0.5f, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiveTile(cell, c.name);
    TempData::PlayerTimer = c.timer;
    EXPECT_EQ(player->AllowedSwipes(), c.allowed);
  }
  cell.TileDefinition = nullptr;
  EXPECT_EQ(player->AllowedSwipes(), (Allowed{false, false, false}));

  // A coin sprint, or the tutorial done, frees every swipe.
  GiveTile(cell, "Tutorial Introduction");
  TempData::CoinSprintTime = 1.0f;
  EXPECT_EQ(player->AllowedSwipes(), (Allowed{true, true, true}));
  TempData::CoinSprintTime = 0.0f;
  SaveData::SetCompletedTutorial(true);
  EXPECT_EQ(player->AllowedSwipes(), (Allowed{true, true, true}));
}

TEST_F(TutorialGatingTest, TheSlowDownRampsToAHaltAtTheActionPoint) {
  StartRun(/*tutorialDone=*/false);
  ASSERT_FALSE(HasFatalFailure());
  stCell& cell = *gm->m_cells.at(1);
  TempData::PlayerCurrentCell = &cell;
  struct Case {
    const char* name;
    float timer;
    float mult;
  };
  const Case cases[] = {
      {"Tutorial Slow Jumping", 0.36f, (0.42f - 0.36f) * 14.0f}, {"Tutorial Slow Jumping", 0.43f, 0.0f},
      {"Tutorial Slow Sliding", 0.35f, (0.4f - 0.35f) * 10.0f},  {"Tutorial Slow Sliding 2", 0.41f, 0.0f},
      {"Tutorial Slow Swipe Left", 0.3f, (0.4f - 0.3f) * 5.0f},  {"Tutorial Slow Swipe Right", 0.45f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.timer));
    GiveTile(cell, c.name);
    player->tutorialMult = 1.0f;
    TempData::PlayerTimer = c.timer;
    player->UpdateTutorial();
    EXPECT_NEAR(player->tutorialMult, c.mult, 1e-5f);
    EXPECT_FLOAT_EQ(TempData::TutorialSpeed, player->tutorialMult);
  }
  // Below the ramp the factor keeps its value; off the slow tiles it comes back to 1.
  GiveTile(cell, "Tutorial Slow Jumping");
  player->tutorialMult = 0.5f;
  TempData::PlayerTimer = 0.2f;
  player->UpdateTutorial();
  EXPECT_FLOAT_EQ(player->tutorialMult, 0.5f);
  GiveTile(cell, "Tutorial FreeMove fill");
  player->UpdateTutorial();
  EXPECT_FLOAT_EQ(player->tutorialMult, 1.0f);
  // The tutorial speed is the factor times the base speed, however long the run.
  player->timeRunning = 150.0f;
  player->tutorialMult = 0.5f;
  GiveTile(cell, "Tutorial Slow Swipe Left");
  TempData::PlayerTimer = 0.1f;
  Frames(1);
  EXPECT_FLOAT_EQ(TempData::PlayerRunSpeed, 0.5f * GameConstants::MinSpeed);
}

// The shipped tutorial: the rider waits at each step for its swipe, wrong
// swipes do nothing, and each done step clears its tile's name.
TEST_F(TutorialGatingTest, TheShippedTutorialWaitsForEachSwipeInTurn) {
  StartRun(/*tutorialDone=*/false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);

  struct Step {
    const char* tile;
    Dir wrong;
    Dir right;
  };
  const Step steps[] = {
      {"Tutorial Slow Swipe Left", Dir::Right, Dir::Left},
      {"Tutorial Slow Jumping", Dir::Left, Dir::Up},
      {"Tutorial Slow Swipe Right", Dir::Up, Dir::Right},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tile);
    // The speed falls with the distance left to the action point: the rider
    // creeps up to it and stands.
    ASSERT_TRUE(FramesUntil([&] { return TileName() == s.tile && player->tutorialMult < 1e-3f; }, 60 * 20));
    const stCell* waitingOn = TempData::PlayerCurrentCell;
    Frames(30);
    const float timer = TempData::PlayerTimer;
    EXPECT_GT(timer, 0.35f);
    EXPECT_LT(timer, 0.45f);
    Frames(60);
    EXPECT_NEAR(TempData::PlayerTimer, timer, 1e-4f);

    const float target = player->playerMovement->m_TargetTilt;
    const float velocity = Velocity();
    Swipe(s.wrong);
    EXPECT_FLOAT_EQ(player->playerMovement->m_TargetTilt, target);
    EXPECT_FLOAT_EQ(Velocity(), velocity);
    EXPECT_EQ(TileName(), s.tile);

    Swipe(s.right);
    EXPECT_EQ(TileName(), "");
    Frames(5);
    EXPECT_FLOAT_EQ(player->tutorialMult, 1.0f);
    EXPECT_GT(TempData::PlayerTimer, timer);
    // Rides off the tile without crashing on what it taught to avoid.
    ASSERT_TRUE(FramesUntil([&] { return TempData::PlayerCurrentCell != waitingOn; }, 60 * 10));
    EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);
    EXPECT_FALSE(RunOver());
  }
}

}  // namespace
