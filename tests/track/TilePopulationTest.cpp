/*
 * Checks what GameManager lays on a track cell from the cell's tile: a model, coins, powerups and
 * obstacles. CellOf builds a cell at a chosen z, Populate runs the tile step and then the obstacle
 * step, and the tests read the cell's lists back. Expected positions are the tile's offsets added
 * to the cell's own position. Loops that make many cells release each one before making the next.
 */
#include "fixtures/GameSceneFixture.hpp"
#include "track/BMXEnvironmentHelper.hpp"
#include "world/Coin.hpp"
#include "world/GoodBadObject.hpp"
#include "world/TrkObstacle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class TilePopulationTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines after it use gm and coins.
    GameSceneFixture::SetUp();
    gm->m_CoinManager = coins;
    BMXEnvironmentManager::Instance().LoadEnvironment(enCellTag::Utah);
  }

  // A null tile gives a Run cell without a definition. Otherwise the cell keeps the bare pointer,
  // so the tile has to outlive it.
  std::unique_ptr<stCell> CellOf(const KitTile* tile, float z = 0.0f) {
    auto cell = std::make_unique<stCell>(engine::Vector3(0.0f, 0.0f, z), enCellDir::North,
                                         tile ? tile->Type : enCellType::Run, nullptr);
    cell->TileDefinition = tile;
    return cell;
  }

  void Populate(stCell& cell) {
    gm->InitializeTile(cell);
    gm->InitializeTileObstacles(cell);
  }
};

TEST_F(TilePopulationTest, AnEmptyStraightGetsAStraightModelAndNothingElse) {
  auto cell = CellOf(&KitTile::StraightEmpty());
  Populate(*cell);
  ASSERT_NE(cell->CellModel(), nullptr);
  EXPECT_EQ(cell->CellModel()->templateObject(),
            &BMXEnvironmentHelper::GetRandomStraightTile(cell.get(), true)->root());
  EXPECT_TRUE(cell->m_Coins.empty());
  EXPECT_TRUE(cell->goodBadObjects.empty());
  EXPECT_TRUE(cell->m_ObstacleList.empty());
}

TEST_F(TilePopulationTest, EachStepRunsOncePerCell) {
  auto cell = CellOf(straight.get());
  Populate(*cell);
  KitManagedObject* model = cell->CellModel();
  const std::size_t coinsLaid = cell->m_Coins.size();
  EXPECT_EQ(coinsLaid, 3u);  // two on the tile, one on the barricade
  // A second pass over the same cell must add nothing; without a guard in each step the counts
  // below would double.
  Populate(*cell);
  gm->InitializeTilePowerups(*cell);
  EXPECT_EQ(cell->CellModel(), model);
  EXPECT_EQ(cell->m_Coins.size(), coinsLaid);
  EXPECT_EQ(cell->goodBadObjects.size(), 1u);
  EXPECT_EQ(cell->m_ObstacleList.size(), 1u);
  // The manager's own list is counted too, which would reveal coins that were created but not
  // recorded in the cell.
  EXPECT_EQ(coins->Coins.size(), coinsLaid);
  // Counts what has left the pool, so a second barricade fetched and then forgotten would show
  // here though the cell lists only one.
  EXPECT_EQ(PooledOut(gm->Obstacles.Barricade), 1u);
}

TEST_F(TilePopulationTest, ObstaclesStandOnTheirNodeWithTheirCoinsRidingAlong) {
  auto cell = CellOf(straight.get(), 80.0f);
  Populate(*cell);
  ASSERT_EQ(cell->m_ObstacleList.size(), 1u);
  const TrkObstacle& barricade = *cell->m_ObstacleList[0];
  EXPECT_EQ(barricade.ObjectMesh->templateObject(), &gm->Obstacles.Barricade->root());
  // The cell is at z 80 and the node 10 further on, hence 90.
  EXPECT_EQ(barricade.ObjectMesh->transform().position(), engine::Vector3(0.0f, 0.0f, 90.0f));
  // Only a coin that belongs to an obstacle has a parentObject; the tile's own coins have none.
  const auto riding = std::find_if(cell->m_Coins.begin(), cell->m_Coins.end(),
                                   [](const Coin* c) { return c->parentObject != nullptr; });
  ASSERT_NE(riding, cell->m_Coins.end());
  EXPECT_EQ((*riding)->parentObject, &barricade.ObjectMesh->sceneObject());
  // Position is in world space: the barricade at z 90 plus the coin's own offset of 1.2 upwards.
  EXPECT_EQ((*riding)->Position, engine::Vector3(0.0f, 1.2f, 90.0f));
}

TEST_F(TilePopulationTest, AKindWithoutAModelIsSkippedAndReportedOnce) {
  auto hoopTile = MakeStraightTile("Hoops");
  hoopTile->Obstacles[0].Type = TrkObstacleType::HOOP;
  // Two hoops on each of two cells make four skipped obstacles, for which at most one warning may
  // appear.
  hoopTile->Obstacles.push_back(hoopTile->Obstacles[0]);
  engine::CapturingLogSink log;
  auto cell = CellOf(hoopTile.get());
  Populate(*cell);
  auto again = CellOf(hoopTile.get());
  Populate(*again);
  EXPECT_TRUE(cell->m_ObstacleList.empty());
  // At most one, not exactly one: if the kind was already reported earlier in the same run, none
  // appears here.
  EXPECT_LE(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(TilePopulationTest, DuringACoinSprintOnlyObstaclesAreLaid) {
  TempData::CoinSprintEnabled = true;
  auto cell = CellOf(straight.get());
  Populate(*cell);
  EXPECT_NE(cell->CellModel(), nullptr);
  EXPECT_TRUE(cell->goodBadObjects.empty());
  EXPECT_EQ(cell->m_ObstacleList.size(), 1u);
  ASSERT_EQ(cell->m_Coins.size(), 1u);  // the barricade's own coin
  EXPECT_NE(cell->m_Coins[0]->parentObject, nullptr);
}

TEST_F(TilePopulationTest, WaterAndFireComeInEqualNumbersWhateverTheSlotsSay) {
  auto fireOnly = MakeStraightTile("Fire slots");
  GoodBadDefinition fire;
  fire.Type = GoodBadType::Fire;
  fire.Chance = 100.0f;
  // Four slots at a chance of 100 give an item each time, so 250 cells yield exactly 1000 items,
  // and only their type is left to the draw.
  fireOnly->Powerups.assign(4, fire);
  int water = 0;
  int total = 0;
  for (int i = 0; i < 250; ++i) {
    auto cell = CellOf(fireOnly.get());
    gm->InitializeTilePowerups(*cell);
    for (const auto& item : cell->goodBadObjects) {
      ++total;
      water += item.type == GoodBadType::Water ? 1 : 0;
    }
    // Hands back what the cell took before the next one is built.
    cell->Release();
  }
  ASSERT_EQ(total, 1000);
  // For a fair draw of 1000 the standard deviation of the share is about 0.016, so 0.05 allows
  // roughly three of them. A rare failure by chance is possible.
  EXPECT_NEAR(water / 1000.0, 0.5, 0.05);
}

TEST_F(TilePopulationTest, CoinArcsSpanTheGroundOfOneSecondAtTheBaseSpeed) {
  FakePlayer& rider = AddPlayer();
  gm->m_GamePlayer = &rider;
  rider.boost = 2.0f;
  TempData::PlayerRunSpeed = 1.2f;  // 0.6 without the boost
  auto arcTile = std::make_shared<KitTile>();
  arcTile->Type = enCellType::Run;
  KitCoinCurveDefinition arc;
  arc.JumpType = CoinCurveJumpType::STANDARD;
  arc.Position = {0.0f, 0.5f, -5.0f};
  arc.MinCoins = 3;
  arc.MaxCoins = 8;
  arcTile->CoinCurves = {arc};
  auto cell = CellOf(arcTile.get(), 40.0f);
  gm->InitializeTile(*cell);
  ASSERT_EQ(cell->m_Coins.size(), 8u);
  // The limits start beyond any real position, so the first coin replaces both.
  float lo = 1e9f, hi = -1e9f;
  for (const Coin* c : cell->m_Coins) {
    EXPECT_TRUE(c->FromCurve);
    lo = std::min(lo, c->Position.z);
    hi = std::max(hi, c->Position.z);
  }
  // The cell's z of 40 plus the arc's offset of -5.
  EXPECT_NEAR(lo, 35.0f, 1e-3f);
  // The speed without boost is 1.2 / 2 = 0.6, and 0.6 * 25 = 15, so the arc ends at 50. Using the
  // boosted speed would put the end at 65.
  EXPECT_NEAR(hi, 35.0f + 0.6f * 25.0f, 1e-3f);
}

TEST_F(TilePopulationTest, TheStartingPatternWaitsForTheTutorial) {
  auto cell = CellOf(nullptr, 0.0f);
  gm->SpawnStartingCoins(*cell);
  EXPECT_TRUE(cell->m_Coins.empty());

  CompleteTutorial();
  using Pattern = std::vector<std::pair<float, float>>;
  // Pairs of sideways position and distance from the cell, in the order the coins are laid.
  const Pattern patterns[] = {
      {{0, 10}, {1.5f, 15}, {0, 20}, {-1.5f, 25}, {0, 30}, {1.5f, 35}, {0, 40}},
      {{0, 10},
       {0, 13},
       {1.5f, 16},
       {1.5f, 19},
       {0, 22},
       {0, 25},
       {-1.5f, 28},
       {-1.5f, 31},
       {0, 34},
       {0, 37}},
      {{0, 10}, {-1.5f, 14}, {0, 18}, {-1.5f, 22}, {0, 26}, {1.5f, 30}, {0, 34}, {-1.5f, 38}, {0, 42}},
  };
  bool seen[3] = {false, false, false};
  // If the three patterns are equally likely, 30 draws miss one of them about twice in 100000
  // runs.
  for (int i = 0; i < 30; ++i) {
    auto start = CellOf(nullptr, 100.0f);
    gm->SpawnStartingCoins(*start);
    Pattern laid;
    for (const Coin* c : start->m_Coins) {
      EXPECT_FLOAT_EQ(c->Position.y, 0.5f);
      // Taking off the cell's z of 100 gives the distance used in the table. The values are small
      // multiples of 0.5, which floats hold exactly, so the search can compare them with ==.
      laid.emplace_back(c->Position.x, c->Position.z - 100.0f);
    }
    const auto match = std::find(std::begin(patterns), std::end(patterns), laid);
    // Has to stop the test here, because the end position would index past the three entries of
    // `seen`.
    ASSERT_NE(match, std::end(patterns));
    seen[match - std::begin(patterns)] = true;
    start->Release();
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
