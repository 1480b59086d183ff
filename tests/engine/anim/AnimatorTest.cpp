/*
 * Plays clips through an Animator that drives a ClipPlayer, and checks the weights and the arm's
 * pose that come out. The rig supplies the clips, the player and the animated parts, and Run moves
 * all of them forward by a number of seconds, so each expected value follows from the time run so
 * far. Fades count on the animator's clock, which its speed scales and disabling it halts. The
 * last test builds its own scene instead, because it needs an Animator with no ClipPlayer beside
 * it.
 */
#include "engine/anim/Animator.hpp"

#include "engine/base/Log.hpp"
#include "tests/engine/anim/AnimRig.hpp"

#include <gtest/gtest.h>

using namespace engine;
using anim_test::AnimRig;

TEST_F(AnimRig, CrossFadeMovesTheWeightsLinearlyOverTheFade) {
  animator->Play("slide");
  EXPECT_EQ(animator->CurrentStateName(), "slide");
  Run(0.5f);
  animator->CrossFade("lift", 0.5f);
  EXPECT_EQ(animator->CurrentStateName(), "lift");
  EXPECT_TRUE(animator->IsInTransition());

  const ClipId slide = player->Find("slide"), lift = player->Find("lift");
  struct Sample {
    float after;  // seconds into the fade
    float slideWeight, liftWeight;
  } samples[] = {{0.1f, 0.8f, 0.2f}, {0.25f, 0.5f, 0.5f}, {0.4f, 0.2f, 0.8f}};
  // Run takes a duration, while the samples are measured from the start of the fade, so each pass
  // runs the difference: 0.1, 0.15 and 0.15 s.
  float done = 0.0f;
  for (const Sample& s : samples) {
    Run(s.after - done);
    done = s.after;
    EXPECT_NEAR(player->Weight(slide), s.slideWeight, 1e-3f) << s.after;
    EXPECT_NEAR(player->Weight(lift), s.liftWeight, 1e-3f) << s.after;
    EXPECT_NEAR(animator->BlendWeight(), s.liftWeight, 1e-3f);
  }
  // At 0.25 s into the fade the pose was the even mix; check the mix at 0.4:
  // slide at 0.9 s (x 9) weighs 0.2, lift at 0.4 s (y 1.6) weighs 0.8.
  EXPECT_NEAR(arm->localPosition().x, 1.8f, 1e-2f);
  // 0.8 x 1.6 = 1.28.
  EXPECT_NEAR(arm->localPosition().y, 1.28f, 1e-2f);

  // Brings the fade to its full 0.5 s. The pose is then lift alone at 0.5 s, with nothing of slide
  // left in x.
  Run(0.1f);
  EXPECT_NEAR(player->Weight(slide), 0.0f, 1e-6f);
  EXPECT_NEAR(player->Weight(lift), 1.0f, 1e-6f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(arm->localPosition().x, 0.0f, 1e-3f);
  EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-2f);
}

TEST_F(AnimRig, AFadeOverAFadeKeepsTheWeightsSummingToOne) {
  animator->Play("slide");
  animator->CrossFade("lift", 0.4f);
  Run(0.2f);
  // Starts when the first fade is half done. After 0.2 of its 0.4 s spin holds 0.5, and the two
  // older clips must share the other half.
  animator->CrossFade("spin", 0.4f);
  Run(0.2f);
  const float sum = player->Weight("slide") + player->Weight("lift") + player->Weight("spin");
  EXPECT_NEAR(sum, 1.0f, 1e-4f);
  EXPECT_NEAR(player->Weight("spin"), 0.5f, 1e-3f);
  Run(0.2f);
  EXPECT_NEAR(player->Weight("spin"), 1.0f, 1e-6f);
  EXPECT_NEAR(player->Weight("slide") + player->Weight("lift"), 0.0f, 1e-6f);
}

TEST_F(AnimRig, AnimatorSpeedScalesClipsAndFades) {
  animator->SetSpeed(0.5f);
  animator->Play("slide");
  // At half speed one second moves the clip 0.5 s, which puts x at 5.
  Run(1.0f);
  EXPECT_NEAR(arm->localPosition().x, 5.0f, 1e-3f);
  animator->CrossFade("lift", 0.5f);
  Run(0.5f);  // half the fade on the animator's clock
  EXPECT_NEAR(player->Weight("lift"), 0.5f, 1e-3f);
  // The animator's speed and a clip's own rate multiply.
  animator->SetSpeed(2.0f);
  player->SetSpeed("lift", 0.5f);
  Run(0.5f);
  // Lift had 0.25 s from the half-speed run; the last one adds 0.5 x 2 x 0.5 = 0.5 s.
  EXPECT_NEAR(player->ClipTime(player->Find("lift")), 0.25 + 0.5, 1e-3);
}

TEST_F(AnimRig, ADisabledAnimatorAdvancesNothingAndResumesWhereItStopped) {
  animator->Play("slide");
  animator->CrossFade("lift", 0.5f);
  Run(0.25f);
  const Vector3 held = arm->localPosition();
  animator->SetEnabled(false);
  // Longer than the 0.25 s of fade still to go, so a fade that ran on would show as a weight of 1.
  Run(1.0f);
  EXPECT_NEAR(arm->localPosition().x, held.x, 1e-6f);
  EXPECT_NEAR(arm->localPosition().y, held.y, 1e-6f);
  EXPECT_TRUE(player->IsPlaying("lift"));
  EXPECT_NEAR(player->Weight("lift"), 0.5f, 1e-3f);
  // Still playable while disabled; nothing moves until it is enabled again.
  animator->SetEnabled(true);
  Run(0.25f);
  EXPECT_NEAR(player->Weight("lift"), 1.0f, 1e-6f);
  EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-2f);
}

TEST(Animator, WithoutAClipPlayerItWarnsOnceAndDoesNothing) {
  auto tmpl =
      anim_test::MakeTemplate(R"({"name": "Bare", "components": [{"type": "Animator", "speed": 0.25}]})");
  // Installed before the object is instantiated, so the count of one covers waking, both calls and
  // the step.
  CapturingLogSink log;
  Scene scene;
  FrameLoop loop(scene);
  Animator* a = scene.Instantiate(*tmpl).GetComponent<Animator>();
  ASSERT_TRUE(a);
  EXPECT_FLOAT_EQ(a->speed(), 0.25f);
  a->Play("run");
  a->CrossFade("run", 0.3f);
  loop.Step(0.1f);
  EXPECT_EQ(a->CurrentStateName(), "");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
