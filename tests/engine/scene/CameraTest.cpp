/*
 * Checks the camera's mapping between world and screen points, and its creation from a name and
 * JSON. The first test writes the global screen size, then poses the camera through its object's
 * transform, so every projection depends on both. The fixture puts the screen size back after each
 * test. The second test uses a registry of its own and leaves the fixture's camera alone.
 */
#include "engine/scene/Camera.hpp"

#include "engine/base/Screen.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vector3;

class CameraTest : public testing::Test {
 protected:
  // The screen size is static, so a row's values would otherwise carry over into later tests in
  // the same process.
  void TearDown() override { engine::Screen::Reset(); }

  // Declaration order matters: the object is created in the scene and the camera on the object,
  // and members initialise from top to bottom.
  engine::Scene scene;
  engine::SceneObject& object = scene.CreateObject("Camera");
  engine::Camera& camera = object.AddComponent<engine::Camera>();
};

TEST_F(CameraTest, ScreenPointsRoundTripAndTheFrameEdgesFollowTheLens) {
  struct Row {
    int width, height;
    float fov;
    Vector3 position, euler;
  };
  const std::vector<Row> rows{
      {540, 960, 45.0f, {0.0f, 1.89f, -9.68f}, {12.5f, 0.0f, 0.0f}},
      {1920, 1080, 60.0f, {3.0f, -2.0f, 5.0f}, {-20.0f, 135.0f, 10.0f}},
      {100, 100, 90.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 280.0f, 0.0f}},
  };
  const std::vector<Vector3> points{{0.0f, 0.0f, 0.0f}, {1.5f, 1.0f, 4.0f}, {-20.0f, 3.0f, 40.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " fov " << row.fov);
    engine::Screen::width = row.width;
    engine::Screen::height = row.height;
    camera.fieldOfView = row.fov;
    object.transform().SetPosition(row.position);
    object.transform().SetRotation(engine::math::Euler(row.euler));
    const engine::Transform& t = object.transform();

    for (const Vector3& p : points) {
      // The offsets run along world axes, so a turned camera can have a point off screen or behind
      // it. The round trip must hold there too.
      const Vector3 world = t.position() + t.forward() * 10.0f + p;
      const Vector3 screen = camera.WorldToScreenPoint(world);
      EXPECT_NEAR(glm::length(camera.ScreenToWorldPoint(screen) - world), 0.0f, 1e-3f);
    }

    // Anchors a round trip cannot catch: the view axis is the screen's
    // centre, the top of the vertical angle its top edge, the aspect its width.
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    const float d = 7.0f;
    // Half the height of the view at depth d. With a 90 degree angle and d = 7 this is 7 *
    // tan(45°) = 7, and a square screen makes the half width 7 as well.
    const float halfH = d * std::tan(row.fov * 0.5f * engine::math::Deg2Rad);
    const Vector3 centre = camera.WorldToScreenPoint(t.position() + t.forward() * d);
    EXPECT_NEAR(centre.x, w / 2.0f, 1e-2f);
    EXPECT_NEAR(centre.y, h / 2.0f, 1e-2f);
    // The z of a screen point is the distance along the view axis in world units, not a normalised
    // depth.
    EXPECT_NEAR(centre.z, d, 1e-4f);
    const Vector3 topRight = camera.WorldToScreenPoint(t.position() + t.forward() * d + t.up() * halfH +
                                                       t.right() * (halfH * w / h));
    // The top right corner is (w, h), so screen y grows upwards from the bottom edge.
    EXPECT_NEAR(topRight.x, w, 1e-2f);
    EXPECT_NEAR(topRight.y, h, 1e-2f);
    const Vector3 bottomLeft = camera.ScreenToWorldPoint({0.0f, 0.0f, d});
    const Vector3 expected = t.position() + t.forward() * d - t.up() * halfH - t.right() * (halfH * w / h);
    EXPECT_NEAR(glm::length(bottomLeft - expected), 0.0f, 1e-3f);
  }
}

TEST_F(CameraTest, SceneDescriptionsMakeCamerasByName) {
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  std::unique_ptr<engine::Component> made = registry.Create("Camera");
  // The registry hands back a base pointer that owns the component; lens only borrows it. The cast
  // proves that the name gave a Camera.
  auto* lens = dynamic_cast<engine::Camera*>(made.get());
  ASSERT_NE(lens, nullptr);
  lens->Configure(*engine::JsonValue::Parse(R"({"fieldOfView": 45, "near": 0.1, "far": 300})"));
  EXPECT_FLOAT_EQ(lens->fieldOfView, 45.0f);
  EXPECT_FLOAT_EQ(lens->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(lens->farClipPlane, 300.0f);
}

}  // namespace
