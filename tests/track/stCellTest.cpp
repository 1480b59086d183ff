/*
 * Checks track cells from their links to their contents. The link tests build bare cells by hand
 * and cover direction, corners, branches and the unhooking of a freed cell. The content tests have
 * the game manager fill a cell from a tile, then take things away by the different removal routes
 * and compare the cell's lists with the pools and coin manager that lent the objects. Cells point
 * at each other without owning, so the order in which a test frees them matters.
 */
#include "fixtures/GameSceneFixture.hpp"
#include "world/Coin.hpp"
#include "world/CoinCircleGenerator.hpp"
#include "world/GoodBadObject.hpp"
#include "world/TrkObstacle.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The test owns the cell, while links between cells are plain pointers; a cell must not outlive
// one it still points to.
std::unique_ptr<stCell> NewCell(enCellDir dir, float z = 0.0f) {
  return std::make_unique<stCell>(engine::Vector3(0.0f, 0.0f, z), dir, enCellType::Run, nullptr);
}

// The table names the links as pointers to members, so one loop body covers the four directions.
TEST(stCellLinks, NextAndPreviousFollowTheDirection) {
  struct Case {
    enCellDir dir;
    stCell* stCell::*ahead;
    stCell* stCell::*behind;
  };
  const Case cases[] = {
      {enCellDir::North, &stCell::NeighbourN, &stCell::NeighbourS},
      {enCellDir::South, &stCell::NeighbourS, &stCell::NeighbourN},
      {enCellDir::East, &stCell::NeighbourE, &stCell::NeighbourW},
      {enCellDir::West, &stCell::NeighbourW, &stCell::NeighbourE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.dir));
    auto cell = NewCell(c.dir);
    // This null answer must not be remembered, as the same cell has to find its neighbour once it
    // is linked below.
    EXPECT_EQ(cell->Previous(), nullptr);  // no previous and no neighbour behind
    auto ahead = NewCell(c.dir);
    auto behind = NewCell(c.dir);
    (*cell).*c.ahead = ahead.get();
    (*cell).*c.behind = behind.get();
    EXPECT_EQ(cell->GetNextCell(), ahead.get());
    EXPECT_EQ(cell->Previous(), behind.get());
    // Remembered once derived.
    (*cell).*c.behind = nullptr;
    EXPECT_EQ(cell->Previous(), behind.get());
    // These links run one way only (the track links both ways), so the cell
    // that holds them goes first: its destructor unhooks itself from them.
    cell.reset();
  }

  // Without a direction there is no ahead, behind or across, even with all four neighbours set.
  auto junction = NewCell(enCellDir::None);
  auto other = NewCell(enCellDir::North);
  junction->NeighbourN = junction->NeighbourS = junction->NeighbourE = junction->NeighbourW = other.get();
  EXPECT_EQ(junction->GetNextCell(), nullptr);
  EXPECT_EQ(junction->Previous(), nullptr);
  EXPECT_FALSE(junction->IsCorner());
  // Freed before the cell it points to, since its destructor reaches into its neighbours.
  junction.reset();
}

// Neighbours along the direction leave a cell straight; a single one to the side makes it a
// corner. For North that is East or West, for East it is North or South.
TEST(stCellLinks, ACornerHasANeighbourAcrossItsDirection) {
  // Declared first and so destroyed last, after the cells that link to it.
  auto side = NewCell(enCellDir::North);
  auto north = NewCell(enCellDir::North);
  north->NeighbourN = side.get();
  north->NeighbourS = side.get();
  EXPECT_FALSE(north->IsCorner());
  north->NeighbourW = side.get();
  EXPECT_TRUE(north->IsCorner());
  auto east = NewCell(enCellDir::East);
  east->NeighbourE = east->NeighbourW = side.get();
  EXPECT_FALSE(east->IsCorner());
  east->NeighbourS = side.get();
  EXPECT_TRUE(east->IsCorner());
}

// The freed cell is known in three places: as the neighbour and as the remembered previous cell of
// the next one, and as the player's current cell. Each has to be cleared.
TEST(stCellLinks, AFreedCellLeavesNoPointerToItself) {
  auto first = NewCell(enCellDir::North);
  auto second = NewCell(enCellDir::North, GameConstants::CellSpacing);
  first->NeighbourN = second.get();
  second->NeighbourS = first.get();
  second->SetPrevious(first.get());
  TempData::PlayerCurrentCell = first.get();
  first.reset();
  EXPECT_EQ(second->NeighbourS, nullptr);
  EXPECT_EQ(second->Previous(), nullptr);
  EXPECT_EQ(TempData::PlayerCurrentCell, nullptr);
}

// InsertionCellSetType names the branch taken. Releasing the junction releases the cells of the
// other sets too, while the taken branch stays in play.
TEST(CellSetTest, OnlyTheBranchNotTakenIsReleasedWithItsCell) {
  auto junction = NewCell(enCellDir::North);
  EXPECT_EQ(junction->GetInsertionCellSet(), nullptr);
  auto left = NewCell(enCellDir::West);
  auto ahead = NewCell(enCellDir::North);
  CellSet& leftSet = junction->CreateNewInsertionSet(CellSetType::JUNCTION_LEFT);
  EXPECT_EQ(leftSet.Cells(), nullptr);
  leftSet.AddCellToSet(left.get());
  junction->CreateNewInsertionSet(CellSetType::JUNCTION_FORWARD).AddCellToSet(ahead.get());
  junction->InsertionCellSetType = CellSetType::JUNCTION_FORWARD;
  ASSERT_NE(junction->GetInsertionCellSet(), nullptr);
  EXPECT_EQ(junction->GetInsertionCellSet()->front(), ahead.get());

  // Set by hand because Release clears this flag, which makes it a marker for which cells were
  // released.
  left->HasInitialized = ahead->HasInitialized = true;
  junction->Release();
  EXPECT_FALSE(left->HasInitialized);
  EXPECT_TRUE(ahead->HasInitialized);
  EXPECT_FALSE(junction->CellSets.has_value());
}

// Cells populated from the fixture's straight tile: a barricade 10 ahead of
// the origin with a coin on it, coins at -10 and 0, an item at 5.
class CellContents : public GameSceneFixture {
 protected:
  // The base set-up has to come first, as it provides the game manager and coins used here.
  void SetUp() override {
    GameSceneFixture::SetUp();
    gm->m_CoinManager = coins;
    BMXEnvironmentManager::Instance().LoadEnvironment(enCellTag::Utah);
  }

  // Returns a cell with a model, one obstacle, one item and three coins. The tile definition is
  // set before the two calls because they are handed nothing but the cell.
  std::unique_ptr<stCell> Populated(float z = 0.0f) {
    auto cell =
        std::make_unique<stCell>(engine::Vector3(0.0f, 0.0f, z), enCellDir::North, enCellType::Run, nullptr);
    cell->TileDefinition = straight.get();
    gm->InitializeTile(*cell);
    gm->InitializeTileObstacles(*cell);
    return cell;
  }

  // Adds up the clouds in use over all cloud pools, whichever cell holds them.
  std::size_t CloudsOut() const {
    std::size_t n = 0;
    for (const auto& c : clouds->CloudObjects) n += PooledOut(c);
    return n;
  }
};

TEST_F(CellContents, ReleaseHandsEverythingBack) {
  auto cell = Populated();
  ASSERT_NE(cell->CellModel(), nullptr);
  ASSERT_EQ(cell->m_ObstacleList.size(), 1u);
  ASSERT_EQ(cell->goodBadObjects.size(), 1u);
  auto ring = std::make_unique<CoinCircleGenerator>();
  // The ring puts its coins into the cell's own list, so the cell's release has to cover them as
  // well.
  ring->OnStart(&cell->m_Coins, coins, 5, engine::Vector3(0.0f, 1.0f, 15.0f));
  cell->m_CoinCircles.push_back(std::move(ring));
  const std::size_t coinsOnCell = cell->m_Coins.size();
  EXPECT_EQ(coinsOnCell, 3u + 6u);  // tile, obstacle, ring centre and five ring coins
  // Taken with the cell's clouds still out, so the count must fall by exactly that many on
  // release.
  const std::size_t cloudsBefore = CloudsOut();
  const std::size_t cellClouds = cell->m_Clouds.size();

  cell->Release();

  EXPECT_EQ(cell->CellModel(), nullptr);
  EXPECT_TRUE(cell->m_ObstacleList.empty());
  EXPECT_TRUE(cell->goodBadObjects.empty());
  EXPECT_TRUE(cell->m_CoinCircles.empty());
  EXPECT_TRUE(cell->m_Coins.empty());
  EXPECT_TRUE(cell->m_Clouds.empty());
  EXPECT_EQ(CloudsOut(), cloudsBefore - cellClouds);
  EXPECT_TRUE(coins->Coins.empty());
  EXPECT_TRUE(coins->SpecialCoins.empty());
  // Coins still on the cell when it is released count as missed, here all nine.
  EXPECT_EQ(TempData::CoinsMissed, static_cast<int>(coinsOnCell));
  EXPECT_EQ(PooledOut(gm->Obstacles.Barricade), 0u);
  EXPECT_FALSE(cell->HasInitialized);
  EXPECT_FALSE(cell->HasInitializedObstacles);
  // Unlike the two flags above, this one is true after a release.
  EXPECT_TRUE(cell->HasInitializedPowerups);
}

// Obstacles, items and coins go, and the three coins count as missed; what belongs to the scenery
// stays in place.
TEST_F(CellContents, RemovingObstaclesForTheDeathRocketKeepsModelAndClouds) {
  auto cell = Populated();
  KitManagedObject* model = cell->CellModel();
  const std::size_t cellClouds = cell->m_Clouds.size();
  cell->RemoveObstacles();
  EXPECT_EQ(cell->CellModel(), model);
  EXPECT_TRUE(model->activeInScene());
  EXPECT_EQ(cell->m_Clouds.size(), cellClouds);
  EXPECT_TRUE(cell->m_ObstacleList.empty());
  EXPECT_TRUE(cell->goodBadObjects.empty());
  EXPECT_TRUE(cell->m_Coins.empty());
  EXPECT_EQ(TempData::CoinsMissed, 3);
}

TEST_F(CellContents, ReleaseOfANeverPopulatedCellReturnsItsClouds) {
  // Some cells get no cloud at all; take the first that has some.
  std::unique_ptr<stCell> cell;
  // A cell has six cloud slots, each filled about 26 times in 100, so roughly 0.74^6 or 16% of
  // cells are bare. Fifty tries make finding one with clouds practically certain.
  for (int i = 0; i < 50 && (!cell || cell->m_Clouds.empty()); ++i) {
    cell = std::make_unique<stCell>(engine::Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
  }
  ASSERT_FALSE(cell->m_Clouds.empty());
  EXPECT_GT(CloudsOut(), 0u);
  // Every cell made above still holds its clouds; release them all.
  cell->Release();
  EXPECT_TRUE(cell->m_Clouds.empty());
  EXPECT_TRUE(cell->m_Coins.empty());
  EXPECT_EQ(cell->CellModel(), nullptr);
}

// The distance counts the same ahead of and behind the player, and exactly 60 is not near: a
// player at 70 or -50 keeps the barricade, one at 69.9 or -49.9 is 59.9 away and loses it.
TEST_F(CellContents, NearbyObstaclesGoOnlyWhenCloserThanSixty) {
  // The barricade stands at z = 10.
  struct Case {
    float playerZ;
    bool removed;
  };
  for (const Case& c : {Case{70.0f, false}, Case{69.9f, true}, Case{-50.0f, false}, Case{-49.9f, true}}) {
    SCOPED_TRACE(c.playerZ);
    auto cell = Populated();
    TempData::PlayerPosition = {0.0f, 0.0f, c.playerZ};
    cell->RemoveObstaclesIfNear();
    EXPECT_EQ(cell->m_ObstacleList.empty(), c.removed);
    cell->Release();
  }
}

// Only a greater z than the wall's counts as beyond. With the wall at 4.9 the item at 5 and the
// barricade at 10 go, and the coins at -10 and 0 stay.
TEST_F(CellContents, OnlyWhatLiesBeyondTheSpecialWallIsRemoved) {
  auto atWall = Populated();
  atWall->RemoveObstaclesPastSpecial({0.0f, 0.0f, 10.0f});
  EXPECT_EQ(atWall->m_ObstacleList.size(), 1u);  // at the wall's depth it stays
  EXPECT_EQ(atWall->m_Coins.size(), 3u);
  EXPECT_EQ(atWall->goodBadObjects.size(), 1u);

  auto pastItem = Populated();
  // Counted after the cell has drawn its coins, so the one coin handed back shows as a rise of
  // one.
  const std::size_t waiting = coins->InactiveCoins.size();
  pastItem->RemoveObstaclesPastSpecial({0.0f, 0.0f, 4.9f});
  EXPECT_TRUE(pastItem->m_ObstacleList.empty());
  EXPECT_TRUE(pastItem->goodBadObjects.empty());
  ASSERT_EQ(pastItem->m_Coins.size(), 2u);  // the obstacle's coin at 10 went
  for (const Coin* coin : pastItem->m_Coins) EXPECT_LE(coin->Position.z, 4.9f);
  EXPECT_EQ(coins->InactiveCoins.size(), waiting + 1);
  // This route does not charge the player for removed coins, unlike RemoveObstacles.
  EXPECT_EQ(TempData::CoinsMissed, 0);
}

// Of 6000 slots between 1440 and 1680 may be filled.
TEST_F(CellContents, AboutAQuarterOfTheCloudSlotsAreFilledOnTheGrid) {
  constexpr int kCells = 1000;
  int filled = 0;
  // Away from zero, so the bounds below prove that clouds are placed relative to their cell.
  const engine::Vector3 origin(3.0f, 0.0f, 100.0f);
  for (int i = 0; i < kCells; ++i) {
    stCell cell(origin, enCellDir::North, enCellType::Run, nullptr);
    filled += static_cast<int>(cell.m_Clouds.size());
    for (const KitManagedObject* cloud : cell.m_Clouds) {
      const engine::Vector3 p = cloud->transform().position() - origin;
      EXPECT_GE(p.x, -20.0f);
      EXPECT_LE(p.x, 20.0f);
      EXPECT_GE(p.y, 24.0f);
      EXPECT_LE(p.y, 29.0f);
      EXPECT_GE(p.z, -20.0f);
      EXPECT_LE(p.z, 2.5f);
    }
    // Returns the clouds before the next cell draws its own, so the pools need not supply a
    // thousand cells at once.
    cell.Release();
  }
  const double ratio = filled / (6.0 * kCells);
  EXPECT_NEAR(ratio, 0.26, 0.02);
}

}  // namespace
