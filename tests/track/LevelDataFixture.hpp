/*
 * Gives each test a new scene with live loaders and clears the static segment lists before and
 * after it. Loading is left to the tests.
 */
#pragma once
// A scene with both level-data loaders over the fixture resources, and a
// scheduler with nothing published.
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "track/KitSegmentLoader.hpp"
#include "track/KitTileLoader.hpp"
#include "track/TrkSegmentManager.hpp"

#include <gtest/gtest.h>

#include <string>

class LevelDataFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(std::string(PEDALOSAUR_TEST_FIXTURES) + "/LevelData");
    TrkSegmentManager::EditorReset();
    // Starts as true so that a test can see publishing set it to false.
    TrkSegmentManager::HasSortedLists = true;
    engine::SceneObject& level = scene.CreateObject("Level Data");
    tileLoader = &level.AddComponent<KitTileLoader>();
    segmentLoader = &level.AddComponent<KitSegmentLoader>();
  }
  void TearDown() override {
    TrkSegmentManager::EditorReset();
    engine::Resources::Clear();
  }

  const KitTile& Tile(const std::string& name) const { return *tileLoader->tiles().at(name); }

  engine::Scene scene;
  // Both pointers are borrowed from the scene and dangle once a test has destroyed the level
  // object.
  KitTileLoader* tileLoader = nullptr;
  KitSegmentLoader* segmentLoader = nullptr;
};
