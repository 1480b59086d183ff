// The shipped riding model in a real run: the controller's swipes, jumps and
// pauses reach the model's clips.
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "player/PlayerAnimation.hpp"
#include "tests/player/PlayerFixture.hpp"

#include <gtest/gtest.h>

namespace {

class RiderAnimationRun : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Boot();
    if (HasFatalFailure()) return;
    player->RiderTemplate = engine::Resources::LoadTemplate("ToonDinosaurs/Velociraptor");
    ASSERT_TRUE(player->RiderTemplate);
    gm->StartNewGame();
    for (int i = 0; i < 600 && TempData::InCutscene; ++i) loop.Step(kDt);
    ClearTrack();
    clips = player->m_PlayerObject->GetComponent<engine::ClipPlayer>();
    ASSERT_TRUE(clips);
    ASSERT_TRUE(player->playerAnim);
  }

  bool Playing(const char* clip) const { return clips->IsPlaying(clip); }
  PlayerAnimation::AnimationState State() const { return player->playerAnim->m_playerAnimationState; }

  engine::ClipPlayer* clips = nullptr;
};

}  // namespace

TEST_F(RiderAnimationRun, RidesSwervesJumpsAndLandsOnItsClips) {
  Frames(10);
  EXPECT_TRUE(Playing("run"));
  EXPECT_FALSE(Playing("idle"));
  EXPECT_FLOAT_EQ(player->playerAnim->m_playerAnimator->speed(), 1.0f);

  Swipe(Swipe::SwipeDirection::Left);
  Frames(2);
  EXPECT_TRUE(Playing("turn left"));
  // The lean runs out and the per-frame check hands back to riding.
  EXPECT_TRUE(FramesUntil([&] { return Playing("run"); }, 60));
  EXPECT_EQ(State(), PlayerAnimation::AnimationState::RUNNING);

  Swipe(Swipe::SwipeDirection::Up);
  Frames(2);
  EXPECT_TRUE(Playing("jump1"));
  EXPECT_EQ(State(), PlayerAnimation::AnimationState::FALLING);
  // High enough on the way down for the drop clip, then back to riding.
  EXPECT_TRUE(FramesUntil([&] { return Playing("drop"); }, 90));
  EXPECT_GT(Height(), 0.75f);
  EXPECT_TRUE(FramesUntil([&] { return Playing("run"); }, 90));
  EXPECT_LT(Height(), 0.05f);
  EXPECT_EQ(State(), PlayerAnimation::AnimationState::RUNNING);
}

TEST_F(RiderAnimationRun, PausingHoldsTheModelsClips) {
  Frames(10);
  TempData::IsPaused = true;
  player->PauseOrResumeAnimation();
  const double at = clips->ClipTime(clips->Find("run"));
  Frames(30);
  EXPECT_NEAR(clips->ClipTime(clips->Find("run")), at, 1e-9);
  TempData::IsPaused = false;
  player->PauseOrResumeAnimation();
  Frames(5);
  EXPECT_GT(clips->ClipTime(clips->Find("run")), at);
}
