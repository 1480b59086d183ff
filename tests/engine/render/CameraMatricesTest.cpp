#include "engine/render/CameraMatrices.hpp"

#include "engine/base/Screen.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vector3;
using engine::Vector4;

// What GL draws must sit where the game thinks the camera sees it: the
// renderer's clip space agrees with Camera::WorldToScreenPoint, and depth
// runs from the near plane (-1) to the far plane (+1).
TEST(CameraMatricesTest, ClipSpaceAgreesWithTheCamerasScreenPoints) {
  engine::Scene scene;
  engine::SceneObject& object = scene.CreateObject("Camera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.nearClipPlane = 0.1f;
  camera.farClipPlane = 300.0f;
  struct Pose {
    Vector3 position, euler;
    float fov;
  };
  const std::vector<Pose> poses{
      {{0.0f, 1.89f, -9.68f}, {12.54f, 0.0f, 0.0f}, 45.0f},  // the chase camera
      {{2.0f, 0.86f, -6.2f}, {10.0f, 280.0f, 0.0f}, 45.0f},  // the main menu's
      {{-3.0f, 5.0f, 2.0f}, {-30.0f, 135.0f, 20.0f}, 70.0f},
  };
  const std::vector<Vector3> points{
      {0.0f, 0.0f, 0.0f}, {1.5f, 1.0f, 4.0f}, {-2.0f, 0.5f, -5.0f}, {0.0f, 0.0f, 40.0f}};
  engine::Screen::width = 540;
  engine::Screen::height = 960;
  for (const Pose& pose : poses) {
    object.transform().SetPosition(pose.position);
    object.transform().SetEulerAngles(pose.euler);
    camera.fieldOfView = pose.fov;
    const engine::CameraMatrices m = engine::MatricesFor(camera, 540.0f / 960.0f);
    for (const Vector3& p : points) {
      const Vector3 screen = camera.WorldToScreenPoint(p);
      if (screen.z <= camera.nearClipPlane) continue;  // behind: no picture to agree on
      SCOPED_TRACE(testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
      const Vector4 clip = m.viewProj * Vector4(p, 1.0f);
      ASSERT_GT(clip.w, 0.0f);
      const Vector3 ndc = Vector3(clip) / clip.w;
      EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 540.0f, screen.x, 0.05f);
      EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 960.0f, screen.y, 0.05f);
      EXPECT_GT(ndc.z, -1.0f);
      EXPECT_LT(ndc.z, 1.0f);
    }
  }
  // Straight ahead at the near and far planes.
  object.transform().SetPosition(Vector3(0.0f));
  object.transform().SetEulerAngles(Vector3(0.0f));
  const engine::CameraMatrices m = engine::MatricesFor(camera, 1.0f);
  const Vector4 nearClip = m.viewProj * Vector4(0.0f, 0.0f, 0.1f, 1.0f);
  const Vector4 farClip = m.viewProj * Vector4(0.0f, 0.0f, 300.0f, 1.0f);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
  engine::Screen::Reset();
}

}  // namespace
