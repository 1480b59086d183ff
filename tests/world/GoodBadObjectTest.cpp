/*
 * Borrows a model from the pool, wraps it in an item and releases the item twice, to show that the
 * first call returns the model and the second does nothing.
 */
#include "world/GoodBadObject.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "world/KitManagedObject.hpp"
#include "world/PoolingManager.hpp"

#include <gtest/gtest.h>

TEST(GoodBadObjectTest, ReleaseGivesTheModelBackOnce) {
  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);
  scene.CreateObject("Pool").AddComponent<PoolingManager>();
  engine::SceneObject& prototype = scene.CreateObject("WaterItem");
  KitManagedObject* model = PoolingManager::Create(prototype, engine::Vector3(0, 0.3f, 12));
  ASSERT_NE(model, nullptr);

  GoodBadObject item(model, GoodBadType::Fire);
  EXPECT_EQ(item.type, GoodBadType::Fire);
  engine::CapturingLogSink log;
  item.Release();
  EXPECT_EQ(item.mesh, nullptr);
  EXPECT_FALSE(model->activeInScene());
  EXPECT_FALSE(model->sceneObject().activeSelf());
  item.Release();
  EXPECT_EQ(log.lines.size(), 0u);
  // The pool lends the same model out again.
  EXPECT_EQ(PoolingManager::Create(prototype), model);
  // The scene is local to this test, so the global pointer is cleared before the scene is
  // destroyed.
  engine::Scene::SetCurrent(nullptr);
}
