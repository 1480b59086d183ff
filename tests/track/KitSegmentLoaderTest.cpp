/*
 * Loads a fixture's tiles, then its segments, and checks what lands in the static lists of
 * TrkSegmentManager, one per spawn location. Tiles come first because a segment's definitions
 * point at the loaded tile records, which the tests compare by address. The last test runs without
 * the fixture, to see what Load does when no loader exists.
 */
#include "track/KitSegmentLoader.hpp"

#include "LevelDataFixture.hpp"
#include "track/LevelDataError.hpp"

#include <gtest/gtest.h>

namespace {

using KitSegmentLoaderTest = LevelDataFixture;

constexpr SegmentSpawnLoc kPublished[] = {
    SegmentSpawnLoc::City,     SegmentSpawnLoc::City2,     SegmentSpawnLoc::Park,
    SegmentSpawnLoc::Park2,    SegmentSpawnLoc::FromCity,  SegmentSpawnLoc::FromCity2,
    SegmentSpawnLoc::FromPark, SegmentSpawnLoc::FromPark2, SegmentSpawnLoc::Tutorial,
};

// at() throws for a location without a list, so a missing list fails the test instead of springing
// up empty.
const TrkSegmentManager::SegmentList& List(SegmentSpawnLoc location) {
  return TrkSegmentManager::Segments.at(location);
}

TEST_F(KitSegmentLoaderTest, SegmentsArePublishedPerLocation) {
  KitTileLoader::Load("Fixture_tiles");
  KitSegmentLoader::Load("Fixture_segments");

  // Nine lists; Anywhere's own is not published.
  EXPECT_EQ(TrkSegmentManager::Segments.size(), 9u);
  EXPECT_FALSE(TrkSegmentManager::Segments.count(SegmentSpawnLoc::Anywhere));
  EXPECT_FALSE(TrkSegmentManager::HasSortedLists);

  // The location-less segment is first everywhere, as one record, so that a
  // lock taken through one list holds in all of them.
  const TrkSegment* anywhere = List(SegmentSpawnLoc::City).at(0).get();
  for (SegmentSpawnLoc location : kPublished) {
    // An assertion rather than an expectation, because the next line reads element 0.
    ASSERT_FALSE(List(location).empty()) << ToString(location);
    EXPECT_EQ(List(location)[0].get(), anywhere) << ToString(location);
  }

  // City's EditorDev segment is skipped, and its unknown tile never looked up.
  EXPECT_EQ(List(SegmentSpawnLoc::City).size(), 1u);
  // A size of 1 means that only the shared location-less segment is here.
  EXPECT_EQ(List(SegmentSpawnLoc::Tutorial).size(), 1u);
  ASSERT_EQ(List(SegmentSpawnLoc::FromPark).size(), 2u);  // EditorDev false keeps it
  EXPECT_EQ(List(SegmentSpawnLoc::FromPark)[1]->Definitions.at(0).get(), &Tile("Park To City"));

  ASSERT_EQ(List(SegmentSpawnLoc::Park).size(), 2u);
  // Index 1, since index 0 holds the location-less segment.
  const TrkSegment& twice = *List(SegmentSpawnLoc::Park)[1];
  ASSERT_EQ(twice.Definitions.size(), 3u);
  const KitTile* straight = &Tile("Park Straight 1");
  // The segment uses this tile twice. Both entries point at one record, in file order, with
  // neither a copy made nor the repeat dropped.
  EXPECT_EQ(twice.Definitions[0].get(), straight);
  EXPECT_EQ(twice.Definitions[1].get(), &Tile("Park Crossroad"));
  EXPECT_EQ(twice.Definitions[2].get(), straight);
  EXPECT_EQ(twice.MinSpawnDistance, 0.5f);
  EXPECT_EQ(twice.MaxSpawnDistance, 0.6f);
  EXPECT_EQ(twice.TimeUntilNextAllowed, 10.0f);
  EXPECT_TRUE(twice.CanUseSegment);
}

TEST_F(KitSegmentLoaderTest, SegmentsOutliveTheTileLoader) {
  KitTileLoader::Load("Fixture_tiles");
  KitSegmentLoader::Load("Fixture_segments");
  scene.Destroy(tileLoader->sceneObject());
  scene.EndFrame();
  ASSERT_EQ(KitTileLoader::tileList(), nullptr);
  // The loader's list is gone by now, so the name can be read only if the segment shares ownership
  // of its tiles.
  EXPECT_EQ(List(SegmentSpawnLoc::Park)[1]->Definitions[1]->Name, "Park Crossroad");
}

TEST_F(KitSegmentLoaderTest, PublishingTwiceIsRefusedAndChangesNothing) {
  KitTileLoader::Load("Fixture_tiles");
  KitSegmentLoader::Load("Fixture_segments");
  const TrkSegment* first = List(SegmentSpawnLoc::Park)[0].get();
  // Set by hand, so that a load which cleared the flag before throwing would be noticed.
  TrkSegmentManager::HasSortedLists = true;
  EXPECT_THROW(KitSegmentLoader::Load("Fixture_segments"), LevelDataError);
  EXPECT_EQ(List(SegmentSpawnLoc::Park).size(), 2u);
  EXPECT_EQ(List(SegmentSpawnLoc::Park)[0].get(), first);
  EXPECT_TRUE(TrkSegmentManager::HasSortedLists);
}

TEST(KitSegmentLoaderWithoutInstanceTest, LoadDoesNothing) {
  // Segments is static and outlives a test, so it is reset before checking that the load added
  // nothing.
  TrkSegmentManager::EditorReset();
  ASSERT_EQ(KitSegmentLoader::Instance(), nullptr);
  EXPECT_NO_THROW(KitSegmentLoader::Load("Fixture_segments"));
  EXPECT_TRUE(TrkSegmentManager::Segments.empty());
}

}  // namespace
