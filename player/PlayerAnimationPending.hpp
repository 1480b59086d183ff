#pragma once
// The rider's animation. Until player/PlayerAnimation.hpp is in the tree, a
// stand-in with the same operations that does nothing, so the controller
// builds and rides; once the real header arrives it is used instead, and
// this file goes.
#if __has_include("player/PlayerAnimation.hpp")
#include "player/PlayerAnimation.hpp"
#else
#include "core/GameEnums.hpp"
#include "track/TrkObstacleDefinition.hpp"

#include <string_view>

namespace engine {
class SceneObject;
}

class PlayerAnimation {
 public:
  explicit PlayerAnimation(engine::SceneObject& /*model*/) {}

  void PlayRun() {}
  void ChangeLane(bool /*left*/, bool /*IsOnGround*/) {}
  void Jump() {}
  void DoubleJump() {}
  void JumpDrop(float /*velocity*/, bool /*IsDead*/, float /*distance*/) {}
  void JumpLand() {}
  void RampJump() {}
  void Slide(bool /*onBelly*/) {}
  void CheckSlide() {}
  void Stumble(bool /*left*/) {}
  void PlayDeathAnim(TrkObstacleDefinition::AnimationType /*deathAnim*/) {}
  void StartBoost() {}
  void PauseAnimation() {}
  void ResumeAnimation() {}
  void UpdateAnimationSpeeds(float /*PlayerUpdateTimeMultiplier*/) {}
  void CheckRightAnimationPlaying(bool /*IsOnGround*/, PlayerState /*currentState*/) {}
};
#endif
