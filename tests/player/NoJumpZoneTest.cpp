#include "player/NoJumpZone.hpp"

#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

TEST(NoJumpZone, RefusesInsideTheRadiusOfActiveZonesOnly) {
  engine::Scene scene;
  engine::SceneObject& a = scene.CreateObject("a");
  a.transform().SetPosition({0, 0, 10});
  a.AddComponent<NoJumpZone>().Radius = 2.0f;
  engine::SceneObject& b = scene.CreateObject("b");
  b.transform().SetPosition({0, 0, 50});
  b.AddComponent<NoJumpZone>();
  scene.Update();  // zones join the list when they start
  ASSERT_EQ(NoJumpZone::JumpZones().size(), 2u);

  EXPECT_TRUE(NoJumpZone::IsInNoJumpZone({0, 0, 11.9f}));
  EXPECT_FALSE(NoJumpZone::IsInNoJumpZone({0, 0, 12.0f}));  // on the radius is outside
  EXPECT_TRUE(NoJumpZone::IsInNoJumpZone({0.5f, 0, 50}));

  // A zone back in its pool does not count.
  b.SetActive(false);
  EXPECT_FALSE(NoJumpZone::IsInNoJumpZone({0.5f, 0, 50}));

  // A freed zone leaves the list instead of dangling there.
  scene.Destroy(a);
  scene.EndFrame();
  EXPECT_EQ(NoJumpZone::JumpZones().size(), 1u);
  EXPECT_FALSE(NoJumpZone::IsInNoJumpZone({0, 0, 10}));
}
