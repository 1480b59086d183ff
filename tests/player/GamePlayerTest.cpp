// The controller riding the shipped game scene: lanes, distance and score.
#include "player/PlayerFixture.hpp"

#include <cmath>

#include "engine/anim/ClipPlayer.hpp"

namespace {

using Dir = Swipe::SwipeDirection;

class GamePlayerTest : public PlayerFixture {};

TEST_F(GamePlayerTest, ARunStartsInTheFirstCellAtTheStartDepth) {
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
  stCell* next = gm->m_cells[2].get();
  const float scoreBefore = TempData::ScoreThisRun;
  // 0.1 of a cell at 0.3 cells a second: 20 frames.
  Frames(20);
  EXPECT_EQ(TempData::DistanceThisRun, 25);
  EXPECT_EQ(TempData::PlayerCurrentCell, next);
  EXPECT_TRUE(next->Visited);
  // The overshoot past the cell's end is dropped.
  EXPECT_LT(TempData::PlayerTimer, 0.01f);
  EXPECT_NEAR(TempData::ScoreThisRun - scoreBefore, 20 * kDt * 100.0f * TempData::PlayerRunSpeed, 0.05f);
}

TEST_F(GamePlayerTest, TheModelIsTheSavedDinosaurAndTheMenuKeepsItUntilTheChoiceChanges) {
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
  player->CreateCharacterModel(true);
  EXPECT_EQ(player->m_PlayerObject, menuModel);
  SaveData::SetCurrentCharacter(7);
  player->CreateCharacterModel(true);
  EXPECT_EQ(player->m_PlayerObject->name(), "TRex");
}

}  // namespace
