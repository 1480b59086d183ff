/*
 * Checks how tile JSON becomes KitTile records, and which values a record takes when keys are left
 * out. The fixture tests fill the live tileLoader component through the static
 * KitTileLoader::Load, while the plain tests need no instance to be alive. Expected values mirror
 * Fixture_tiles, so that resource and these checks have to change together.
 */
#include "track/KitTileLoader.hpp"

#include "LevelDataFixture.hpp"
#include "track/LevelDataError.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using Obstacle = TrkObstacleDefinition;

TEST(KitTileTest, StraightEmptyNeedsNoLevelData) {
  ASSERT_EQ(KitTileLoader::Instance(), nullptr);
  const KitTile& tile = KitTile::StraightEmpty();
  EXPECT_EQ(tile.Name, "Straight empty");
  EXPECT_EQ(tile.Type, enCellType::Run);
  EXPECT_TRUE(tile.CoinLocations.empty() && tile.CoinCurves.empty() && tile.Powerups.empty() &&
              tile.Obstacles.empty());
  // Two calls give the same address: this is one shared record, so a cell may hold a plain pointer
  // to it.
  EXPECT_EQ(&tile, &KitTile::StraightEmpty());
}

TEST(KitTileTest, FreshRecordsHaveTheirDefaults) {
  // These records are built directly, without the loader, so the defaults come from the types
  // themselves.
  const GoodBadDefinition powerup;
  EXPECT_EQ(powerup.Chance, 10.0f);
  EXPECT_TRUE(powerup.UseGlobalPowerupChance);
  const Obstacle obstacle;
  EXPECT_EQ(obstacle.animationToPlay, Obstacle::AnimationType::DEFAULT);
  const TrkSegment segment;
  EXPECT_TRUE(segment.CanUseSegment);
}

TEST(KitTileLoaderWithoutInstanceTest, LoadDoesNothing) {
  ASSERT_EQ(KitTileLoader::Instance(), nullptr);
  EXPECT_NO_THROW(KitTileLoader::Load("Fixture_tiles"));
  // Without a component the list is null, not empty, so callers have to test the pointer.
  EXPECT_EQ(KitTileLoader::tileList(), nullptr);
}

using KitTileLoaderTest = LevelDataFixture;

TEST_F(KitTileLoaderTest, InstanceIsTheLiveComponent) {
  EXPECT_EQ(KitTileLoader::Instance(), tileLoader);
  // The static accessor hands out the component's own container, not a copy.
  EXPECT_EQ(KitTileLoader::tileList(), &tileLoader->tiles());
  EXPECT_TRUE(tileLoader->tiles().empty());
  scene.Destroy(tileLoader->sceneObject());
  // The component is gone once the frame ends, and Instance() has to drop it then. A pointer left
  // behind would dangle and would trip the tests that assert there is no instance.
  scene.EndFrame();
  EXPECT_EQ(KitTileLoader::Instance(), nullptr);
}

TEST_F(KitTileLoaderTest, AbsentKeysTakeTheirDefaults) {
  KitTileLoader::Load("Fixture_tiles");
  ASSERT_EQ(tileLoader->tiles().size(), 3u);

  // An array that is absent loads as an empty list and is no error.
  for (const char* name : {"Park Crossroad", "Park To City"}) {
    const KitTile& bare = Tile(name);
    EXPECT_TRUE(bare.CoinLocations.empty() && bare.CoinCurves.empty() && bare.Powerups.empty() &&
                bare.Obstacles.empty())
        << name;
  }
  EXPECT_EQ(Tile("Park Crossroad").Type, enCellType::CrossRoad);

  const KitTile& tile = Tile("Park Straight 1");
  EXPECT_EQ(tile.Type, enCellType::Run);
  ASSERT_EQ(tile.CoinLocations.size(), 2u);
  EXPECT_EQ(tile.CoinLocations[1], Vector3(0, 0.5f, -5));  // fourth part ignored

  ASSERT_EQ(tile.CoinCurves.size(), 2u);
  // JumpType is the one key a curve must have. The values below are what the other keys fall back
  // to, such as 6 to 12 coins.
  const KitCoinCurveDefinition& bareCurve = tile.CoinCurves[0];
  EXPECT_EQ(bareCurve.JumpType, CoinCurveJumpType::SPRING);
  EXPECT_EQ(bareCurve.Position, Vector3(0));
  EXPECT_EQ(bareCurve.MinCoins, 6);
  EXPECT_EQ(bareCurve.MaxCoins, 12);
  EXPECT_FALSE(bareCurve.FromCenter);
  const KitCoinCurveDefinition& curve = tile.CoinCurves[1];
  EXPECT_EQ(curve.JumpType, CoinCurveJumpType::RAMP);
  EXPECT_EQ(curve.Position, Vector3(1.5f, 0, 4));
  EXPECT_EQ(curve.MinCoins, 3);  // "3" and 9 alike
  EXPECT_EQ(curve.MaxCoins, 9);
  EXPECT_TRUE(curve.FromCenter);  // "TRUE"

  ASSERT_EQ(tile.Powerups.size(), 2u);
  EXPECT_EQ(tile.Powerups[0].Type, GoodBadType::Fire);
  EXPECT_EQ(tile.Powerups[0].Chance, 100.0f);
  EXPECT_TRUE(tile.Powerups[0].UseGlobalPowerupChance);
  EXPECT_EQ(tile.Powerups[0].Position, Vector3(0));
  EXPECT_EQ(tile.Powerups[1].Type, GoodBadType::Random);
  EXPECT_EQ(tile.Powerups[1].Chance, 25.5f);
  EXPECT_FALSE(tile.Powerups[1].UseGlobalPowerupChance);  // "False"
  EXPECT_EQ(tile.Powerups[1].Position, Vector3(-1.5f, 0.3f, 12));

  ASSERT_EQ(tile.Obstacles.size(), 2u);
  const Obstacle& barricade = tile.Obstacles[0];
  EXPECT_EQ(barricade.Type, TrkObstacleType::BARRICADE);
  // Empty animation text means DEFAULT, whereas an unknown name such as "hit_large" aborts the
  // load.
  EXPECT_EQ(barricade.animationToPlay, Obstacle::AnimationType::DEFAULT);  // ""
  EXPECT_EQ(barricade.hitSoundToPlay, Obstacle::HitSound::METAL);
  EXPECT_EQ(barricade.idleSoundToPlay, Obstacle::IdleSound::BUS_MOVING);
  EXPECT_EQ(barricade.PositionNodes, (std::vector<Vector3>{Vector3(0), Vector3(0, 0, 10)}));
  EXPECT_EQ(barricade.CoinLocations, (std::vector<Vector3>{Vector3(0, 1.2f, 0)}));
  // The file asks for speed 7; loaded obstacles never move.
  EXPECT_EQ(barricade.MovementSpeed, 1.0f);
  EXPECT_EQ(barricade.RotationSpeed, 1.0f);
  // The 0 differs from the 1 that ParseWrapMode returns for empty text, so that parser's fallback
  // does not end up here.
  EXPECT_EQ(barricade.NodeWrapMode, 0);
  EXPECT_EQ(barricade.MovementActivationDistance, 0.0f);
  EXPECT_EQ(barricade.RotationActivationDistance, 0.0f);
  const Obstacle& sign = tile.Obstacles[1];
  EXPECT_EQ(sign.animationToPlay, Obstacle::AnimationType::HIT_DUCK);
  EXPECT_EQ(sign.hitSoundToPlay, Obstacle::HitSound::DEFAULT);
  // An obstacle may load without nodes, so code that places it cannot count on a first one.
  EXPECT_TRUE(sign.PositionNodes.empty());
}

TEST_F(KitTileLoaderTest, LoadingTheSameTilesAgainIsRefusedWhole) {
  KitTileLoader::Load("Fixture_tiles");
  const KitTile* before = &Tile("Park Straight 1");
  try {
    KitTileLoader::Load("Fixture_tiles");
    FAIL() << "a second load must be refused";
  } catch (const LevelDataError& e) {
    // The clash is with a tile from the earlier load, not within the file, so names have to be
    // unique across loads. The first entry already fails, hence index 0.
    EXPECT_EQ(e.path(), "/Tiles/0/Name");
    EXPECT_NE(std::string(e.what()).find("duplicate tile name \"Park Straight 1\""), std::string::npos);
  }
  EXPECT_EQ(tileLoader->tiles().size(), 3u);
  // The same address shows that the old record was left in place and not replaced by an equal one,
  // which would break pointers held elsewhere.
  EXPECT_EQ(&Tile("Park Straight 1"), before);
}

}  // namespace
