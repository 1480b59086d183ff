// The shipped dinosaur templates: every riding model carries the clips the
// rider's animation plays, and the clips move what they should.
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "player/PlayerAnimation.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

const char* const kDinosaurs[] = {"Velociraptor",    "Triceratops",        "Dilophosaurus", "Spinosaurus",
                                  "Parasaurolophus", "Pachycephalosaurus", "Ankylosaurus",  "TRex"};

const char* const kRiderClips[] = {
    "run",    "head turn", "turn left",        "turn right",      "jump1",         "jump2",
    "jump3",  "drop",      "slide1",           "slide2",          "slide3",        "stumble",
    "crash1", "basket",    "DeathRocketStart", "DeathRocketRide", "DeathRocketEnd"};

class RiderModels : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    RegisterEngineComponents(ComponentRegistry::Global());
    Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  }
  void TearDown() override { Resources::Clear(); }

  SceneObject& Load(const std::string& path) {
    auto tmpl = Resources::LoadTemplate(path);
    EXPECT_TRUE(tmpl) << path;
    if (!tmpl) return scene.CreateObject("missing");
    return scene.Instantiate(*tmpl);
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) loop.Step(0.05f);
  }

  Scene scene;
  FrameLoop loop{scene};
};

Vector3 Up(const Transform& t) { return t.rotation() * Vector3(0, 1, 0); }
Vector3 Forward(const Transform& t) { return t.localRotation() * Vector3(0, 0, 1); }

}  // namespace

TEST_F(RiderModels, EveryRiderHasEveryClipAndLoadsCleanly) {
  for (const char* name : kDinosaurs) {
    SCOPED_TRACE(name);
    CapturingLogSink log;
    SceneObject& rider = Load(std::string("ToonDinosaurs/") + name);
    ASSERT_TRUE(rider.GetComponent<Animator>());
    ClipPlayer* clips = rider.GetComponent<ClipPlayer>();
    ASSERT_TRUE(clips);
    for (const char* clip : kRiderClips) EXPECT_TRUE(clips->HasClip(clip)) << clip;
    // Finding them all, as the animation does, and playing each through.
    PlayerAnimation anim(rider);
    for (const char* clip : kRiderClips) {
      clips->Play(clip);
      loop.Step(0.3f);
    }
    // No missing clip and no clip animating a part that is not there.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    for (const auto& line : log.lines) ADD_FAILURE() << line.text;
  }
}

TEST_F(RiderModels, IdleModelsBreatheOnTheirOwn) {
  for (const char* name : kDinosaurs) {
    SCOPED_TRACE(name);
    CapturingLogSink log;
    SceneObject& idle = Load(std::string("ToonDinosaurs/IdleAnimations/") + name);
    Transform* torso = idle.transform().Find("Rig/Body/Torso");
    ASSERT_TRUE(torso);
    loop.Step(0.05f);
    EXPECT_TRUE(idle.GetComponent<ClipPlayer>()->IsPlaying("idle"));
    Run(1.5f);
    EXPECT_GT(torso->localScale().y, 1.02f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  }
}

TEST_F(RiderModels, ClipsMoveTheRiderPlausibly) {
  SceneObject& rider = Load("ToonDinosaurs/Velociraptor");
  ClipPlayer& clips = *rider.GetComponent<ClipPlayer>();
  Transform& rig = *rider.transform().Find("Rig");
  Transform& body = *rider.transform().Find("Rig/Body");
  Transform& bike = *rider.transform().Find("Rig/Bike");
  Transform& wheel = *rider.transform().Find("Rig/Bike/WheelBack");
  Transform& head = *rider.transform().Find("Rig/Body/Neck/Head");
  const Vector3 seat = body.localPosition();
  const float headHeight = head.position().y;

  // Riding: a quarter of the loop turns the wheels half round.
  clips.Play("run");
  Run(0.15f);
  EXPECT_LT(Forward(wheel).z, -0.9f);

  // Leaning into each lane change.
  clips.Play("turn left");
  Run(0.2f);
  EXPECT_LT(Up(rig).x, -0.2f);
  clips.Play("turn right");
  Run(0.2f);
  EXPECT_GT(Up(rig).x, 0.2f);

  // Tucked down at the top of a jump.
  clips.Play("jump1");
  Run(0.4f);
  EXPECT_LT(body.localPosition().y, seat.y - 0.05f);

  // Ducked low on the belly for a slide.
  clips.Play("slide2");
  Run(0.4f);
  EXPECT_LT(head.position().y, headHeight - 0.3f);

  // A crash ends with the rider thrown ahead and the bike on its side.
  clips.Play("crash1");
  Run(1.5f);
  EXPECT_FALSE(clips.IsPlaying("crash1"));
  EXPECT_GT(body.localPosition().z, seat.z + 1.0f);
  EXPECT_LT(body.localPosition().y, 0.3f);
  EXPECT_LT(Up(bike).y, 0.2f);

  // Riding again straight after (a revive starts "run" without a fade): every
  // clip poses every animated part, so nothing stays where the crash left it.
  clips.Play("run");
  Run(0.6f);
  EXPECT_NEAR(body.localPosition().y, seat.y, 0.03f);
  EXPECT_NEAR(body.localPosition().z, seat.z, 1e-3f);
  EXPECT_GT(Up(bike).y, 0.99f);
  EXPECT_GT(Up(rig).y, 0.99f);
}
