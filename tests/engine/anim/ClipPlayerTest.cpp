#include "engine/anim/ClipPlayer.hpp"

#include "engine/anim/AnimationClips.hpp"
#include "engine/base/Log.hpp"
#include "tests/engine/anim/AnimRig.hpp"

#include <gtest/gtest.h>

using namespace engine;
using anim_test::AnimRig;

namespace {

// Where the hand's forward axis points after its turn.
Vector3 Facing(const Transform& t) { return t.localRotation() * Vector3(0, 0, 1); }

void ExpectYaw(const Transform& t, float degrees) {
  const Vector3 want = math::Euler(0.0f, degrees, 0.0f) * Vector3(0, 0, 1);
  const Vector3 got = Facing(t);
  EXPECT_NEAR(got.x, want.x, 1e-3f) << degrees;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << degrees;
}

}  // namespace

TEST_F(AnimRig, OneShotsSampleTheirKeysAndEndHoldingTheLastPose) {
  player->Play("slide");
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 2.5f, 1e-3f);
  EXPECT_TRUE(player->IsPlaying("slide"));
  Run(1.0f);
  EXPECT_NEAR(arm->localPosition().x, 10.0f, 1e-4f);
  EXPECT_FALSE(player->IsPlaying("slide"));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_NEAR(player->NormalizedTime(player->Find("slide")), 1.0, 1e-6);
  Run(0.5f);
  EXPECT_NEAR(arm->localPosition().x, 10.0f, 1e-4f);
}

TEST_F(AnimRig, LoopsWrapAndKeepPlaying) {
  player->Play("spin");
  Run(0.5f);
  ExpectYaw(*hand, 90.0f);
  Run(0.5f);
  ExpectYaw(*hand, 180.0f);
  Run(1.5f);  // 2.5 s: a quarter into the second loop
  ExpectYaw(*hand, 90.0f);
  EXPECT_TRUE(player->IsPlaying("spin"));
  EXPECT_NEAR(player->NormalizedTime(player->Find("spin")), 1.25, 1e-3);
  // Other parts are untouched by a clip that does not name them.
  EXPECT_NEAR(arm->localPosition().x, 0.0f, 1e-6f);
}

TEST_F(AnimRig, IsPlayingAnswers) {
  const ClipId slide = player->Find("slide"), lift = player->Find("lift"), spin = player->Find("spin");
  EXPECT_FALSE(player->IsPlaying(slide));
  player->Play(slide);
  player->Play(spin);  // Play takes the others out
  EXPECT_FALSE(player->IsPlaying(slide));
  EXPECT_TRUE(player->IsPlaying(spin));
  player->CrossFade(lift, 0.5f);  // the fading clip stops counting at once
  EXPECT_FALSE(player->IsPlaying(spin));
  EXPECT_TRUE(player->IsPlaying(lift));
  player->Stop(lift);
  EXPECT_FALSE(player->IsPlaying(lift));
  EXPECT_FALSE(player->IsPlaying(ClipId{}));
  EXPECT_FALSE(player->IsPlaying(ClipId{99}));
}

TEST_F(AnimRig, PlayingAClipAgainGoesOnWhereItIs) {
  player->Play("slide");
  Run(0.5f);
  player->Play("slide");
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 7.5f, 1e-3f);
  // Once it has ended it starts over.
  Run(1.0f);
  player->Play("slide");
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 2.5f, 1e-3f);
}

TEST_F(AnimRig, RewindRestartsAPlayingClip) {
  player->Play("slide");
  Run(0.5f);
  player->Rewind("slide");
  EXPECT_TRUE(player->IsPlaying("slide"));
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 2.5f, 1e-3f);
  // Rewinding everything does the same to each clip.
  Run(0.5f);
  player->Rewind();
  Run(0.1f);
  EXPECT_NEAR(arm->localPosition().x, 1.0f, 1e-3f);
}

TEST_F(AnimRig, ARewoundClipFadedInBlendsFromThePoseOnDisplay) {
  player->Play("slide");
  Run(0.5f);  // x = 5
  player->Rewind("slide");
  player->CrossFade("slide", 0.5f);
  EXPECT_NEAR(arm->localPosition().x, 5.0f, 1e-3f);  // no jump back to 0
  Run(0.25f);
  // Half the old pose (5), half the restarted clip at 0.25 s (2.5).
  EXPECT_NEAR(arm->localPosition().x, 3.75f, 1e-3f);
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 5.0f, 1e-3f);  // fully the clip, at 0.5 s
  EXPECT_FALSE(player->IsFadingIn(player->Find("slide")));
}

TEST_F(AnimRig, StopKeepsThePoseAndTheNextFadeStartsFromIt) {
  player->Play("slide");
  Run(0.5f);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  Run(0.5f);
  EXPECT_NEAR(arm->localPosition().x, 5.0f, 1e-3f);
  player->CrossFade("lift", 0.5f);
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 2.5f, 1e-3f);
  EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-3f);
  // Stopped clips are rewound: the next play starts at the beginning.
  player->Play("slide");
  Run(0.1f);
  EXPECT_NEAR(arm->localPosition().x, 1.0f, 1e-3f);
}

TEST_F(AnimRig, PerClipSpeedScalesItsTimeAndOutlivesRestarts) {
  player->SetSpeed("slide", 2.0f);
  EXPECT_FLOAT_EQ(player->Speed("slide"), 2.0f);
  EXPECT_FLOAT_EQ(player->Speed("lift"), 1.0f);
  player->Play("slide");
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 5.0f, 1e-3f);
  player->Stop();
  player->Play("slide");
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 5.0f, 1e-3f);
  Run(0.25f);
  EXPECT_FALSE(player->IsPlaying("slide"));  // ended at half a second
}

TEST_F(AnimRig, UnknownClipsAreReportedOnceAndIgnored) {
  CapturingLogSink log;
  EXPECT_FALSE(player->Find("nope"));
  player->Play("nope");
  player->CrossFade("nope", 0.3f);
  player->Rewind("nope");
  player->SetSpeed("nope", 3.0f);
  EXPECT_FALSE(player->IsPlaying("nope"));
  EXPECT_FALSE(player->HasClip("nope"));
  EXPECT_TRUE(player->HasClip("spin"));
  int reports = 0;
  for (const auto& line : log.lines) reports += line.text.find("no clip \"nope\"") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST(ClipPlayer, AClipPlayerAloneStepsItselfAndPlaysItsStartClip) {
  // The menu's idle models carry no animator.
  auto tmpl = anim_test::MakeTemplate(R"({"name": "Idle", "components": [
    {"type": "AnimationClips", "clips": [{"name": "breathe", "length": 2, "loop": true, "tracks": [
      {"part": "Chest", "keys": [{"t": 0, "scale": [1, 1, 1]}, {"t": 1, "scale": [1, 1.2, 1]}, {"t": 2, "scale": [1, 1, 1]}]},
      {"part": "Ghost", "keys": [{"t": 0, "position": [0, 1, 0]}]}]},
      {"name": "wave", "length": 1, "tracks": [{"part": "Chest", "keys": [{"t": 0, "rotation": [0, 0, 0]}]}]}]},
    {"type": "ClipPlayer", "play": "breathe"}],
    "children": [{"name": "Chest"}]})");
  CapturingLogSink log;
  Time::Reset();
  Scene scene;
  FrameLoop loop(scene);
  SceneObject& idle = scene.Instantiate(*tmpl);
  SceneObject& other = scene.Instantiate(*tmpl);
  SceneObject& waving = scene.Instantiate(*tmpl);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Ghost\", which is not there"));
  // A clip started before the first frame is not replaced by the start clip.
  waving.GetComponent<ClipPlayer>()->Play("wave");
  for (int i = 0; i < 10; ++i) loop.Step(0.05f);
  EXPECT_TRUE(idle.GetComponent<ClipPlayer>()->IsPlaying("breathe"));
  EXPECT_TRUE(waving.GetComponent<ClipPlayer>()->IsPlaying("wave"));
  EXPECT_FALSE(waving.GetComponent<ClipPlayer>()->IsPlaying("breathe"));
  EXPECT_NEAR(idle.transform().Find("Chest")->localScale().y, 1.1f, 1e-3f);
  // Copies share the parsed clips but play on their own.
  EXPECT_EQ(&idle.GetComponent<AnimationClips>()->set(), &other.GetComponent<AnimationClips>()->set());
  other.GetComponent<ClipPlayer>()->Stop();
  loop.Step(0.5f);
  EXPECT_NEAR(idle.transform().Find("Chest")->localScale().y, 1.2f, 1e-3f);
  EXPECT_NEAR(other.transform().Find("Chest")->localScale().y, 1.1f, 1e-3f);
}
