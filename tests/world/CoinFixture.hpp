#pragma once
// A minimal coin scene: one manager with one-object coin templates, a fixed
// frame time and a fresh run state.
#include "core/TempData.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "track/stCell.hpp"
#include "world/Coin.hpp"
#include "world/GameCoinManager.hpp"

#include <gtest/gtest.h>

#include <memory>

class CoinFixture : public testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    TempData::ResetToInitial();
    engine::Random::InitState(7);
    engine::Scene::SetCurrent(&scene);
    manager = &scene.CreateObject("Coin Manager").AddComponent<GameCoinManager>();
    manager->CoinTemplate = MakeTemplate("TestCoin");
    manager->SpecialCoinTemplate = MakeTemplate("TestShinyCoin");
    Frame();
  }

  void TearDown() override {
    TempData::ResetToInitial();
    engine::Scene::SetCurrent(nullptr);
  }

  static std::shared_ptr<const engine::Template> MakeTemplate(const char* name) {
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    const auto json = engine::JsonValue::Parse(fmt::format(
        R"({{"name":"{}","components":[{{"type":"Shape","shape":"disc","size":[0.5,0.05,0.5]}}]}})", name));
    return engine::Template::FromJson(*json, name, registry);
  }

  // Advances the frame time only; each test steps what it tests.
  static void Frame(float dt = kDt) { engine::Time::BeginFrame(dt); }

  engine::Scene scene;
  GameCoinManager* manager = nullptr;
};

// A bare cell leading north; tests link neighbours themselves.
inline stCell NewCell(float z = 0.0f) {
  return stCell(engine::Vector3(0.0f, 0.0f, z), enCellDir::North, enCellType::Run, nullptr);
}

inline void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected,
                       float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Yaw angle in degrees (0..360) of a rotation about the vertical axis.
inline float YawOf(const engine::Quaternion& q) {
  const engine::Vector3 f = q * engine::math::Forward;
  float deg = std::atan2(f.x, f.z) * engine::math::Rad2Deg;
  return deg < 0.0f ? deg + 360.0f : deg;
}
