// A coin sprint on the live track: what it asks of the game manager.
#include "fixtures/GameSceneFixture.hpp"
#include "player/PlayerPowerups.hpp"
#include "world/CoinCircleGenerator.hpp"
#include "world/SpecialObjectWall.hpp"

#include <vector>

namespace {

class CoinSprintTrackTest : public GameSceneFixture {};

TEST_F(CoinSprintTrackTest, TheFirstSprintShowsTheWallShowersTheTrackAndRebuildsItForTheEndOfTheTutorial) {
  ASSERT_TRUE(StartUp());
  ASSERT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
  ASSERT_NE(gm->SpecialObject, nullptr);
  TempData::GameState = GameState::Playing;
  PlaceRider(1, 0.3f);
  PlayerPowerups powerups(PlayerPowerups::Links{nullptr, coins, gm});

  TempData::GoodBadCount = TempData::CoinSprintValue;
  Frames();
  powerups.UpdatePowerups(kDt);
  ASSERT_TRUE(TempData::CoinSprintEnabled);
  EXPECT_TRUE(gm->SpecialObject->sceneObject().activeSelf());
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Default);

  stCell* riderCell = &Cell(1);
  stCell* ringCell = riderCell->GetNextCell()->GetNextCell();
  const std::vector<int> keptIds{riderCell->id, riderCell->GetNextCell()->id, ringCell->id};
  const int replacedId = ringCell->GetNextCell()->id;
  for (int frame = 0; frame < 20 * 60 && TempData::CoinSprintEnabled; ++frame) {
    Frames();
    // The rider stands still; only the clock runs.
    TempData::PlayerCurrentCell = riderCell;
    powerups.UpdatePowerups(kDt);
    powerups.CreateCoinRings();
  }
  ASSERT_FALSE(TempData::CoinSprintEnabled);
  // 11 s of rings, one every 0.9 s and a frame, on the cell two ahead.
  EXPECT_GE(ringCell->m_CoinCircles.size(), 11u);
  EXPECT_LE(ringCell->m_CoinCircles.size(), 12u);

  // The track beyond the rider's cell and the two after it is made anew, for
  // a player who has now done the tutorial.
  EXPECT_TRUE(SaveData::CompletedTutorial());
  EXPECT_TRUE(TempData::ShowEndTutorial);
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Default);
  ASSERT_EQ(&Cell(0), riderCell);
  EXPECT_EQ((std::vector<int>{Cell(0).id, Cell(1).id, Cell(2).id}), keptIds);
  EXPECT_NE(Cell(3).id, replacedId);
  EXPECT_EQ(Cell(3).CellSubTheme, enCellSubTheme::Default);
}

}  // namespace
