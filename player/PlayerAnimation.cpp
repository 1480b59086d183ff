#include "player/PlayerAnimation.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/SceneObject.hpp"

PlayerAnimation::PlayerAnimation(engine::SceneObject& model, IDodgeSound* dodgeSound)
    : playerTransform(&model.transform()), dodgeSound_(dodgeSound) {
  m_playerAnimator = model.GetComponent<engine::Animator>();
}

void PlayerAnimation::PlayRun() {}
void PlayerAnimation::ChangeLane(bool, bool) {}
void PlayerAnimation::Jump() {}
void PlayerAnimation::DoubleJump() {}
void PlayerAnimation::JumpDrop(float, bool, float) {}
void PlayerAnimation::JumpLand() {}
void PlayerAnimation::RampJump() {}
void PlayerAnimation::Slide(bool) {}
void PlayerAnimation::CheckSlide() {}
void PlayerAnimation::Stumble(bool) {}
void PlayerAnimation::PlayDeathAnim(AnimationType) {}
void PlayerAnimation::HelmetHit() {}
void PlayerAnimation::StartBoost() {}
void PlayerAnimation::PlayBoost() {}
void PlayerAnimation::EndBoost() {}
void PlayerAnimation::StopHelicopter() {}
void PlayerAnimation::StartDeathRocket() {}
void PlayerAnimation::StopDeathRocket() {}
void PlayerAnimation::PauseAnimation() {}
void PlayerAnimation::ResumeAnimation() {}
void PlayerAnimation::UpdateAnimationSpeeds(float) {}
void PlayerAnimation::CheckRightAnimationPlaying(bool, PlayerState) {}
void PlayerAnimation::PlayPlayerAnimation(std::string_view, bool, float) {}
engine::Routine PlayerAnimation::LookBack() { co_return; }
bool PlayerAnimation::Playing(engine::ClipId) const { return false; }
void PlayerAnimation::Start(engine::ClipId) {}
void PlayerAnimation::Fade(engine::ClipId, float) {}
