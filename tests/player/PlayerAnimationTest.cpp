/*
 * Drives PlayerAnimation against a real scene, with a model built from JSON whose clips are short
 * enough to run out within a test. A test calls an operation, steps the frame loop to let clips
 * and fades advance, then reads the clip from the Animator and ClipPlayer and the state from
 * PlayerAnimation's own fields. Those fields are also written directly to set up a situation
 * without playing through to it. Timing matters throughout, as the waits are chosen to end inside
 * or just past a clip's length. The last test does without the model and checks a PlayerAnimation
 * that found no animator.
 */
#include "player/PlayerAnimation.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/base/Format.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Routine.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::ClipId;
using State = PlayerAnimation::AnimationState;
using AnimType = PlayerAnimation::AnimationType;

namespace {

// One row of the clip table below. The length is in seconds and the tests' waits depend on it, so
// changing one means checking the waits that use that clip.
struct ClipSpec {
  const char* name;
  float length;
  bool loop;
};

// Short one-shots so a test can let them run out.
constexpr ClipSpec kClips[] = {
    {"run", 0.5f, true},
    {"head turn", 0.5f, false},
    {"turn left", 0.4f, false},
    {"turn right", 0.4f, false},
    {"jump1", 0.6f, false},
    {"jump2", 0.6f, false},
    {"jump3", 0.6f, false},
    {"drop", 0.5f, true},
    {"slide1", 0.5f, false},
    {"slide2", 0.5f, false},
    {"slide3", 0.5f, false},
    {"stumble", 0.5f, false},
    {"crash1", 1.0f, false},
    {"basket", 0.5f, true},
    {"DeathRocketStart", 0.5f, false},
    {"DeathRocketRide", 0.5f, true},
    {"DeathRocketEnd", 0.5f, false},
};

// Builds the model's description as text. Doubled braces are fmt's escape for a literal brace.
// Every clip gets one track with a key at 0 and one at its own length, so the motion spans the
// whole clip, and the track's part, "Body", is the child added at the end.
std::string RiderJson() {
  std::string clips;
  for (const ClipSpec& c : kClips) {
    if (!clips.empty()) clips += ",";
    clips += fmt::format(R"({{"name": "{}", "length": {}, "loop": {}, "tracks": [{{"part": "Body", "keys": [)"
                         R"({{"t": 0, "rotation": [0, 0, 0]}}, {{"t": {}, "rotation": [10, 0, 0]}}]}}]}})",
                         c.name, c.length, c.loop ? "true" : "false", c.length);
  }
  return R"({"name": "Rider", "components": [{"type": "AnimationClips", "clips": [)" + clips +
         R"(]}, {"type": "ClipPlayer"}, {"type": "Animator"}], "children": [{"name": "Body"}]})";
}

// Stands in for the dodge sound and counts the requests, so a test can tell an accepted lane
// change from a refused one.
class CountingDodge final : public IDodgeSound {
 public:
  void PlayDodge() override { ++played; }
  int played = 0;
};

// Owns the scene and the rider model and hands the tests short helpers for stepping time and
// asking about clips.
class PlayerAnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    // Must come before the template is read, because the JSON names its components by type and the
    // registry has to know them.
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    auto json = engine::JsonValue::Parse(RiderJson());
    // A fatal failure here leaves SetUp before the parsed value is dereferenced on the next line.
    ASSERT_TRUE(json);
    tmpl = engine::Template::FromJson(*json, "Test/Rider", engine::ComponentRegistry::Global());
    model = &scene.Instantiate(*tmpl);
    clipPlayer = model->GetComponent<engine::ClipPlayer>();
    animator = model->GetComponent<engine::Animator>();
    // Construction puts the animator at speed 0.5. The speed update that follows raises it to 1,
    // which the waits in the tests count on when they compare seconds with clip lengths.
    anim = std::make_unique<PlayerAnimation>(*model, &dodge);
    // As the rider's first frame does.
    anim->UpdateAnimationSpeeds(1.0f);
  }

  // Steps whole frames until the time is covered: 0.5 s at 0.05 is ten steps, 0.12 s would round
  // up to three, and 0 takes none. The small margin keeps float error in the running sum from
  // adding an extra frame.
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) loop.Step(dt);
  }
  bool Playing(const char* clip) const { return clipPlayer->IsPlaying(clip); }
  const std::string& Current() const { return animator->CurrentStateName(); }
  // True while a cross-fade is bringing the clip in, which is how the tests tell a faded clip from
  // one started outright.
  bool FadingIn(const char* clip) const { return clipPlayer->IsFadingIn(clipPlayer->Find(clip)); }
  // Riding, with "run" fully in.
  void Riding() {
    anim->PlayRun();
    Run(0.5f);
  }

  // Declaration order matters, since members are destroyed in reverse: anim goes first, while the
  // dodge counter and the scene it was given are still alive. The raw pointers below refer into
  // the scene and own nothing.
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  std::unique_ptr<engine::Template> tmpl;
  engine::SceneObject* model = nullptr;
  engine::ClipPlayer* clipPlayer = nullptr;
  engine::Animator* animator = nullptr;
  CountingDodge dodge;
  std::unique_ptr<PlayerAnimation> anim;
};

}  // namespace

TEST_F(PlayerAnimationTest, StartsRidingAtHalfSpeedWithNothingPlayed) {
  // The fixture's instance has already had its speeds updated, so a fresh one is built to see the
  // 0.5 that construction sets.
  anim = std::make_unique<PlayerAnimation>(*model, &dodge);
  EXPECT_EQ(anim->m_playerAnimationState, State::RUNNING);
  EXPECT_EQ(anim->currentPlayerState, PlayerState::Running);
  EXPECT_FALSE(anim->playedStartRun);
  EXPECT_EQ(anim->m_playerAnimator, animator);
  EXPECT_EQ(anim->playerTransform, &model->transform());
  EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
  EXPECT_FALSE(clipPlayer->IsPlaying());
}

TEST_F(PlayerAnimationTest, EachOperationStartsItsClipAndSetsItsState) {
  struct Case {
    const char* what;
    std::function<void(PlayerAnimation&)> op;
    const char* clip;
    State state;
    bool faded;  // cross-faded rather than started
  };
  // Both stumble rows expect STUMBLE_RIGHT, so the side passed in does not show in the state. The
  // last three rows expect JUMPING because PlayBoost and PlayPlayerAnimation change the clip and
  // leave the state from the Jump that precedes them.
  const std::vector<Case> cases = {
      {"PlayRun", [](PlayerAnimation& a) { a.PlayRun(); }, "run", State::RUNNING, true},
      {"Jump", [](PlayerAnimation& a) { a.Jump(); }, "jump1", State::JUMPING, false},
      {"DoubleJump", [](PlayerAnimation& a) { a.DoubleJump(); }, "jump2", State::DOUBLE_JUMPING, false},
      {"RampJump", [](PlayerAnimation& a) { a.RampJump(); }, "run", State::RAMP_JUMP, false},
      {"HelmetHit", [](PlayerAnimation& a) { a.HelmetHit(); }, "run", State::HELMET_HIT, false},
      {"Slide on the belly", [](PlayerAnimation& a) { a.Slide(true); }, "slide2", State::SLIDING, true},
      {"Stumble left", [](PlayerAnimation& a) { a.Stumble(true); }, "stumble", State::STUMBLE_RIGHT, true},
      {"Stumble right", [](PlayerAnimation& a) { a.Stumble(false); }, "stumble", State::STUMBLE_RIGHT, true},
      {"StartBoost", [](PlayerAnimation& a) { a.StartBoost(); }, "run", State::RUNNING, true},
      {"EndBoost", [](PlayerAnimation& a) { a.EndBoost(); }, "run", State::RUNNING, true},
      {"PlayBoost", [](PlayerAnimation& a) { a.PlayBoost(); }, "basket", State::JUMPING, false},
      {"PlayPlayerAnimation faded", [](PlayerAnimation& a) { a.PlayPlayerAnimation("jump3", true, 0.2f); },
       "jump3", State::JUMPING, true},
      {"PlayPlayerAnimation", [](PlayerAnimation& a) { a.PlayPlayerAnimation("crash1", false, 0.2f); },
       "crash1", State::JUMPING, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // From mid-jump, so a clip left alone and a state left alone both show.
    anim->Jump();
    Run(0.1f);
    c.op(*anim);
    EXPECT_EQ(Current(), c.clip);
    EXPECT_TRUE(Playing(c.clip));
    EXPECT_EQ(anim->m_playerAnimationState, c.state);
    EXPECT_EQ(FadingIn(c.clip), c.faded);
    // Gives a cross-fade time to finish before the next row, so that row's fade check is about its
    // own clip.
    Run(0.5f);
  }
}

TEST_F(PlayerAnimationTest, DeathClipFollowsTheObstacleAnimationType) {
  // The last row casts a number that names no listed type and expects the same result as DEFAULT.
  // SWIM is the odd one out: it takes the HIT_MOVING state but shows "run" instead of a crash.
  struct Case {
    AnimType type;
    const char* clip;
    State state;
  } cases[] = {
      {AnimType::HIT_LARGE, "crash1", State::HIT_LARGE},
      {AnimType::HIT_MOVING, "crash1", State::HIT_MOVING},
      {AnimType::HIT_DUCK, "crash1", State::HIT_DUCK},
      {AnimType::HIT_JUMP, "crash1", State::HIT_JUMP},
      {AnimType::DEFAULT, "crash1", State::HIT_LARGE},
      {AnimType::HIT_BANANA, "crash1", State::HIT_MOVING},
      {AnimType::SWIM, "run", State::HIT_MOVING},
      {static_cast<AnimType>(42), "crash1", State::HIT_LARGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Starting from a jump means neither the expected clip nor the expected state can be left over
    // from the previous row.
    anim->Jump();
    anim->PlayDeathAnim(c.type);
    EXPECT_EQ(Current(), c.clip);
    EXPECT_TRUE(Playing(c.clip));
    EXPECT_EQ(anim->m_playerAnimationState, c.state);
  }
}

TEST_F(PlayerAnimationTest, PlayRunLeavesARunningRideAlone) {
  anim->PlayRun();
  EXPECT_TRUE(anim->playedStartRun);
  Run(0.3f);
  // After 0.3 s the first fade is over, so a fade seen later could only come from the second
  // PlayRun. FALLING is set by hand for the same reason: if that call wrote RUNNING, it would
  // show.
  const double before = clipPlayer->ClipTime(clipPlayer->Find("run"));
  anim->m_playerAnimationState = State::FALLING;
  anim->PlayRun();
  // Neither restarted nor refaded, and the state stays as it was.
  EXPECT_NEAR(clipPlayer->ClipTime(clipPlayer->Find("run")), before, 1e-9);
  EXPECT_FALSE(FadingIn("run"));
  EXPECT_EQ(anim->m_playerAnimationState, State::FALLING);
}

// The first argument picks left or right, and the second says whether the rider is on the ground.
// The state stays RUNNING through a lean, so a lane change is visible in the clip alone.
TEST_F(PlayerAnimationTest, LaneChangesStartOnTheGroundFadeInTheAirAndRestartWhilePlaying) {
  Riding();
  anim->ChangeLane(true, true);
  EXPECT_EQ(Current(), "turn left");
  EXPECT_FALSE(FadingIn("turn left"));
  EXPECT_EQ(anim->m_playerAnimationState, State::RUNNING);

  // The restart lands 0.2 s into the lean. Another 0.3 s would make 0.5 s without it, past the 0.4
  // s clip, so finding the clip still on proves that it went back to 0.
  Run(0.2f);
  anim->ChangeLane(true, true);  // the same way again, mid-lean
  EXPECT_NEAR(clipPlayer->ClipTime(clipPlayer->Find("turn left")), 0.0, 1e-9);
  EXPECT_TRUE(FadingIn("turn left"));
  Run(0.3f);
  EXPECT_TRUE(Playing("turn left"));  // 0.3 s into a 0.4 s lean: the restart took

  anim->ChangeLane(false, false);
  EXPECT_EQ(Current(), "turn right");
  EXPECT_TRUE(FadingIn("turn right"));
  // All three changes sounded, including the repeat in the same direction and the one in the air.
  EXPECT_EQ(dodge.played, 3);
}

// The animation state alone causes the refusals here, as the player state is still Running. A
// refused lane change makes no sound either.
TEST_F(PlayerAnimationTest, SuperBoostStateRefusesJumpsSlidesAndLeans) {
  Riding();
  anim->m_playerAnimationState = State::SUPER_BOOST;
  anim->Jump();
  anim->DoubleJump();
  anim->Slide(true);
  anim->ChangeLane(true, true);
  EXPECT_EQ(Current(), "run");
  EXPECT_EQ(anim->m_playerAnimationState, State::SUPER_BOOST);
  EXPECT_EQ(dodge.played, 0);
  anim->CheckSlide();
  EXPECT_EQ(anim->m_playerAnimationState, State::SUPER_BOOST);
  // The per-frame check keeps the boost clip on.
  anim->CheckRightAnimationPlaying(true, PlayerState::SuperBoost);
  EXPECT_EQ(Current(), "basket");
}

TEST_F(PlayerAnimationTest, StumbleIsRefusedDuringASuperBoostRide) {
  Riding();
  // The check also stores the player state it is given, and that stored value is what makes
  // Stumble refuse, since the animation state is still RUNNING. With that state the boost rider
  // keeps "run" rather than "basket".
  anim->CheckRightAnimationPlaying(true, PlayerState::SuperBoost);
  anim->Stumble(false);
  EXPECT_EQ(Current(), "run");
  EXPECT_EQ(anim->m_playerAnimationState, State::RUNNING);
}

// JumpDrop takes the vertical speed, whether the rider is dead, and the height. The state can turn
// to FALLING before the clip does: "drop" waits until the rider is moving down, alive and high
// enough.
TEST_F(PlayerAnimationTest, DropShowsOnlyWhenFallingClearOfTheGround) {
  Riding();
  // While "run" plays a fall changes nothing.
  anim->JumpDrop(-1.0f, false, 2.0f);
  EXPECT_EQ(anim->m_playerAnimationState, State::RUNNING);

  anim->Jump();
  anim->JumpDrop(1.0f, false, 2.0f);  // still rising
  EXPECT_EQ(anim->m_playerAnimationState, State::FALLING);
  EXPECT_EQ(Current(), "jump1");
  anim->JumpDrop(-1.0f, false, 0.75f);  // falling, but low
  EXPECT_EQ(Current(), "jump1");
  anim->JumpDrop(-1.0f, true, 2.0f);  // dead
  EXPECT_EQ(Current(), "jump1");
  // Height 0.75 was refused above and 0.8 is accepted, so the limit itself counts as too low or
  // lies between the two.
  anim->JumpDrop(-1.0f, false, 0.8f);
  EXPECT_EQ(Current(), "drop");
  EXPECT_TRUE(FadingIn("drop"));

  // Landing while "drop" plays goes straight to "run".
  anim->JumpLand();
  EXPECT_EQ(Current(), "run");
  EXPECT_FALSE(FadingIn("run"));
  EXPECT_EQ(anim->m_playerAnimationState, State::RUNNING);
  anim->JumpLand();  // without "drop" nothing happens
  EXPECT_EQ(anim->m_playerAnimationState, State::RUNNING);
}

TEST_F(PlayerAnimationTest, DropWaitsForARidingPlayer) {
  // Leaves "run" off, because a playing "run" would make JumpDrop do nothing and hide the reason
  // under test.
  anim->Jump();
  for (PlayerState s : {PlayerState::DeathRocket, PlayerState::SuperBoost, PlayerState::Dead}) {
    anim->currentPlayerState = s;
    anim->JumpDrop(-1.0f, false, 2.0f);
    EXPECT_EQ(anim->m_playerAnimationState, State::JUMPING);
  }
  anim->currentPlayerState = PlayerState::Running;
  // The player state allows a drop again, so it is now the rocket animation state that holds it
  // back.
  anim->m_playerAnimationState = State::RIDE_DEATH_ROCKET;
  anim->JumpDrop(-1.0f, false, 2.0f);
  EXPECT_EQ(Current(), "jump1");
}

TEST_F(PlayerAnimationTest, SideSlidesPickAClipAtRandomAndStopWhatPlays) {
  std::vector<std::string> seen;
  // The seed is set twice: once to learn the draw, once so that Slide gets the same one. A draw of
  // 2 means "slide3". This holds as long as nothing between the second seeding and Slide draws a
  // random number.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random::InitState(seed);
    const int r = engine::Random::Range(0, 3);
    engine::Random::InitState(seed);
    Riding();
    anim->Slide(false);
    const std::string want = std::string("slide") + std::to_string(r + 1);
    EXPECT_EQ(Current(), want) << seed;
    // Stopped outright, not faded out.
    EXPECT_FALSE(Playing("run"));
    EXPECT_FLOAT_EQ(clipPlayer->Weight("run"), 0.0f);
    if (std::find(seen.begin(), seen.end(), want) == seen.end()) seen.push_back(want);
    Run(0.6f);
  }
  // The twelve seeds have to reach all three clips between them, so a change to the generator or
  // to the draw's range can fail here.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PlayerAnimationTest, CheckSlideReturnsToRidingOnlyOnceTheSlideHasEnded) {
  anim->Slide(true);
  // The slide lasts 0.5 s, so the first check comes at 0.2 s with it still playing and the second
  // at 0.6 s, after it has run out.
  Run(0.2f);
  anim->CheckSlide();
  EXPECT_EQ(Current(), "slide2");
  Run(0.4f);
  anim->CheckSlide();
  EXPECT_EQ(Current(), "run");
  EXPECT_EQ(anim->m_playerAnimationState, State::RUNNING);
}

// Each row pairs a state and a clip with what the per-frame check should do. Leans, slides and
// stumbles wait for their clip to end, and a finished slide also needs the ground. "drop" loops
// and never ends, so landing decides there, while a helmet hit returns to "run" with its clip
// still playing. Jumps, ramp launches and crashes are left as they are.
TEST_F(PlayerAnimationTest, PerFrameCheckHandsFinishedOneShotsBackToRun) {
  struct Case {
    const char* what;
    State state;
    const char* playing;  // started just before, or null for nothing
    float wait;           // seconds before the check
    bool onGround;
    PlayerState player;
    bool backToRun;
  } cases[] = {
      {"riding with nothing on", State::RUNNING, nullptr, 0.0f, false, PlayerState::Running, true},
      {"mid-lean", State::RUNNING, "turn left", 0.1f, true, PlayerState::Running, false},
      {"lean over", State::RUNNING, "turn left", 0.5f, true, PlayerState::Running, true},
      {"boost rider, nothing on", State::RUNNING, nullptr, 0.0f, true, PlayerState::SuperBoost, true},
      {"falling in the air", State::FALLING, nullptr, 0.0f, false, PlayerState::Running, false},
      {"falling, jump on", State::FALLING, "jump1", 0.1f, true, PlayerState::Running, false},
      {"falling, landed in drop", State::FALLING, "drop", 0.1f, true, PlayerState::Running, true},
      {"sliding", State::SLIDING, "slide2", 0.1f, true, PlayerState::Running, false},
      {"slide over", State::SLIDING, "slide2", 0.6f, true, PlayerState::Running, true},
      {"slide over in the air", State::SLIDING, "slide2", 0.6f, false, PlayerState::Running, false},
      {"stumbling", State::STUMBLE_RIGHT, "stumble", 0.1f, true, PlayerState::Running, false},
      {"stumble over", State::STUMBLE_LEFT, "stumble", 0.6f, true, PlayerState::Running, true},
      {"helmet hit", State::HELMET_HIT, "crash1", 0.1f, true, PlayerState::Running, true},
      {"jump over", State::JUMPING, "jump1", 0.7f, true, PlayerState::Running, false},
      {"ramp launch", State::RAMP_JUMP, nullptr, 0.0f, true, PlayerState::Running, false},
      {"crash", State::HIT_LARGE, "crash1", 1.2f, true, PlayerState::Running, false},
      {"dead", State::RUNNING, nullptr, 0.0f, true, PlayerState::Dead, false},
      {"rocket", State::RUNNING, nullptr, 0.0f, true, PlayerState::DeathRocket, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears whatever the previous row left on, so "run" playing afterwards must come from this
    // row's check.
    clipPlayer->Stop();
    if (c.playing) animator->Play(c.playing);
    Run(c.wait);
    // Set after the wait because playing a clip straight through the animator does not touch
    // PlayerAnimation's state.
    anim->m_playerAnimationState = c.state;
    anim->CheckRightAnimationPlaying(c.onGround, c.player);
    EXPECT_EQ(anim->currentPlayerState, c.player);
    EXPECT_EQ(Playing("run"), c.backToRun);
    if (c.backToRun) {
      EXPECT_EQ(anim->m_playerAnimationState, State::RUNNING);
    }
  }
}

TEST_F(PlayerAnimationTest, RocketRideClipIsKeptOnOnlyInTheRocketState) {
  anim->m_playerAnimationState = State::RIDE_DEATH_ROCKET;
  anim->CheckRightAnimationPlaying(true, PlayerState::DeathRocket);
  EXPECT_TRUE(Playing("DeathRocketRide"));
  // Another rocket clip takes over from the ride clip, and the next check must leave it on instead
  // of putting the ride back.
  clipPlayer->Play("DeathRocketEnd");
  anim->CheckRightAnimationPlaying(true, PlayerState::DeathRocket);
  EXPECT_FALSE(Playing("DeathRocketRide"));
  // Elsewhere in the rocket state the model keeps what it has.
  clipPlayer->Stop();
  anim->m_playerAnimationState = State::RUNNING;
  anim->CheckRightAnimationPlaying(true, PlayerState::DeathRocket);
  EXPECT_FALSE(clipPlayer->IsPlaying());
}

TEST_F(PlayerAnimationTest, PauseHoldsTheClipsWhereTheyStopped) {
  Riding();
  anim->Jump();
  Run(0.2f);
  const double at = clipPlayer->ClipTime(clipPlayer->Find("jump1"));
  anim->PauseAnimation();
  EXPECT_FALSE(animator->enabled());
  // A full second is longer than the 0.6 s jump, so the clip would have run out had it not been
  // held at 0.2 s. The 0.1 s after resuming brings it to about 0.3 s, still playing.
  Run(1.0f);
  EXPECT_NEAR(clipPlayer->ClipTime(clipPlayer->Find("jump1")), at, 1e-9);
  anim->ResumeAnimation();
  EXPECT_TRUE(animator->enabled());
  Run(0.1f);
  EXPECT_GT(clipPlayer->ClipTime(clipPlayer->Find("jump1")), at);
  EXPECT_TRUE(Playing("jump1"));
}

TEST_F(PlayerAnimationTest, AnimationSpeedsFollowTheRidersClock) {
  struct Case {
    float multiplier;
    float jumpSpeed;
  } cases[] = {{1.0f, 1.0f}, {0.25f, 0.25f}, {1.0f, 0.25f}, {3.0f, 1.0f}};
  for (const Case& c : cases) {
    animator->SetSpeed(0.5f);
    anim->UpdateAnimationSpeeds(c.multiplier);
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
    for (const char* jump : {"jump1", "jump2", "jump3"})
      EXPECT_FLOAT_EQ(clipPlayer->Speed(jump), c.jumpSpeed);
    EXPECT_FLOAT_EQ(clipPlayer->Speed("run"), 1.0f);
  }
}

TEST_F(PlayerAnimationTest, LookBackGlancesWhileRiding) {
  engine::RoutineRunner runner;
  // The routine's clock starts before Riding, which adds half a second. "run" must therefore still
  // be on at 14.5 s, and the glance must be showing at 15.5 s.
  runner.Start(anim->LookBack());
  Riding();
  Run(14.0f);
  EXPECT_EQ(Current(), "run");
  Run(1.0f);
  EXPECT_EQ(Current(), "head turn");
}

// With no animator on the object, the calls must still be harmless and the state must still follow
// them, as the crash type's HIT_MOVING shows. The lane change sounds too, since the dodge does not
// depend on having a clip to play.
TEST(PlayerAnimationWithoutAnimator, KeepsTheStateAndTouchesNothing) {
  engine::Scene scene;
  engine::SceneObject& bare = scene.CreateObject("Bare");
  CountingDodge dodge;
  PlayerAnimation anim(bare, &dodge);
  EXPECT_EQ(anim.m_playerAnimator, nullptr);
  anim.PlayRun();
  anim.Jump();
  anim.JumpDrop(-1.0f, false, 2.0f);
  anim.Slide(false);
  anim.ChangeLane(true, false);
  anim.PauseAnimation();
  anim.UpdateAnimationSpeeds(0.5f);
  anim.CheckRightAnimationPlaying(true, PlayerState::Running);
  anim.PlayDeathAnim(AnimType::SWIM);
  EXPECT_EQ(anim.m_playerAnimationState, State::HIT_MOVING);
  EXPECT_EQ(dodge.played, 1);
}
