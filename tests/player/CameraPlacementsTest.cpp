/*
 * Checks every named camera placement against a basis worked out by hand, so an error in the
 * engine's own rotation order cannot hide itself. Each placement is looked up by name, applied
 * through the game manager to a scene's main camera, and the resulting position, forward and up
 * vectors are compared.
 */
#include "player/CameraPlacements.hpp"

#include "core/TempData.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "track/GameManager.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

// The basis of a placement worked out by hand: roll about z, then pitch
// about x, then yaw about y, positive pitch looking down.
struct Basis {
  Vector3 forward, up;
};
Basis ExpectedBasis(const Vector3& degrees) {
  const float x = degrees.x * engine::math::Deg2Rad;
  const float y = degrees.y * engine::math::Deg2Rad;
  const float z = degrees.z * engine::math::Deg2Rad;
  const float sx = std::sin(x), cx = std::cos(x), sy = std::sin(y), cy = std::cos(y);
  const float sz = std::sin(z), cz = std::cos(z);
  // With roll zero, a pitch of 90 gives sx = 1 and cx = 0: forward becomes (0, -1, 0), straight
  // down, and up tips over to (sin y, 0, cos y).
  return {{cx * sy, -sx, cx * cy}, {-sz * cy + cz * sx * sy, cz * cx, sz * sy + cz * sx * cy}};
}

TEST(CameraPlacements, GameManagerPutsTheMainCameraOnEachPlacementWithoutItsLens) {
  TempData::ResetToInitial();
  engine::Scene scene;
  engine::SceneObject& camera = scene.CreateObject("Main Camera");
  engine::Camera& lens = camera.AddComponent<engine::Camera>();
  lens.fieldOfView = 45.0f;
  GameManager& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();

  for (const CameraPlacements::Named& named : CameraPlacements::All()) {
    SCOPED_TRACE(named.name);
    // Compares addresses: the lookup has to return the table's own entry, not an equal copy.
    EXPECT_EQ(CameraPlacements::Find(named.name), &named.placement);
    gm.ApplyInstantCameraTransform(named.placement, false);
    const engine::Transform& t = camera.transform();
    EXPECT_EQ(t.position(), named.placement.CamPosition);
    const Basis expected = ExpectedBasis(named.placement.CamRotation);
    EXPECT_NEAR(glm::length(t.forward() - expected.forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(t.up() - expected.up), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(lens.fieldOfView, 45.0f);
  }
  EXPECT_EQ(CameraPlacements::Find("KESTA_NOWHERE"), nullptr);
}

}  // namespace
