/*
 * Drives the chase camera by hand-sized time steps and compares it with values worked out from its
 * easing rules. The game camera moves an invisible aim point from the rider's position, and the
 * smooth follow then places the real camera behind and above that point and turns it to look
 * there. Tests of the aim alone call the game camera directly; those of the whole rig step the
 * rider first and the frame loop after, so the follow sees this frame's aim. The cutscene flag,
 * boost time and reduced motion option live in shared static data, which the fixture resets around
 * each test.
 */
#include "player/GameCamera.hpp"

#include "core/CutsceneCameraTransform.hpp"
#include "core/TempData.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "player/csSmoothFollow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vector3;

// The dot product of two unit quaternions is the cosine of half the angle. Its sign is dropped
// because q and -q are the same rotation, and it is capped at 1 because rounding above that would
// make acos return NaN. A quarter turn has a dot of 0.7071, half of it 45 degrees, so 90.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
  return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))) * engine::math::Rad2Deg;
}

// Brings an angle into 0 to 360. fmod keeps the sign of its input, so -4.5 stays -4.5 and needs
// the added turn to become 355.5.
float Wrap(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0.0f ? d + 360.0f : d;
}

// A main camera with its lens and follow, a rider and the run's game camera.
class CameraRigTest : public testing::Test {
 protected:
  void SetUp() override {
    TempData::ResetToInitial();
    engine::Time::Reset();
    engine::Scene::SetCurrent(&scene);
    lens.fieldOfView = 60.0f;
    rider.transform().SetPosition({0.0f, 0.0f, -5.89f});
  }
  // The scene is a member of this fixture, so the global pointer to it has to be cleared before
  // the fixture goes.
  void TearDown() override {
    TempData::ResetToInitial();
    engine::Scene::SetCurrent(nullptr);
  }

  // One movement step of a northbound rider on the centre line.
  void Step(float y, bool onGround, float dt, const engine::Quaternion& rot = engine::math::Identity(),
            bool inPipe = false, bool onSlide = false, float slide = 0.0f) {
    gameCamera.UpdatePosition({0.0f, y, -5.89f}, rot, onGround, slide, dt, PlayerState::Running, &follow,
                              inPipe, onSlide);
  }
  // Valid only between CreateNewCameraTarget and Cleanup; outside that the pointer is null.
  Vector3 Aim() const { return gameCamera.cameraTran->position(); }

  // The order of these members matters: the loop and the objects below are built from the scene,
  // and as the first member it is also destroyed last.
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
  engine::Camera& lens = cameraObject.AddComponent<engine::Camera>();
  csSmoothFollow& follow = cameraObject.AddComponent<csSmoothFollow>();
  engine::SceneObject& rider = scene.CreateObject("Rider");
  GameCamera gameCamera;
};

TEST_F(CameraRigTest, LookatTargetIsMadeAtTheRiderAndForgottenByTheFollowWhenDestroyed) {
  gameCamera.CreateNewCameraTarget(rider.transform());
  engine::SceneObject* lookat = scene.Find("Camera Lookat");
  ASSERT_NE(lookat, nullptr);
  EXPECT_EQ(gameCamera.cameraTran, &lookat->transform());
  // A new target starts 0.25 above the rider and 0.1 behind it (-5.89 - 0.1 = -5.99). The usual
  // aim offset, 1 up and 0.4 ahead, comes only with the first UpdatePosition.
  const Vector3 start = lookat->transform().position() - Vector3(0.0f, 0.25f, -5.99f);
  EXPECT_NEAR(glm::length(start), 0.0f, 1e-5f);

  follow.SetNewTarget(gameCamera.cameraTran);
  follow.TargetDistance = 4.0f;
  loop.Step(0.1f);
  const Vector3 parked = cameraObject.transform().position();

  // The run ends: the target goes, the camera stays where it was.
  gameCamera.Cleanup();
  EXPECT_EQ(gameCamera.cameraTran, nullptr);
  // The pointer is cleared at once but the object lives until the end of the frame, so it can
  // still be moved here. A follow that held on to it would pull the camera away from the parked
  // position.
  lookat->transform().SetPosition({5.0f, 5.0f, 5.0f});
  loop.Step(0.1f);  // destroyed this frame, freed at its end
  EXPECT_EQ(scene.Find("Camera Lookat"), nullptr);
  EXPECT_EQ(follow.target(), nullptr);
  loop.Step(0.1f);
  EXPECT_EQ(cameraObject.transform().position(), parked);

  // A new run's target is followed again.
  gameCamera.CreateNewCameraTarget(rider.transform());
  follow.SetNewTarget(gameCamera.cameraTran);
  EXPECT_EQ(follow.target(), gameCamera.cameraTran);
}

TEST_F(CameraRigTest, RunStartGlideHoldsTheRunThenTheFollowTakesOverOnTheLastFrame) {
  // The game scene starts the follow at the chase distance; a menu frame starts it.
  follow.TargetDistance = 4.0f;
  loop.Step(0.125f);
  EXPECT_FLOAT_EQ(follow.m_Distance, 4.0f);
  const CutsceneCameraTransform menu = CutsceneCameraTransform::KESTA_MAINMENU();
  cameraObject.transform().SetPosition(menu.CamPosition);
  cameraObject.transform().SetRotation(engine::math::Euler(menu.CamRotation));
  // Taken before the glide begins, since both the start pose and the whole turn are the yardstick
  // for each frame's share of the way.
  const engine::Quaternion startRot = cameraObject.transform().rotation();
  const engine::Quaternion endRot = engine::math::Euler(csSmoothFollow::RUN_START_ROTATION);
  const float fullTurn = AngleBetween(startRot, endRot);

  gameCamera.CreateNewCameraTarget(rider.transform());
  // The run is held from this call on, before a single frame has passed, so the rider cannot move
  // ahead of the glide.
  follow.SetLerp(csSmoothFollow::RUN_START_POSITION, csSmoothFollow::RUN_START_ROTATION);
  follow.SetNewTarget(gameCamera.cameraTran);
  EXPECT_TRUE(TempData::InCutscene);

  // Frames of 1/8 s; the player keeps the target and the follow's distance up to date.
  for (int frame = 1; frame <= 8; ++frame) {
    follow.TargetDistance = 4.0f;
    Step(0.0f, true, 0.125f);
    loop.Step(0.125f);
    // The glide takes one second at an even pace: frame 4 gives t = 0.5, half of the path and half
    // of the turn. On frame 8 it reaches 1 and the follow already places the camera in that same
    // frame.
    const float t = 0.125f * static_cast<float>(frame);
    SCOPED_TRACE(frame);
    if (frame < 8) {
      EXPECT_TRUE(TempData::InCutscene);
      EXPECT_TRUE(follow.lerping);
      const Vector3 expected = menu.CamPosition + (csSmoothFollow::RUN_START_POSITION - menu.CamPosition) * t;
      EXPECT_NEAR(glm::length(cameraObject.transform().position() - expected), 0.0f, 1e-4f);
      EXPECT_NEAR(AngleBetween(startRot, cameraObject.transform().rotation()), fullTurn * t, 0.05f);
    } else {
      // 4 behind and 0.89 above the aim point (0, 1, -5.49), looking at it.
      EXPECT_FALSE(TempData::InCutscene);
      EXPECT_FALSE(follow.lerping);
      const Vector3 expected{0.0f, 1.89f, -9.49f};
      EXPECT_NEAR(glm::length(cameraObject.transform().position() - expected), 0.0f, 1e-4f);
      const Vector3 toAim = glm::normalize(Aim() - cameraObject.transform().position());
      EXPECT_NEAR(glm::dot(cameraObject.transform().forward(), toAim), 1.0f, 1e-5f);
    }
  }
}

TEST_F(CameraRigTest, AGlideCutShortByTheCamerasEndReleasesTheRun) {
  follow.SetLerp(csSmoothFollow::RUN_START_POSITION, csSmoothFollow::RUN_START_ROTATION);
  loop.Step(0.25f);
  ASSERT_TRUE(TempData::InCutscene);
  // The glide is only a quarter done here. The flag would otherwise stay set with nobody left to
  // clear it, and a run waits for as long as it is set.
  scene.Destroy(cameraObject);
  loop.Step(0.25f);
  EXPECT_FALSE(TempData::InCutscene);
}

TEST_F(CameraRigTest, DistanceDampsTowardsAMovingTargetAndNeverPassesTheCap) {
  engine::SceneObject& aim = scene.CreateObject("Aim");
  follow.SetNewTarget(&aim.transform());
  follow.height = 0.89f;
  follow.distanceDamping = 6.0f;
  follow.TargetDistance = 4.0f;
  follow.m_Distance = 0.6f;
  const float dt = 1.0f / 60.0f;  // 6 × dt: a tenth of the gap per frame

  struct Row {
    int frame;
    float distance;
  };
  // Each frame leaves nine tenths of the gap to the target distance, which starts at 4 - 0.6 =
  // 3.4. After one frame 3.06 is left, so the distance is 0.94; after five it is about 1.99.
  const std::vector<Row> rows{{1, 4.0f - 3.4f * 0.9f},
                              {5, 4.0f - 3.4f * std::pow(0.9f, 5.0f)},
                              {20, 4.0f - 3.4f * std::pow(0.9f, 20.0f)},
                              {100, 4.0f - 3.4f * std::pow(0.9f, 100.0f)}};
  int frame = 0;
  for (const Row& row : rows) {
    while (frame < row.frame) {
      ++frame;
      // The target runs ahead by 0.2 a frame. The distance is measured from where it is now, so
      // its speed must not add any lag to the expected values.
      aim.transform().SetPosition({0.0f, 1.0f, 0.2f * static_cast<float>(frame)});
      follow.Follow(dt);
    }
    SCOPED_TRACE(row.frame);
    const Vector3 cam = cameraObject.transform().position();
    const Vector3 at = aim.transform().position();
    EXPECT_NEAR(follow.m_Distance, row.distance, 1e-4f);
    EXPECT_NEAR(cam.z, at.z - row.distance, 1e-4f);
    EXPECT_NEAR(cam.y, at.y + 0.89f, 1e-5f);
    EXPECT_NEAR(glm::dot(cameraObject.transform().forward(), glm::normalize(at - cam)), 1.0f, 1e-5f);
  }

  // More than the cap of 4 is asked for, and the distance must stay at 4 on every frame, not only
  // at the end.
  follow.TargetDistance = 10.0f;
  for (int i = 0; i < 200; ++i) {
    follow.Follow(dt);
    ASSERT_LE(follow.m_Distance, 4.0f);
  }
  // The cap applies to the level distance. The height comes on top, so the straight line from
  // camera to target is about 4.1.
  EXPECT_NEAR(glm::length(cameraObject.transform().position() - aim.transform().position()),
              std::sqrt(16.0f + 0.89f * 0.89f), 1e-4f);
}

TEST_F(CameraRigTest, YawDampsAlongTheShorterArc) {
  engine::SceneObject& aim = scene.CreateObject("Aim");
  follow.SetNewTarget(&aim.transform());
  follow.rotationDamping = 3.0f;  // 3 × 1/60: a twentieth of the turn per frame
  follow.height = 0.89f;
  struct Row {
    float cameraYaw, targetYaw;
    int frames;
    float expected;
  };
  // From 350 to 10 the short way is +20, a twentieth of which is 1, hence 351; the other way round
  // gives 9. From 0 to 270 it is -90, so the first frame turns by -4.5 to 355.5. Going the long
  // way would give 13.5.
  const std::vector<Row> rows{
      {0.0f, 90.0f, 1, 4.5f},     {0.0f, 90.0f, 20, 90.0f * (1.0f - std::pow(0.95f, 20.0f))},
      {350.0f, 10.0f, 1, 351.0f}, {10.0f, 350.0f, 1, 9.0f},
      {0.0f, 270.0f, 1, 355.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.cameraYaw << " -> " << row.targetYaw);
    // The follow damps from the camera's present yaw, so every row has to set it anew or it would
    // start where the last row ended.
    cameraObject.transform().SetRotation(engine::math::Euler(0.0f, row.cameraYaw, 0.0f));
    aim.transform().SetRotation(engine::math::Euler(0.0f, row.targetYaw, 0.0f));
    for (int i = 0; i < row.frames; ++i) follow.Follow(1.0f / 60.0f);
    // The camera sits behind the aim point along its yaw.
    const Vector3 look = aim.transform().position() - cameraObject.transform().position();
    // Yaw is measured from z towards x, hence atan2(x, z). The result lies between -180 and 180
    // and is wrapped to match the table.
    EXPECT_NEAR(Wrap(std::atan2(look.x, look.z) * engine::math::Rad2Deg), row.expected, 1e-3f);
  }
}

TEST_F(CameraRigTest, JumpsHoldTheAimHeightWhileNewGroundLevelsPullIt) {
  gameCamera.CreateNewCameraTarget(rider.transform());
  // Steps of 0.1 s: rises close 36 % of the gap per step, drops 60 %.
  struct Row {
    const char* what;
    bool levels;
    bool jumpUp;
    bool onGround;
    float y;
    float height;  // of the target before the aim offset
  };
  // The rows are one continuous ride: each starts from the height the row before left. Landing at
  // 1 closes 0.36 of the gap, then 0.36 of the remaining 0.64, giving 0.5904. Off the ledge the
  // gap of 0.0904 closes by 60 %, giving 0.53616. At the jump start the level stays at 0 although
  // the rider is at 0.6, and 0.214464 closes on it at the slower rate: 0.214464 x 0.64.
  const std::vector<Row> rows{
      {"on the ground", true, false, true, 0.0f, 0.0f},
      {"jump rising", true, false, false, 0.8f, 0.0f},
      {"jump top", true, false, false, 1.0f, 0.0f},
      {"landed higher", true, false, true, 1.0f, 0.36f},
      {"still higher", true, false, true, 1.0f, 0.5904f},
      {"off a ledge", true, false, false, 0.5f, 0.53616f},
      {"falling", true, false, false, 0.0f, 0.214464f},
      {"jump start holds the last height", true, true, false, 0.6f, 0.13725696f},
      {"without levels, the rider's height", false, false, false, 0.8f, 0.8f},
      {"without levels, on the ground", false, false, true, 0.3f, 0.3f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    gameCamera.m_UsingCameraLevels = row.levels;
    if (row.jumpUp) gameCamera.SetJumpUp();
    Step(row.y, row.onGround, 0.1f);
    EXPECT_NEAR(Aim().y, row.height + 1.0f, 1e-5f);
    // The flag counts for one step only; the step that reads it also clears it.
    EXPECT_FALSE(gameCamera.jumpUp);
  }
}

TEST_F(CameraRigTest, DucksLowerTheAimPointOnlyThroughTheirOffsets) {
  gameCamera.CreateNewCameraTarget(rider.transform());
  struct Row {
    float slideMod, bridgeMod;
    bool inPipe, onSlide;
    float slide;
    float aimY;
  };
  // The two offsets add up and act in full within one step, without easing: 1 - 0.7 - 0.8 = -0.5.
  // In the last row -2 is cut to -1.7, which gives -0.7.
  const std::vector<Row> rows{
      {0.0f, 0.0f, false, false, 0.0f, 1.0f},
      // The pipe and slide flags and the slide amount do not move the camera.
      {0.0f, 0.0f, true, true, 1.0f, 1.0f},
      {-0.7f, 0.0f, false, true, 1.0f, 0.3f},
      {-0.7f, -0.8f, true, false, 0.0f, -0.5f},
      {-1.0f, -1.0f, false, false, 0.0f, -0.7f},  // at most 1.7 down
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.slideMod << " + " << row.bridgeMod);
    gameCamera.slideMod = row.slideMod;
    gameCamera.bridgeMod = row.bridgeMod;
    Step(0.0f, true, 0.1f, engine::math::Identity(), row.inPipe, row.onSlide, row.slide);
    EXPECT_NEAR(Aim().y, row.aimY, 1e-5f);
    EXPECT_NEAR(Aim().z, -5.89f + 0.4f, 1e-5f);
  }
}

TEST_F(CameraRigTest, SuperBoostPushesTheAimAheadAlongTheTargetsOwnAxes) {
  gameCamera.CreateNewCameraTarget(rider.transform());
  // Facing east, so "ahead" is world x.
  const engine::Quaternion east = engine::math::Euler(0.0f, 90.0f, 0.0f);
  struct Row {
    float superBoostTime;
    float push;
  };
  // The push is full down to 2 seconds left and then fades evenly to nothing at 1.5. Halfway, at
  // 1.75, it is 0.4.
  const std::vector<Row> rows{{5.0f, 0.8f}, {2.0f, 0.8f}, {1.75f, 0.4f}, {1.5f, 0.0f}, {0.0f, 0.0f}};
  // With reduced motion the aim never jumps ahead.
  for (const bool reduced : {false, true}) {
    TempData::OptionReducedMotion = reduced;
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.superBoostTime << (reduced ? " reduced" : ""));
      const float push = reduced ? 0.0f : row.push;
      TempData::SuperBoostTime = row.superBoostTime;
      Step(0.0f, true, 0.1f, east);
      EXPECT_NEAR(gameCamera.BoostMod.z, push, 1e-5f);
      // The boost is kept on the target's own z axis, which points along world x here. Together
      // with the usual 0.4 ahead, a full push puts the aim at x = 1.2 and leaves world z alone.
      EXPECT_NEAR(Aim().x, 0.4f + push, 1e-5f);
      EXPECT_NEAR(Aim().z, -5.89f, 1e-5f);
    }
  }
}

TEST_F(CameraRigTest, StepsEaseTheLensBackToRunningAndSetTheChaseHeight) {
  gameCamera.CreateNewCameraTarget(rider.transform());
  // Starts from the widened flying view, with no flying going on, so the steps have only the way
  // back to running to go. The lens takes the camera's value on every step.
  gameCamera.currentFOV = GameCamera::flyingFOV;
  Step(0.0f, true, 0.25f);
  EXPECT_NEAR(gameCamera.currentFOV, 60.0f, 1e-4f);
  EXPECT_FLOAT_EQ(lens.fieldOfView, gameCamera.currentFOV);
  EXPECT_FLOAT_EQ(follow.height, 0.89f);
  for (int i = 0; i < 100; ++i) Step(0.0f, true, 0.25f);
  EXPECT_NEAR(lens.fieldOfView, 45.0f, 1e-3f);
}

TEST_F(CameraRigTest, LaneLeanSwingsTheAimTowardsEightyOnePercentOfTheLane) {
  gameCamera.CreateNewCameraTarget(rider.transform());
  const float step = 1.0f / 60.0f;
  // Lives outside the loops because the lean builds up over the steps; starting it at 0 each time
  // would never get past the first step's share.
  float lerpCameraX = 0.0f;
  // The rider has just moved to the right lane.
  struct Row {
    int steps;
    float aimX;
  };
  // The share of the gap one step leaves, 1 - 8/60 = 0.867. The lean heads for 0.81 x 1.5 = 1.215:
  // one step reaches 0.162, eight reach about 0.83.
  const float keep = 1.0f - 8.0f * step;
  const std::vector<Row> rows{
      {1, 0.81f * 1.5f * (1.0f - keep)},
      {8, 0.81f * 1.5f * (1.0f - std::pow(keep, 8.0f))},  // about 1/8 s: two thirds there
      {240, 1.215f},
  };
  int done = 0;
  for (const Row& row : rows) {
    while (done < row.steps) {
      ++done;
      Step(0.0f, true, step);
      // Comes after the step, which puts the aim back on the rider's line at x = 0; in the reverse
      // order the lean would be overwritten.
      gameCamera.UpdateLeanCamera(lerpCameraX, 1.5f, step);
    }
    SCOPED_TRACE(row.steps);
    EXPECT_NEAR(Aim().x, row.aimX, 1e-4f);
  }
}

}  // namespace
