/*
 * Builds a fresh rig from JSON for each test and drives it through a frame loop in fixed steps, so
 * poses and weights can be compared with worked-out numbers. SetUp resets the global clock before
 * the rig is created, then looks up the components and parts that the tests use.
 */
#pragma once
// A small animated object for the animation tests: a root with the three
// animation components, an "Arm" and its "Hand".
//   "slide": one second, Arm x 0 -> 10
//   "lift":  one second, Arm y 0 -> 4
//   "spin":  loops every 2 seconds, Hand yaw 0 -> 360
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace anim_test {

// Slide and lift move the same part along different axes, so in a blend x shows the share of one
// and y the share of the other.
inline const char* kRigJson = R"({
  "name": "Rig",
  "components": [
    {"type": "AnimationClips", "clips": [
      {"name": "slide", "length": 1, "tracks": [
        {"part": "Arm", "keys": [{"t": 0, "position": [0, 0, 0]}, {"t": 1, "position": [10, 0, 0]}]}]},
      {"name": "lift", "length": 1, "tracks": [
        {"part": "Arm", "keys": [{"t": 0, "position": [0, 0, 0]}, {"t": 1, "position": [0, 4, 0]}]}]},
      {"name": "spin", "length": 2, "loop": true, "tracks": [
        {"part": "Arm/Hand", "keys": [{"t": 0, "rotation": [0, 0, 0]}, {"t": 2, "rotation": [0, 360, 0]}]}]}
    ]},
    {"type": "ClipPlayer"},
    {"type": "Animator"}
  ],
  "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]
})";

// Component types are registered before the template is built, because building it takes the
// registry; tests without the fixture can therefore call this directly.
inline std::unique_ptr<engine::Template> MakeTemplate(const char* json) {
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  auto parsed = engine::JsonValue::Parse(json);
  EXPECT_TRUE(parsed.has_value());
  return engine::Template::FromJson(*parsed, "Test/Rig", engine::ComponentRegistry::Global());
}

class AnimRig : public testing::Test {
 protected:
  // A failed ASSERT here makes the test body be skipped, so tests can use the pointers unchecked.
  void SetUp() override {
    engine::Time::Reset();
    tmpl = MakeTemplate(kRigJson);
    ASSERT_TRUE(tmpl);
    rig = &scene.Instantiate(*tmpl);
    player = rig->GetComponent<engine::ClipPlayer>();
    animator = rig->GetComponent<engine::Animator>();
    ASSERT_TRUE(player && animator);
    arm = rig->transform().Find("Arm");
    hand = rig->transform().Find("Arm/Hand");
    ASSERT_TRUE(arm && hand);
  }

  // Frames of `dt` seconds until `seconds` have passed.
  void Run(float seconds, float dt = 0.05f) {
    // Takes whole steps only, so 0.12 s at 0.05 runs three frames. The small margin keeps rounding
    // in the summed time from adding an extra frame.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) loop.Step(dt);
  }

  // Must stay declared before the loop, which is constructed from it.
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  std::unique_ptr<engine::Template> tmpl;
  // These pointers refer to objects in the scene and must not be used after it is gone.
  engine::SceneObject* rig = nullptr;
  engine::ClipPlayer* player = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform* arm = nullptr;
  engine::Transform* hand = nullptr;
};

}  // namespace anim_test
