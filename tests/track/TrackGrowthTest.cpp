/*
 * Follows the track as a chain of cells that is built at start-up, extended from a queue of tiles,
 * shortened behind the rider and partly rebuilt after a revive, a coin sprint or a change of area.
 * Tests either call the game manager directly or place the rider and run frames. The rider's cell
 * and timer, the queue and the current sub-theme are static in TempData, so they have to be set
 * before the call that reads them. Cells are counted from the front of the chain, so an index
 * refers to another cell once the first has been released.
 */
#include "fixtures/GameSceneFixture.hpp"
#include "track/BMXEnvironmentHelper.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TrackGrowthTest : public GameSceneFixture {
 protected:
  // The menu track of a player who has done the tutorial.
  void BuildMenuTrack() {
    // Must precede StartUp, which builds a different track while the tutorial is still open.
    CompleteTutorial();
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(StartUp());
  }

  // Also true for an empty queue, so the caller checks the cells already made as well.
  bool AllQueuedAreEmptyStraights() const {
    for (const KitTile* tile : TempData::TileSpawnList) {
      if (tile != &KitTile::StraightEmpty()) return false;
    }
    return true;
  }

  // Rides from cell to cell the way the player does: into the next cell at
  // timer 0, then past its middle, one frame each.
  void RideToNextCell() {
    stCell* next = TempData::PlayerCurrentCell->GetNextCell();
    ASSERT_NE(next, nullptr);
    TempData::PlayerCurrentCell = next;
    TempData::PlayerTimer = 0.1f;
    Frames();
    // Past the middle at 0.5, which is what releases the cell behind the rider.
    TempData::PlayerTimer = 0.6f;
    Frames();
  }
};

TEST_F(TrackGrowthTest, AFreshTrackIsAStartCellAnEmptyStraightAndAFullQueue) {
  BuildMenuTrack();
  ASSERT_GE(CellCount(), 8u);
  EXPECT_EQ(Cell(0).CellType, enCellType::StartTile);
  EXPECT_EQ(Cell(0).TileDefinition, nullptr);
  EXPECT_EQ(Cell(0).CellPosition, engine::Vector3(0.0f));
  EXPECT_EQ(Cell(1).TileDefinition, &KitTile::StraightEmpty());
  // Start-up uses the queue up: each tile in it has become a cell.
  EXPECT_TRUE(TempData::TileSpawnList.empty());
  for (std::size_t i = 0; i < CellCount(); ++i) {
    SCOPED_TRACE(i);
    stCell& cell = Cell(i);
    EXPECT_EQ(cell.CellDirection, enCellDir::North);
    // Cell i stands i spacings from the origin, so the chain has neither gaps nor overlaps.
    EXPECT_FLOAT_EQ(cell.CellPosition.z, static_cast<float>(i) * GameConstants::CellSpacing);
    if (i > 0) {
      // Both directions of the link are checked, as the rider moves on by one and a release has to
      // clear the other.
      EXPECT_EQ(cell.Previous(), &Cell(i - 1));
      EXPECT_EQ(Cell(i - 1).NeighbourN, &cell);
    }
    // Models for the first six only; obstacles for every cell made after the start cell.
    EXPECT_EQ(cell.CellModel() != nullptr, i < 6);
    EXPECT_EQ(cell.HasInitializedObstacles, i > 0);
  }
  // Cell 6 is the first without a model, yet its barricade already stands: obstacles do not wait
  // for the model.
  EXPECT_EQ(Cell(6).m_ObstacleList.size(), 1u);
  EXPECT_EQ(Cell(6).m_Coins.size(), 1u);  // the obstacle's coin; the tile's come with the model
  // One of the three starting patterns (7, 10 or 9 coins) on the start cell.
  const std::size_t pattern = Cell(0).m_Coins.size();
  EXPECT_TRUE(pattern == 7u || pattern == 10u || pattern == 9u) << pattern;
}

TEST_F(TrackGrowthTest, ATutorialTrackHasNoEmptyStraightAfterTheStartCell) {
  // CompleteTutorial has not been called, so StartUp builds the tutorial track, where a scheduled
  // tile follows the start cell directly.
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
  EXPECT_EQ(Cell(1).TileDefinition, straight.get());
  EXPECT_EQ(CellsMadeFrom(&KitTile::StraightEmpty()), 0);
  EXPECT_TRUE(Cell(0).m_Coins.empty());  // no starting pattern before the tutorial is done
}

TEST_F(TrackGrowthTest, PassingTheMiddleOfTheSecondCellReleasesTheFirst) {
  BuildMenuTrack();
  TempData::GameState = GameState::Playing;
  const std::size_t before = CellCount();
  // Remembered by address to show that this very cell moves to the front.
  stCell* second = &Cell(1);
  PlaceRider(1, 0.5f);
  Frames();
  EXPECT_EQ(CellCount(), before);  // at the middle, not past it
  PlaceRider(1, 0.51f);
  Frames();
  EXPECT_EQ(CellCount(), before - 1);
  EXPECT_EQ(&Cell(0), second);
  // The back link must be cut, or it would point to the cell that has just been destroyed.
  EXPECT_EQ(second->NeighbourS, nullptr);
}

TEST_F(TrackGrowthTest, TheChainGrowsInBursts) {
  BuildMenuTrack();
  TempData::GameState = GameState::Playing;
  PlaceRider(0, 0.6f);
  std::vector<std::size_t> sizes;
  // Each ride drops one cell, and a burst of seven is a net gain of six. From six cells the chain
  // thus reaches twelve and needs six rides to come down again, so 20 rides leave room for at
  // least two bursts.
  for (int i = 0; i < 20; ++i) {
    RideToNextCell();
    sizes.push_back(CellCount());
    // Never a new cell while the queue is being refilled.
    EXPECT_TRUE(TempData::TileSpawnList.empty() || CellCount() <= 6u);
  }
  int bursts = 0;
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    if (sizes[i] > sizes[i - 1]) {
      // The same ride also drops the cell behind, hence the + 1: growth from 6 to 12 means that
      // seven cells were made.
      ++bursts;
      // Seven tiles or more at once: the queue is refilled past six.
      EXPECT_GE(sizes[i] - sizes[i - 1] + 1, 7u) << "at ride " << i;
      // The chain has to shrink to six cells before it grows again.
      EXPECT_EQ(sizes[i - 1], 6u);
    } else {
      // Without a burst a ride costs exactly the one cell left behind.
      EXPECT_EQ(sizes[i], sizes[i - 1] - 1) << "at ride " << i;
    }
  }
  EXPECT_GE(bursts, 2);
}

TEST_F(TrackGrowthTest, CoinSprintAndDeathRocketQueueOnlyEmptyStraights) {
  AddPlayer();
  BuildMenuTrack();
  struct Case {
    bool sprint;
    PlayerState state;
  };
  // Each condition is set without the other, so either has to be enough by itself.
  for (const Case c : {Case{true, PlayerState::Running}, Case{false, PlayerState::DeathRocket}}) {
    SCOPED_TRACE(c.sprint ? "coin sprint" : "death rocket");
    TempData::CoinSprintEnabled = c.sprint;
    player->state = c.state;
    // The track from start-up holds ordinary tiles, so it is taken down and built anew under the
    // condition being tested.
    gm->DestroyAllCells();
    gm->CreateCells();
    // The start cell and at least seven queued tiles, every one an empty straight.
    EXPECT_EQ(CellsMadeFrom(&KitTile::StraightEmpty()), static_cast<int>(CellCount()) - 1);
    EXPECT_GE(CellCount(), 8u);
    EXPECT_TRUE(AllQueuedAreEmptyStraights());
  }
}

TEST_F(TrackGrowthTest, DestroyAllCellsHandsEverythingBack) {
  BuildMenuTrack();
  // Start-up leaves the queue empty, so a tile is added to show that the queue is cleared too.
  TempData::TileSpawnList.push_back(straight.get());
  gm->DestroyAllCells();
  EXPECT_EQ(CellCount(), 0u);
  EXPECT_TRUE(TempData::TileSpawnList.empty());
  EXPECT_TRUE(coins->Coins.empty());
  // The pools count what is still taken out, so one model that was not returned keeps its count
  // above zero.
  EXPECT_EQ(PooledOut(gm->Obstacles.Barricade), 0u);
  EXPECT_EQ(PooledOut(gm->goodBadModels.WaterModel) + PooledOut(gm->goodBadModels.FireModel), 0u);
  for (const auto& cloud : clouds->CloudObjects) EXPECT_EQ(PooledOut(cloud), 0u);
  EXPECT_EQ(PooledOut(BMXEnvironmentHelper::GetRandomStraightTile(nullptr, true)), 0u);

  // Recreating must also work from a chain that is already empty.
  gm->RecreateCells();
  EXPECT_EQ(Cell(0).CellType, enCellType::StartTile);
  EXPECT_GE(CellCount(), 8u);
}

TEST_F(TrackGrowthTest, AReviveStartsOnATilelessRunCellAndTwoEmptyStraights) {
  BuildMenuTrack();
  // The rider is well into the track, so a revive that kept the old current cell would be noticed.
  PlaceRider(3, 0.7f);
  gm->CreateResurrectionCells();
  ASSERT_GE(CellCount(), 3u);
  EXPECT_EQ(TempData::PlayerCurrentCell, &Cell(0));
  EXPECT_EQ(Cell(0).CellType, enCellType::Run);
  EXPECT_EQ(Cell(0).TileDefinition, nullptr);
  EXPECT_EQ(Cell(0).CellPosition, engine::Vector3(0.0f));
  // The rider stands on this cell straight away, so its model cannot be left for later.
  EXPECT_NE(Cell(0).CellModel(), nullptr);
  EXPECT_EQ(Cell(1).TileDefinition, &KitTile::StraightEmpty());
  EXPECT_EQ(Cell(2).TileDefinition, &KitTile::StraightEmpty());
  EXPECT_EQ(Cell(3).TileDefinition, straight.get());
}

TEST_F(TrackGrowthTest, DestroyAndCreateKeepsThePlayersCellAndTheTwoAfterIt) {
  BuildMenuTrack();
  // Tried at the front and further in, where the cells before the rider's have to go as well.
  for (std::size_t at : {0u, 2u, 4u}) {
    SCOPED_TRACE(at);
    // The previous round cut the chain down, so each round begins with a full one.
    gm->RecreateCells();
    PlaceRider(at, 0.3f);
    // Taken before the call: the same three objects must then be at the front, with index at
    // becoming index 0.
    stCell* kept[] = {&Cell(at), &Cell(at + 1), &Cell(at + 2)};
    gm->DestroyAndCreate(false, false);
    ASSERT_GE(CellCount(), 5u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(&Cell(i), kept[i]);
    EXPECT_EQ(Cell(3).TileDefinition, &KitTile::StraightEmpty());
    EXPECT_EQ(Cell(4).TileDefinition, &KitTile::StraightEmpty());
    // New cells must join the last kept one; continuing from the end of the destroyed part would
    // leave a gap here.
    EXPECT_FLOAT_EQ(Cell(3).CellPosition.z - kept[2]->CellPosition.z, GameConstants::CellSpacing);
  }
}

TEST_F(TrackGrowthTest, TheEndOfACoinSprintRestoresTheSubThemeOfTheLastKeptCell) {
  BuildMenuTrack();
  struct Case {
    bool endTutorial;
    enCellType lastType;
    enCellSubTheme expected;
    // Text expected in the log, or null where the log is not checked.
    const char* line;
  };
  // An ordinary last cell hands back its own sub-theme, City2, and an area transition hands back
  // its target, Park2. Ending the tutorial gives Default whatever that cell holds. Park1, which is
  // current before the call, appears in no row, so leaving the sub-theme untouched fails them all.
  const Case cases[] = {
      {false, enCellType::Run, enCellSubTheme::City2, "correcting area Transition"},
      {false, enCellType::AreaTransition, enCellSubTheme::Park2, "Area Transition"},
      {true, enCellType::Run, enCellSubTheme::Default, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "tutorial end");
    gm->RecreateCells();
    PlaceRider(1, 0.3f);
    // With the rider in cell 1, cells 1 to 3 are kept, so this is the last of them and becomes
    // index 2.
    stCell& last = Cell(3);
    last.CellSubTheme = enCellSubTheme::City2;
    last.CellType = c.lastType;
    last.ToTheme = enCellSubTheme::Park2;
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    engine::CapturingLogSink log;
    gm->DestroyAndCreate(c.endTutorial, true);
    EXPECT_EQ(TempData::CurrentSubTheme, c.expected);
    if (c.line) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    // No empty straights after a sprint: the scheduler's tiles follow at once.
    EXPECT_EQ(Cell(3).TileDefinition, straight.get());
    EXPECT_EQ(Cell(3).CellSubTheme, c.expected);
  }
}

TEST_F(TrackGrowthTest, ClearUninitilizedRebuildsWhatWasNotPopulated) {
  BuildMenuTrack();
  // As many cells as start-up gives a model; the ones behind them count as not populated.
  constexpr std::size_t kPopulated = 6;
  std::vector<const stCell*> kept;
  for (std::size_t i = 0; i < kPopulated; ++i) kept.push_back(&Cell(i));
  PlaceRider(0, 0.2f);
  // A sub-theme the start-up draw never gives marks the cells made anew.
  TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
  TempData::TileSpawnList.push_back(straight.get());
  gm->ClearUninitilized();
  // At least one cell beyond the kept ones is needed, or the loop below would check nothing new.
  ASSERT_GT(CellCount(), kPopulated);
  for (std::size_t i = 0; i < CellCount(); ++i) {
    SCOPED_TRACE(i);
    if (i < kPopulated) {
      EXPECT_EQ(&Cell(i), kept[i]);
    } else {
      // The sub-theme is the evidence here and not the address, since a new cell may be allocated
      // where an old one was freed.
      EXPECT_EQ(Cell(i).CellSubTheme, enCellSubTheme::Tutorial);
    }
  }
}

TEST_F(TrackGrowthTest, AnAreaTransitionSwitchesTheSubThemeForWhatFollows) {
  BuildMenuTrack();
  // Has to live until the checks are over, because the queue and the cells hold plain pointers to
  // it.
  auto transition = std::make_shared<KitTile>();
  transition->Name = "Fixture Transition";
  transition->Type = enCellType::AreaTransition;
  TempData::CurrentSubTheme = enCellSubTheme::Park1;
  gm->DestroyAllCells();
  gm->spawnedStartingSet = true;
  // The queue's order settles the indices used below: after the start cell 0 come the empty
  // straight as 1, the transition as 2 and the ordinary straight as 3.
  TempData::TileSpawnList.push_back(&KitTile::StraightEmpty());
  TempData::TileSpawnList.push_back(transition.get());
  TempData::TileSpawnList.push_back(straight.get());
  gm->m_cells.emplace_back(
      new stCell(engine::Vector3(0.0f), enCellDir::North, enCellType::StartTile, nullptr));
  gm->CreateNewCellsIfNeeded(true);

  const stCell& gate = Cell(2);
  ASSERT_EQ(gate.TileDefinition, transition.get());
  // The target is drawn, so the test reads it from the gate and requires only that it differs from
  // Park1 and is used for everything that follows.
  const enCellSubTheme drawn = gate.ToTheme;
  EXPECT_NE(drawn, enCellSubTheme::Park1);
  // The switch happens as the gate is created, before any rider reaches it; otherwise the cells
  // behind it would get the old sub-theme.
  EXPECT_EQ(TempData::CurrentSubTheme, drawn);
  EXPECT_NE(gate.CellModel(), nullptr);
  for (std::size_t i = 3; i < CellCount(); ++i) EXPECT_EQ(Cell(i).CellSubTheme, drawn) << i;
  // Everything after the gate was rebuilt once: models for the first six, obstacles for all.
  for (std::size_t i = 1; i < CellCount(); ++i) {
    EXPECT_EQ(Cell(i).CellModel() != nullptr, i < 6) << i;
    EXPECT_TRUE(Cell(i).HasInitializedObstacles) << i;
  }
}

}  // namespace
