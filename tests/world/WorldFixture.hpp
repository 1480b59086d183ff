/*
 * Sets things up in the order its tests depend on: component types are registered on construction,
 * then SetUp resets the shared run state and makes the scene current before adding the pool
 * manager. Tests then build models with MakeTemplate and let time pass with Frames.
 */
#pragma once
// A live scene with a pool manager, the run state at its start values and
// templates made from inline JSON, for the world-object tests.
#include "core/TempData.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "track/LevelDataComponents.hpp"
#include "world/PoolingManager.hpp"
#include "world/WorldObjectComponents.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class WorldFixture : public testing::Test {
 protected:
  WorldFixture() {
    engine::RegisterEngineComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    RegisterLevelDataComponents(registry);
    RegisterWorldObjectComponents(registry);
  }

  void SetUp() override {
    TempData::ResetToInitial();
    engine::Time::Reset();
    // A fixed seed starts each test from the same random sequence.
    engine::Random::InitState(7);
    engine::Scene::SetCurrent(&scene);
    managerObject = &scene.CreateObject("Pool");
    pool = &managerObject->AddComponent<PoolingManager>();
  }

  // The run state is static and outlives the fixture, so changes must not reach the next test.
  void TearDown() override { TempData::ResetToInitial(); }

  // Bad JSON records a failure and returns null, so callers that need the template should assert
  // on it.
  std::shared_ptr<const engine::Template> MakeTemplate(const std::string& json) {
    const auto parsed = engine::JsonValue::Parse(json);
    EXPECT_TRUE(parsed) << json;
    if (!parsed) return nullptr;
    return engine::Template::FromJson(*parsed, "Test/Inline", registry);
  }

  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) loop.Step(dt);
  }

  engine::ComponentRegistry registry;
  engine::Scene scene;
  // Declared after the scene it refers to, so it is destroyed first.
  engine::FrameLoop loop{scene};
  engine::SceneObject* managerObject = nullptr;
  PoolingManager* pool = nullptr;
};
