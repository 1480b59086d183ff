#pragma once
#include "core/TrkObstacleDefinition.hpp"
#include "engine/scene/Component.hpp"

// What an obstacle model says about being hit: the player's hit animation,
// the hit sound and the looping sound. The Default values come from the
// model's template; the current ones are set per placement from the tile's
// obstacle definition, or reset to the defaults where it says DEFAULT.
class ObstacleOverride : public engine::ComponentOf<ObstacleOverride> {
 public:
  using AnimationType = TrkObstacleDefinition::AnimationType;
  using HitSound = TrkObstacleDefinition::HitSound;
  using IdleSound = TrkObstacleDefinition::IdleSound;

  AnimationType animationToPlay = AnimationType::DEFAULT;
  AnimationType DefaultAnimationToPlay = AnimationType::DEFAULT;
  HitSound hitSoundToPlay = HitSound::DEFAULT;
  HitSound DefaultHitSoundToPlay = HitSound::DEFAULT;
  IdleSound idleSoundToPlay = IdleSound::DEFAULT;
  IdleSound DefaultIdleSoundToPlay = IdleSound::DEFAULT;

  void ResetAnimationToDefault() { animationToPlay = DefaultAnimationToPlay; }
  void ResetHitSoundToDefault() { hitSoundToPlay = DefaultHitSoundToPlay; }
  void ResetIdleSoundToDefault() { idleSoundToPlay = DefaultIdleSoundToPlay; }

  // {"type": "ObstacleOverride", "animation": "HIT_LARGE", "hitSound": "METAL",
  //  "idleSound": "DEFAULT"}: the Default values by name. An unknown name is
  // logged and leaves that value at DEFAULT, as template faults do.
  void Configure(const engine::JsonValue& json) override;
};
