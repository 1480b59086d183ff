// The controller riding the shipped game scene: lanes, distance and score.
#include "player/PlayerFixture.hpp"

#include <cmath>

#include "engine/anim/ClipPlayer.hpp"
#include "player/csSmoothFollow.hpp"

namespace {

using Dir = Swipe::SwipeDirection;

class GamePlayerTest : public PlayerFixture {};

// Counts what the controller asks of the menus.
class CountingMenus : public IMenuManagerHooks {
 public:
  void OnHideStartingConsumables() override { ++pauseButton; }
  void OpenResurrectionMenu(GamePlayer& /*player*/) override {}
  void OnResurrectionUsed() override {}
  void OnGameOverMenuShow() override {}
  int pauseButton = 0;
};

TEST_F(GamePlayerTest, ARunStartsInTheFirstCellAtTheStartDepth) {
  // Returns before the glide is over, because the hold during the glide is what the first half of
  // this test looks at.
  StartRun(/*tutorialDone=*/true, /*waitForGlide=*/false);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  EXPECT_EQ(TempData::PlayerCurrentCell, gm->m_cells.front().get());
  EXPECT_FLOAT_EQ(TempData::PlayerTimer, GamePlayer::kStartTimer);
  // The camera's glide to the chase view: the run waits for it.
  EXPECT_TRUE(TempData::InCutscene);
  Frames(10);
  EXPECT_FLOAT_EQ(TempData::PlayerTimer, GamePlayer::kStartTimer);
  EXPECT_FLOAT_EQ(TempData::ScoreThisRun, 0.0f);
  // 0.348 of the first cell lies behind the start depth, which holds the rider.
  EXPECT_FLOAT_EQ(player->PlayerTransform->position().z, GameConstants::StartPosZ);
  EXPECT_EQ(TempData::PlayerPosition, player->PlayerTransform->position());
  ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 120));
  // The flag falls in the frame the glide ends, so one more frame is run before the rider is
  // expected to have moved.
  Frames(1);
  EXPECT_GT(TempData::PlayerTimer, GamePlayer::kStartTimer);
}

TEST_F(GamePlayerTest, LaneChangesGlideToTheNextLaneAndTheOuterEdgeStumbles) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  PlaceRider(1, 0.1f);
  Swipe(Dir::Left);
  EXPECT_FLOAT_EQ(player->playerMovement->m_TargetTilt, -1.5f);
  // The swipe changes only the target at once; the lean follows frame by frame, 0.1 in the first.
  // The full 1.5 needs 15 frames, so the 30 below leave room to settle.
  Frames(1);
  // 6 units a second at the base speed.
  EXPECT_NEAR(Lean(), -6.0f * kDt, 1e-4f);
  Frames(30);
  EXPECT_FLOAT_EQ(Lean(), -1.5f);
  EXPECT_FALSE(player->checkSides);
  EXPECT_NEAR(player->PlayerTransform->position().x, gm->m_cells[1]->CellPosition.x - 1.5f, 1e-4f);

  // Beyond the left lane: a stumble, and the target comes back.
  Swipe(Dir::Left);
  EXPECT_FLOAT_EQ(player->m_Stumble, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(player->playerMovement->m_TargetTilt, -1.5f);
  EXPECT_FLOAT_EQ(Lean(), -1.5f);
}

TEST_F(GamePlayerTest, AWallBesideTheRiderSendsALaneChangeBack) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  PlaceRider(1, 0.5f);
  const engine::Vector3 at = RiderAt(1, 0.5f);
  // A wall just right of the centre lane, along the rider's path.
  AddBox(at + engine::Vector3(0.3f, 0.5f, 5.0f), engine::Vector3(0.1f, 1.0f, 20.0f), 0, "Wall");
  Swipe(Dir::Right);
  // At 0.1 a frame the rider has leaned at most 0.3 to the right by now, well short of the lane at
  // 1.5, and the target must already be back at the centre.
  Frames(3);
  EXPECT_FLOAT_EQ(player->playerMovement->m_TargetTilt, 0.0f);
  EXPECT_GT(player->m_Stumble, 0.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(Lean(), 0.0f);
}

TEST_F(GamePlayerTest, DistanceCountsWholeCellsAndScoreFollowsTheSpeed) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  PlaceRider(1, 0.9f);
  // Taken before riding, as the list of cells can move on with the rider and the index might then
  // name another cell.
  stCell* next = gm->m_cells[2].get();
  const float scoreBefore = TempData::ScoreThisRun;
  // 0.1 of a cell at 0.3 cells a second: 20 frames.
  Frames(20);
  // Reaching the cell's end counts its whole length of 25, though only the last tenth was ridden:
  // 0.9 + 20 x 0.005 = 1.
  EXPECT_EQ(TempData::DistanceThisRun, 25);
  EXPECT_EQ(TempData::PlayerCurrentCell, next);
  EXPECT_TRUE(next->Visited);
  // The overshoot past the cell's end is dropped.
  EXPECT_LT(TempData::PlayerTimer, 0.01f);
  // About 10 points: a third of a second at 100 x 0.3. The speed is read after the ride and has
  // risen slightly by then, hence the wider tolerance.
  EXPECT_NEAR(TempData::ScoreThisRun - scoreBefore, 20 * kDt * 100.0f * TempData::PlayerRunSpeed, 0.05f);
}

TEST_F(GamePlayerTest, TheModelIsTheSavedDinosaurAndTheMenuKeepsItUntilTheChoiceChanges) {
  // Saved before the run starts, because the start builds the model from the saved number. The
  // models' names follow the roster, where 3 is Spinosaurus and 7 is TRex.
  SaveData::SetCurrentCharacter(3);
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(player->m_PlayerObject, nullptr);
  EXPECT_EQ(player->m_PlayerObject->name(), "Spinosaurus");
  EXPECT_EQ(TempData::CharacterUsedOnRun, 3);
  ASSERT_NE(player->m_PlayerObject->GetComponent<engine::ClipPlayer>(), nullptr);
  EXPECT_TRUE(player->m_PlayerObject->GetComponent<engine::ClipPlayer>()->HasClip("run"));

  // The menu asks for its own model (turned towards the viewer), then keeps
  // it while the choice stands.
  player->CreateCharacterModel(true);
  engine::SceneObject* menuModel = player->m_PlayerObject;
  EXPECT_TRUE(player->createdMenuPlayer);
  EXPECT_NEAR(player->PlayerTransform->localEulerAngles().y, GamePlayer::kMenuYaw, 1e-3f);
  // The same choice gives back the same object, compared by address. Only the new number saved
  // below makes the call build another model.
  player->CreateCharacterModel(true);
  EXPECT_EQ(player->m_PlayerObject, menuModel);
  SaveData::SetCurrentCharacter(7);
  player->CreateCharacterModel(true);
  EXPECT_EQ(player->m_PlayerObject->name(), "TRex");
}

TEST_F(GamePlayerTest, TheBaseSpeedRisesOverTwoHundredSecondsOfRidingOnly) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  struct Case {
    float ridden;
    float speed;
  };
  for (const Case c : {Case{0.0f, 0.3f}, Case{100.0f, 0.45f}, Case{200.0f, 0.6f}, Case{500.0f, 0.6f}}) {
    SCOPED_TRACE(c.ridden);
    // Sets the ridden time directly instead of riding for minutes; the next frame works out the
    // speed from it. It rises by 0.3 over 200 seconds, so 100 seconds give 0.45, and beyond 200 it
    // stays at 0.6.
    player->timeRunning = c.ridden;
    Frames(1);
    EXPECT_NEAR(TempData::PlayerRunSpeed, c.speed, 1e-3f);
  }
  // Paused, nothing of the speed moves.
  player->timeRunning = 50.0f;
  TempData::GameState = GameState::Pause;
  // Called directly, so it is the controller's own update that has to leave the time alone while
  // paused.
  player->OnUpdate();
  EXPECT_FLOAT_EQ(player->timeRunning, 50.0f);
  TempData::GameState = GameState::Playing;
  // A boost doubles the speed, reached smoothly.
  TempData::BoostTimeRemaining = 10.0f;
  Frames(1);
  // Bounded on both sides: the boost must have begun to act after one frame, but must not have
  // jumped to its double speed.
  EXPECT_GT(player->boostMult(), 1.0f);
  EXPECT_LT(player->boostMult(), 1.1f);
}

TEST_F(GamePlayerTest, ARelaxedRunsBaseSpeedStopsAtFourFifthsOfTheTopSpeed) {
  // Saved too: a run's start reads the options from the store.
  SaveData::SetRelaxedSpeed(true);
  TempData::OptionRelaxedSpeed = true;
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  ASSERT_TRUE(TempData::RelaxedRun);
  struct Case {
    float ridden;
    float speed;
  };
  // The same slope as a normal run up to the cap, 0.8 x 0.6.
  for (const Case c : {Case{0.0f, 0.3f}, Case{100.0f, 0.45f}, Case{120.0f, 0.48f}, Case{500.0f, 0.48f}}) {
    SCOPED_TRACE(c.ridden);
    player->timeRunning = c.ridden;
    Frames(1);
    EXPECT_NEAR(TempData::PlayerRunSpeed, c.speed, 1e-3f);
  }
  // A boost still rides above the cap; the cap is on the curve, not the ride.
  TempData::BoostTimeRemaining = 100.0f;
  // Five seconds for the boost to build up. The ridden time is still past 500 from the last case,
  // so the curve alone gives 0.48 and anything above 0.6 comes from the boost.
  Frames(300);
  EXPECT_GT(TempData::PlayerRunSpeed, 0.6f);
  TempData::BoostTimeRemaining = 0.0f;

  // Switched off mid-run, the run keeps its kind; the next run takes the new one.
  TempData::OptionRelaxedSpeed = false;
  Frames(60);
  player->timeRunning = 500.0f;
  Frames(1);
  EXPECT_TRUE(TempData::RelaxedRun);
  // Divided by the boost factor to compare the curve alone, whatever is left of the boost after
  // the second of easing off.
  EXPECT_NEAR(TempData::PlayerRunSpeed / player->boostMult(), 0.48f, 1e-3f);
  player->SendToDeathMenu();
  gm->RunAgain();
  ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 120));
  // The kind of run is fixed at its start, so the option switched off earlier takes effect only
  // with this new run.
  EXPECT_FALSE(TempData::RelaxedRun);
  player->timeRunning = 500.0f;
  Frames(1);
  EXPECT_NEAR(TempData::PlayerRunSpeed, 0.6f, 1e-3f);
}

TEST_F(GamePlayerTest, EachKindOfRunKeepsItsOwnBestScore) {
  struct Case {
    const char* label;
    bool relaxed;
    float score;
    float normalBest, relaxedBest;  // saved after the run
    bool newBest;
    int shownBest;  // the popup's best, of the run's own kind
  };
  // Saved before each run: a normal best of 5000 and a relaxed best of 3000.
  const Case cases[] = {
      {"relaxed, above both", true, 6000.5f, 5000.0f, 6000.0f, true, 6000},
      {"relaxed, between", true, 4000.0f, 5000.0f, 4000.0f, true, 4000},
      {"relaxed, below both", true, 2000.0f, 5000.0f, 3000.0f, false, 3000},
      {"normal, above both", false, 6000.5f, 6000.0f, 3000.0f, true, 6000},
      {"normal, between", false, 4000.0f, 5000.0f, 3000.0f, false, 5000},
  };
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both bests are saved again for every case, otherwise a new best from one row would change
    // what the next one has to beat.
    SaveData::SetBestScore(5000.0f);
    SaveData::SetBestScoreRelaxed(3000.0f);
    TempData::OptionRelaxedSpeed = c.relaxed;
    // Fixes the run's kind from the option and loads the best of that kind, so the option and the
    // saved bests have to be set before it, and the score after it.
    TempData::ResetData();  // a run starts
    ASSERT_EQ(TempData::RelaxedRun, c.relaxed);
    EXPECT_EQ(TempData::BestScore, c.relaxed ? 3000 : 5000);
    TempData::ScoreThisRun = c.score;
    player->SavePlayerData();
    // Both bests are checked for each run, since the one of the other kind must stay untouched.
    // The fraction is dropped on saving: 6000.5 becomes 6000.
    EXPECT_FLOAT_EQ(SaveData::BestScore(), c.normalBest);
    EXPECT_FLOAT_EQ(SaveData::BestScoreRelaxed(), c.relaxedBest);
    EXPECT_EQ(TempData::HitHighscore, c.newBest);
    EXPECT_EQ(TempData::BestScore, c.shownBest);
  }
}

TEST_F(GamePlayerTest, AStumbleSlowsTheRideForHalfASecondButNotTheScore) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  PlaceRider(1, 0.1f);
  Frames(1);
  const float timer = TempData::PlayerTimer;
  const float score = TempData::ScoreThisRun;
  player->Stumble(true, true);
  Frames(1);
  // Read after the frame, so it is the speed that frame rode with. The way covered is divided by
  // the jump modifier during a stumble, the score is not.
  const float speed = TempData::PlayerRunSpeed;
  EXPECT_NEAR(TempData::PlayerTimer - timer, kDt * speed / GameConstants::JumpSpeedMod, 1e-6f);
  EXPECT_NEAR(TempData::ScoreThisRun - score, kDt * 100.0f * speed, 1e-3f);
  EXPECT_NEAR(player->m_Stumble, 1.0f - 2.0f * kDt, 1e-5f);
  // The stumble falls from 1 by 2 a second, so it is over after about 30 frames; 40 is the limit
  // before the wait counts as failed.
  ASSERT_TRUE(FramesUntil([&] { return player->m_Stumble <= 0.0f; }, 40));
  const float after = TempData::PlayerTimer;
  Frames(1);
  EXPECT_NEAR(TempData::PlayerTimer - after, kDt * TempData::PlayerRunSpeed, 1e-6f);
}

TEST_F(GamePlayerTest, AStumbleShakesTheCameraUnlessMotionIsReduced) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  const engine::Transform& camera = scene.FindObjectOfType<csSmoothFollow>()->transform();
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    TempData::OptionReducedMotion = reduced;
    PlaceRider(1, 0.1f);
    Frames(240);  // the camera settles, also from the last case's shake
    // The yaw to measure against, taken anew for each case once the camera is at rest.
    const float steady = camera.eulerAngles().y;
    player->Stumble(true, true);
    float shake = 0.0f;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      // Keeps the largest swing seen, as a shake may pass through zero on any one frame. The
      // remainder folds the difference around the full turn: from 0.1 to 359.9 it is -0.2, not
      // 359.8.
      shake = std::max(shake, std::abs(std::remainder(camera.eulerAngles().y - steady, 360.0f)));
    }
    if (reduced) {
      EXPECT_LT(shake, 1e-3f);
    } else {
      EXPECT_GT(shake, 0.05f);
    }
  }
}

TEST_F(GamePlayerTest, SwipesCountOnlyWhileRidingFreely) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  struct Case {
    const char* when;
    void (*set)(GamePlayer&);
    bool lanes, jump;
  };
  // Lane changes and jumps are listed apart because some states stop only one of them: an
  // invincible or turned rider may still jump, and one high in a super boost may still change
  // lanes.
  const Case cases[] = {
      {"riding", [](GamePlayer&) {}, true, true},
      {"paused", [](GamePlayer&) { TempData::IsPaused = true; }, false, false},
      {"in the menus", [](GamePlayer&) { TempData::GameState = GameState::MainMenu; }, false, false},
      {"rocket", [](GamePlayer& p) { p.SetCurrentPlayerState(PlayerState::DeathRocket); }, false, false},
      {"invincible", [](GamePlayer&) { TempData::IsInvincible = true; }, false, true},
      {"turned", [](GamePlayer& p) { p.m_HasTurned = true; }, false, true},
      {"in a pipe", [](GamePlayer& p) { p.inPipe = true; }, false, false},
      {"on a slide", [](GamePlayer& p) { p.onSlide = true; }, false, false},
      {"high in a super boost", [](GamePlayer&) { TempData::SuperBoostTime = 5.0f; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    PlaceRider(1, 0.2f);
    Frames(1);
    // Set after the last frame and followed directly by the swipes, so no update can alter the
    // state in between.
    c.set(*player);
    Swipe(Swipe::SwipeDirection::Left);
    EXPECT_EQ(player->playerMovement->m_TargetTilt, c.lanes ? -1.5f : 0.0f);
    Swipe(Swipe::SwipeDirection::Up);
    EXPECT_EQ(Velocity() > 0.0f, c.jump);
    // Undoes every state a row may have set, whichever row it was; what is left over would block
    // the swipes of the next one.
    TempData::IsPaused = false;
    TempData::GameState = GameState::Playing;
    TempData::IsInvincible = false;
    TempData::SuperBoostTime = 0.0f;
    player->SetCurrentPlayerState(PlayerState::Running);
    player->m_HasTurned = player->inPipe = player->onSlide = false;
  }
}

TEST_F(GamePlayerTest, TheEndOfARunAddsItToTheSavedTotalsAndBests) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  // Set after the run's start, so that the sums below begin from known values: 100 + 70 coins and
  // 1000 + 250 units.
  SaveData::SetCoins(100);
  SaveData::SetTotalDistance(1000);
  SaveData::SetFurthestDistance(300);
  SaveData::SetMostCoins(50);
  SaveData::SetBestScore(5000.0f);
  TempData::DistanceThisRun = 250;
  TempData::CoinsCollectedOnRun = 70;
  TempData::ScoreThisRun = 4000.0f;
  player->SavePlayerData();
  EXPECT_EQ(SaveData::Coins(), 170);
  EXPECT_EQ(SaveData::TotalDistance(), 1250);
  EXPECT_EQ(SaveData::TotalCoins(), 70);
  // Totals add up, records only rise: 250 does not replace 300, while 70 coins replace 50.
  EXPECT_EQ(SaveData::FurthestDistance(), 300);
  EXPECT_EQ(SaveData::MostCoins(), 70);
  EXPECT_FLOAT_EQ(SaveData::BestScore(), 5000.0f);
  EXPECT_FALSE(TempData::HitHighscore);

  TempData::ScoreThisRun = 6543.7f;
  player->SavePlayerData();
  // The score is cut to a whole number, not rounded: 6543.7 is saved as 6543.
  EXPECT_FLOAT_EQ(SaveData::BestScore(), 6543.0f);
  EXPECT_TRUE(TempData::HitHighscore);
  EXPECT_EQ(TempData::BestScore, 6543);
  EXPECT_EQ(SaveData::FurthestDistance(), 300);
}

TEST_F(GamePlayerTest, ThePauseButtonShowsOnceTheRunHasCoveredThirtyUnits) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  CountingMenus menus;
  player->SetMenuHooks(&menus);
  TempData::DistanceThisRun = 25;
  Frames(3);
  EXPECT_EQ(menus.pauseButton, 0);
  TempData::DistanceThisRun = 30;
  Frames(3);
  // The hook is called on every frame from 30 units on, not just once, so whatever handles it has
  // to bear being told again.
  EXPECT_EQ(menus.pauseButton, 3);
  // The counter is a local of this test and the player outlives it, so the pointer has to be taken
  // back before the test returns.
  player->SetMenuHooks(nullptr);
}

TEST_F(GamePlayerTest, ADeadRiderSinksToTheGroundUpright) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  PlaceRider(1, 0.5f);
  Lift(2.0f);
  // A turn to start from, so that the yaw of 0 below shows the rider was righted and did not
  // merely start that way.
  player->PlayerTransform->SetEulerAngles(engine::Vector3(0.0f, 30.0f, 0.0f));
  player->SetCurrentPlayerState(PlayerState::Dead);
  const float timer = TempData::PlayerTimer;
  Frames(30);
  // 3 units a second, where it stands.
  EXPECT_NEAR(Height(), 2.0f - 1.5f, 0.01f);
  // Sinking happens on the spot: the place along the track must not change for a dead rider.
  EXPECT_FLOAT_EQ(TempData::PlayerTimer, timer);
  EXPECT_NEAR(player->PlayerTransform->eulerAngles().y, 0.0f, 1e-3f);
  // Only 0.5 is left to fall, but 30 more frames would carry the rider 1.5 down; the height has to
  // stop at the ground instead of going to -1.
  Frames(30);
  EXPECT_FLOAT_EQ(Height(), 0.0f);
}

}  // namespace
