/*
 * Checks how the single instance of a type is looked up in the current scene: a missing one is
 * created with a warning, a placed one is returned quietly. Each test makes a local scene current
 * and clears that pointer at the end, before the scene goes out of scope.
 */
#include "core/Singleton.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

namespace {
class Jukebox : public Singleton<Jukebox> {};
class Radio : public Singleton<Radio> {};
}  // namespace

TEST(Singleton, CreatesOneInstanceWithAWarningWhenTheSceneHasNone) {
  engine::CapturingLogSink log;
  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);

  Jukebox* first = Jukebox::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Jukebox::Instance(), first);
  EXPECT_EQ(scene.objectCount(), 1u);
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("An instance of"));
  EXPECT_TRUE(log.Contains("Jukebox was needed in the scene, but there is none, so one was created"));

  // Destroying it forgets it instead of handing out a dangling pointer.
  scene.Destroy(first->sceneObject());
  scene.EndFrame();
  Jukebox* second = Jukebox::Instance();
  // Still one object: the destroyed one has left the scene and the second lookup has added exactly
  // one.
  EXPECT_EQ(scene.objectCount(), 1u);
  EXPECT_EQ(second->sceneObject().scene().objectCount(), 1u);
  engine::Scene::SetCurrent(nullptr);
}

TEST(Singleton, FindsTheOneAlreadyInTheScene) {
  engine::CapturingLogSink log;
  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);
  Radio& placed = scene.CreateObject("radio").AddComponent<Radio>();
  EXPECT_EQ(Radio::Instance(), &placed);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  engine::Scene::SetCurrent(nullptr);
}
