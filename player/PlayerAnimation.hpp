#pragma once
// Keeps the rider model's clips in step with what the rider does. Made by the
// player controller for each run model; the model's Animator plays and
// cross-fades by name, its ClipPlayer answers which clips are playing. Besides
// the clips it keeps an animation state of its own that the riding logic
// consults and that the per-frame check uses to repair the clip when a
// one-shot has ended.
#include "core/GameEnums.hpp"
#include "core/TrkObstacleDefinition.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/base/Routine.hpp"

#include <string_view>

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

// The lane-change sound; the audio controller implements it.
class IDodgeSound {
 public:
  virtual ~IDodgeSound() = default;
  virtual void PlayDodge() = 0;

 protected:
  IDodgeSound() = default;
  IDodgeSound(const IDodgeSound&) = default;
  IDodgeSound& operator=(const IDodgeSound&) = default;
};

class PlayerAnimation {
 public:
  enum class AnimationState : int {
    RUNNING = 0,
    RAMP_RUNNING = 1,
    JUMPING = 2,
    DOUBLE_JUMPING = 3,
    FALLING = 4,
    SLIDING = 5,
    HIT_LARGE = 6,
    HIT_MOVING = 7,
    HIT_JUMP = 8,
    HIT_DUCK = 9,
    STUMBLE_LEFT = 10,
    STUMBLE_RIGHT = 11,
    HELMET_HIT = 12,
    RAMP_JUMP = 13,
    SUPER_BOOST = 14,
    RIDE_DEATH_ROCKET = 15,
  };
  using AnimationType = TrkObstacleDefinition::AnimationType;

  // Animator and clip player are taken from the model (its root or below); a model without
  // them is animated by nobody and every operation only keeps the state.
  explicit PlayerAnimation(engine::SceneObject& model, IDodgeSound* dodgeSound = nullptr);
  PlayerAnimation(const PlayerAnimation&) = delete;
  PlayerAnimation& operator=(const PlayerAnimation&) = delete;

  void PlayRun();
  void ChangeLane(bool left, bool IsOnGround);
  void Jump();
  void DoubleJump();
  // Every movement step: the vertical velocity, whether the rider is dead and
  // the bike's clearance above the ground.
  void JumpDrop(float m_PlayerJumpVelocity, bool IsDead, float distance);
  void JumpLand();
  void RampJump();
  void Slide(bool onBelly);
  void CheckSlide();
  void Stumble(bool left);
  void PlayDeathAnim(AnimationType deathAnim);
  void HelmetHit();
  void StartBoost();
  void PlayBoost();
  void EndBoost();
  void StopHelicopter();
  void StartDeathRocket();
  void StopDeathRocket();
  void PauseAnimation();
  void ResumeAnimation();
  void UpdateAnimationSpeeds(float PlayerUpdateTimeMultiplier);
  void CheckRightAnimationPlaying(bool IsOnGround, PlayerState currentState);
  void PlayPlayerAnimation(std::string_view anim, bool crossfade, float crossFadeDuration);
  // Every 15 seconds a glance over the shoulder while riding; not started by
  // the game.
  engine::Routine LookBack();

  void SetDodgeSound(IDodgeSound* sound) { dodgeSound_ = sound; }

  AnimationState m_playerAnimationState = AnimationState::RUNNING;
  PlayerState currentPlayerState = PlayerState::Running;
  bool playedStartRun = false;
  engine::Animator* m_playerAnimator = nullptr;
  engine::Transform* playerTransform = nullptr;

  static constexpr float kStartSpeed = 0.5f;
  static constexpr float kCrossFade = 0.3f;
  static constexpr float kDropCrossFade = 0.175f;
  static constexpr float kDropClearance = 0.75f;
  static constexpr float kLookBackInterval = 15.0f;

 private:
  // Clip ids found once, so the per-frame checks never look up a name.
  struct Clips {
    engine::ClipId run, headTurn, turnLeft, turnRight, jump1, jump2, jump3, drop, slide1, slide2, slide3,
        stumble, crash1, basket, deathRocketStart, deathRocketRide, deathRocketEnd;
  };

  bool Playing(engine::ClipId id) const;
  void Start(engine::ClipId id);
  void Fade(engine::ClipId id, float duration);

  engine::ClipPlayer* player_ = nullptr;
  IDodgeSound* dodgeSound_ = nullptr;
  Clips clips_;
};
