/*
 * Builds the component by its type name through a registry, configures it from JSON and reads the
 * result. Configure fills the Default fields; the current values change when a Reset method copies
 * a default over them.
 */
#include "world/ObstacleOverride.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "track/LevelDataComponents.hpp"

#include <gtest/gtest.h>

namespace {

using Override = ObstacleOverride;

std::unique_ptr<Override> Configured(const char* json) {
  engine::ComponentRegistry registry;
  RegisterLevelDataComponents(registry);
  std::unique_ptr<engine::Component> c = registry.Create("ObstacleOverride");
  auto* o = dynamic_cast<Override*>(c.get());
  if (!o) return nullptr;
  // Both o and c point at the same object. c lets go before the new pointer takes over, or the
  // object would be deleted twice; if the cast fails, c still owns it and frees it.
  c.release();
  o->Configure(*engine::JsonValue::Parse(json));
  return std::unique_ptr<Override>(o);
}

TEST(ObstacleOverrideTest, TemplateSetsTheDefaultsThatResetsCopy) {
  const auto o = Configured(
      R"({"type":"ObstacleOverride","animation":"HIT_LARGE","hitSound":"METAL","idleSound":"BUS_STATIONARY"})");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->DefaultAnimationToPlay, Override::AnimationType::HIT_LARGE);
  EXPECT_EQ(o->DefaultHitSoundToPlay, Override::HitSound::METAL);
  EXPECT_EQ(o->DefaultIdleSoundToPlay, Override::IdleSound::BUS_STATIONARY);
  // The current values wait for a placement.
  EXPECT_EQ(o->animationToPlay, Override::AnimationType::DEFAULT);
  EXPECT_EQ(o->hitSoundToPlay, Override::HitSound::DEFAULT);
  EXPECT_EQ(o->idleSoundToPlay, Override::IdleSound::DEFAULT);

  // Template copies carry the configuration.
  const std::unique_ptr<engine::Component> clone = o->Clone();
  auto& copy = dynamic_cast<Override&>(*clone);
  // A value that is neither DEFAULT nor the configured one shows that the reset overwrites it.
  copy.animationToPlay = Override::AnimationType::SWIM;
  copy.ResetAnimationToDefault();
  copy.ResetHitSoundToDefault();
  copy.ResetIdleSoundToDefault();
  EXPECT_EQ(copy.animationToPlay, Override::AnimationType::HIT_LARGE);
  EXPECT_EQ(copy.hitSoundToPlay, Override::HitSound::METAL);
  EXPECT_EQ(copy.idleSoundToPlay, Override::IdleSound::BUS_STATIONARY);
}

TEST(ObstacleOverrideTest, UnknownNameIsLoggedAndStaysDefault) {
  engine::CapturingLogSink log;
  const auto o = Configured(R"({"type":"ObstacleOverride","animation":"hit_large","hitSound":"WOOD"})");
  ASSERT_TRUE(o);
  // Names must match in case, and this bad entry does not stop the valid hit sound from being
  // applied.
  EXPECT_EQ(o->DefaultAnimationToPlay, Override::AnimationType::DEFAULT);
  EXPECT_EQ(o->DefaultHitSoundToPlay, Override::HitSound::WOOD);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/animation"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "hit_large"));
}

}  // namespace
