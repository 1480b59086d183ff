// The day's ride draws its track from the date alone: the same cells for the
// same day whatever the session, the menus or the runs before did, and other
// cells on other days.
#include "core/DailyRide.hpp"
#include "core/GameEnums.hpp"
#include "core/RunSeed.hpp"
#include "player/PlayerFixture.hpp"
#include "track/KitTile.hpp"

#include <string>
#include <vector>

namespace {

constexpr std::size_t kCells = 50;

class DailyRideTrackTest : public PlayerFixture {
 protected:
  void TearDown() override {
    DailyRide::Reset();
    PlayerFixture::TearDown();
  }

  // The first cells the rider rides through on `day`'s ride, each as its
  // tile, type and sub-theme; the obstacles are cleared so that it gets that far.
  std::vector<std::string> RideCells(const engine::CivilDate& day) {
    NMenuManager& menus = *NMenuManager::Instance();
    DailyRide::Arm(day);
    menus.PlayGame();
    EXPECT_EQ(RunSeed::Current(), DailyRide::SeedFor(day));
    ClearTrack();
    std::vector<std::string> cells;
    const stCell* last = nullptr;
    for (int frame = 0; frame < 40000 && cells.size() < kCells; ++frame) {
      Frames();
      const stCell* cell = TempData::PlayerCurrentCell;
      if (!cell || cell == last) continue;
      last = cell;
      cells.push_back((cell->TileDefinition ? cell->TileDefinition->Name : std::string("-")) + " / " +
                      ToString(cell->CellType) + " / " + ToString(cell->CellSubTheme));
    }
    EXPECT_EQ(cells.size(), kCells);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    // Back to the main menu, as the pause menu's quit does.
    player->KillPlayer(/*forceDeath=*/true, /*hitObject=*/nullptr, /*instantKill=*/false);
    menus.EndGame();
    menus.ClearToMainMenu();
    Frames(30);
    return cells;
  }
};

TEST_F(DailyRideTrackTest, TheSameDayRidesTheSameCellsAndAnotherDayOthers) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  Frames(20);
  const engine::CivilDate day{2027, 1, 2};
  const std::vector<std::string> first = RideCells(day);
  // A normal run between, and a longer stay in the menu.
  NMenuManager::Instance()->PlayGame();
  Frames(300);
  player->KillPlayer(true, nullptr, false);
  NMenuManager::Instance()->EndGame();
  NMenuManager::Instance()->ClearToMainMenu();
  Frames(200);
  EXPECT_EQ(RideCells(day), first);

  for (const engine::CivilDate other : {engine::CivilDate{2027, 1, 3}, engine::CivilDate{2026, 1, 2}}) {
    EXPECT_NE(RideCells(other), first) << other.ToString();
  }
}

}  // namespace
