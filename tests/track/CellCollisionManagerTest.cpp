/*
 * Checks how the collision areas of a cell are clamped, read from JSON and turned into boxes.
 * Lengths run from 0 to 1 along the cell and leans from -1.5 to 1.5 across it.
 */
#include "track/CellCollisionManager.hpp"

#include "engine/base/Json.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CellCollisionManagerTest, ForceConstraintsPullsAreasBackIntoTheCell) {
  struct Case {
    CellCollisionArea in;
    CellCollisionArea out;
  };
  // The first area is out of range at all four ends and the second lies within, so it must come
  // back unchanged.
  const Case cases[] = {
      {{-0.2f, 1.4f, -2.0f, 2.0f}, {0.0f, 1.0f, -1.5f, 1.5f}},
      {{0.25f, 0.75f, -1.0f, 1.5f}, {0.25f, 0.75f, -1.0f, 1.5f}},
  };
  CellCollisionManager manager;
  for (const Case& c : cases) manager.CollisionAreas.push_back(c.in);
  manager.ForceConstraints();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CellCollisionArea& a = manager.CollisionAreas[i];
    const CellCollisionArea& want = cases[i].out;
    EXPECT_EQ(a.LengthStart, want.LengthStart) << i;
    EXPECT_EQ(a.LengthEnd, want.LengthEnd) << i;
    EXPECT_EQ(a.LeanStart, want.LeanStart) << i;
    EXPECT_EQ(a.LeanEnd, want.LeanEnd) << i;
  }
}

TEST(CellCollisionManagerTest, AreasAreReadFromTheTemplateAndBoxedAlongTheCell) {
  const auto json = engine::JsonValue::Parse(R"({"CollisionAreas": [
      {"LengthStart": -0.2, "LengthEnd": 0.5, "LeanStart": 1.5, "LeanEnd": -1, "Jumpable": true}]})");
  ASSERT_TRUE(json);
  CellCollisionManager manager;
  manager.Configure(*json);
  ASSERT_EQ(manager.CollisionAreas.size(), 1u);
  const CellCollisionArea& area = manager.CollisionAreas[0];
  EXPECT_TRUE(area.Jumpable);
  // The JSON leaves this key out, so it reads as false.
  EXPECT_FALSE(area.Duckable);

  // The box reads a negative length as the cell's entry, without changing the area.
  const CellCollisionManager::WireBox box = CellCollisionManager::AreaBox(area);
  // Length -0.2 counts as 0, the entry at z 19.995, and 0.5 is the middle at z 0.
  EXPECT_FLOAT_EQ(box.from.z, 19.995f);
  EXPECT_FLOAT_EQ(box.to.z, 0.0f);
  // Lean changes sign on the way to x: 1.5 becomes -1.5 and -1 becomes 1.
  EXPECT_FLOAT_EQ(box.from.x, -1.5f);
  EXPECT_FLOAT_EQ(box.to.x, 1.0f);
  EXPECT_FLOAT_EQ(box.to.y, 0.6f);
  EXPECT_EQ(area.LengthStart, -0.2f);
}

}  // namespace
