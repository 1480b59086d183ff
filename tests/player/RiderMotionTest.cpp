// The motion step on its own, over a world of flat ground with holes: what
// the step does where no scene reaches (a ray that finds nothing, a slide
// held by its clip), and where its reactions are made.
#include "player/RiderMotion.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Flat ground at height 0, or nothing at all where `hole` says so.
class FlatWorld : public IRiderWorld {
 public:
  GroundProbe Ground(const engine::Vector3& origin) override {
    if (hole) return {};
    return {GroundKind::Plain, origin.y, 0.0f};
  }
  void Landed(RiderMotionState&) override { calls.push_back("landed"); }
  void Airborne() override { calls.push_back("airborne"); }
  void SlideEnded() override { calls.push_back("slide ended"); }
  bool SlideClipPlaying() override { return clip; }

  bool hole = false;
  bool clip = false;
  std::vector<std::string> calls;
};

RiderStepInput At(float height) {
  RiderStepInput in;
  in.step = 1.0f / 60.0f;
  in.from = engine::Vector3(0.0f, height, 10.0f);
  return in;
}

TEST(RiderMotion, ARayThatFindsNoGroundLeavesTheHeightAndStillCountsTheSlideDown) {
  FlatWorld world;
  RiderMotionState s;
  s.m_PlayerJumpHeight = 0.4f;
  s.m_PlayerJumpVelocity = -1.0f;
  s.ground = {GroundKind::Slide, 2.0f, 0.0f};
  s.m_PlayerSlide = 1.0f;
  world.hole = true;
  const RiderStepResult r = RiderMotion::Step(s, At(0.4f), world);
  EXPECT_FALSE(r.placed);
  EXPECT_FLOAT_EQ(s.m_PlayerJumpHeight, 0.4f);
  EXPECT_FLOAT_EQ(s.m_PlayerJumpVelocity, -1.0f);
  // No ground reads as on the ground, as the controller has always read it.
  EXPECT_EQ(s.ground.kind, GroundKind::None);
  EXPECT_TRUE(RiderMotion::OnGround(s));
  EXPECT_LT(s.m_PlayerSlide, 1.0f);
  EXPECT_TRUE(world.calls.empty());
}

TEST(RiderMotion, ASlideEndsOnTheGroundUnlessItsClipStillPlays) {
  for (const bool clip : {false, true}) {
    SCOPED_TRACE(clip ? "clip playing" : "clip over");
    FlatWorld world;
    world.clip = clip;
    RiderMotionState s;
    ASSERT_TRUE(RiderMotion::StartSlide(s));
    EXPECT_FLOAT_EQ(s.m_PlayerJumpVelocity, kRider.slidePress);
    // Just enough left for one step to use it up.
    s.m_PlayerSlide = 0.01f;
    RiderMotion::Step(s, At(0.0f), world);
    if (clip) {
      EXPECT_FLOAT_EQ(s.m_PlayerSlide, 0.01f);
      EXPECT_EQ(world.calls, std::vector<std::string>{"landed"});
    } else {
      EXPECT_FLOAT_EQ(s.m_PlayerSlide, 0.0f);
      EXPECT_EQ(world.calls, (std::vector<std::string>{"landed", "slide ended"}));
    }
  }
}

TEST(RiderMotion, AJumpLeavesTheGroundAndLandsOnceBackOnIt) {
  FlatWorld world;
  RiderMotionState s;
  RiderMotion::Step(s, At(0.0f), world);
  world.calls.clear();
  RiderMotion::Jump(s, 1.0f);
  int frames = 0;
  while (world.calls.empty() || world.calls.back() != "landed") {
    ASSERT_LT(++frames, 120);
    RiderMotion::Step(s, At(s.m_PlayerJumpHeight), world);
  }
  EXPECT_FLOAT_EQ(s.m_PlayerJumpHeight, 0.0f);
  EXPECT_FLOAT_EQ(s.m_PlayerJumpVelocity, 0.0f);
  // Off the ground it says so, and the landing comes once, at the end.
  EXPECT_EQ(world.calls.front(), "airborne");
  EXPECT_EQ(std::count(world.calls.begin(), world.calls.end(), "landed"), 1);
  // About five sixths of a second, as the controller's jump has always taken.
  EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 0.83f, 0.05f);
}

}  // namespace
