#include "engine/render/DrawList.hpp"

#include "engine/render/CameraMatrices.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/ShapeSet.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::ShapeKind;
using engine::Vector3;
using engine::Vector4;

// A camera at the origin looking along +z, 60 degrees, portrait.
class DrawListTest : public testing::Test {
 protected:
  engine::ShapeRenderer& Add(ShapeKind kind, Vector3 position, Vector4 color = Vector4(1.0f)) {
    engine::SceneObject& o = scene.CreateObject("Shape" + std::to_string(scene.objectCount()));
    o.transform().SetPosition(position);
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.shape = kind;
    shape.color = color;
    return shape;
  }

  const engine::DrawList& Build() {
    list.Build(scene.Extension<engine::ShapeSet>().shapes(), camera, 960.0f);
    return list;
  }

  // The instance's world position, from its matrix rows.
  static Vector3 PositionOf(const engine::InstanceData& d) {
    return {d.rows[0][3], d.rows[1][3], d.rows[2][3]};
  }

  engine::Scene scene;
  engine::CameraMatrices camera =
      engine::MatricesFor(Vector3(0.0f), engine::math::Identity(), 60.0f, 0.3f, 300.0f, 540.0f / 960.0f);
  engine::DrawList list;
};

TEST_F(DrawListTest, OpaqueShapesMakeOneBatchPerMeshNearestFirst) {
  for (int i = 0; i < 30; ++i) Add(ShapeKind::Box, Vector3(0.0f, 0.0f, 40.0f - static_cast<float>(i)));
  for (int i = 0; i < 5; ++i) Add(ShapeKind::Sphere, Vector3(1.0f, 0.0f, 10.0f + static_cast<float>(i)));
  // A disc is drawn with the cylinder's mesh, in the same batch.
  Add(ShapeKind::Cylinder, Vector3(0.0f, 0.0f, 5.0f));
  Add(ShapeKind::Disc, Vector3(0.0f, 0.0f, 6.0f));

  const auto& batches = Build().batches();
  ASSERT_EQ(batches.size(), 3u);
  std::map<ShapeKind, std::uint32_t> counts;
  for (const auto& b : batches) {
    EXPECT_FALSE(b.transparent);
    counts[b.mesh] = b.instanceCount;
    for (std::uint32_t i = 1; i < b.instanceCount; ++i) {
      EXPECT_LE(PositionOf(list.instances()[b.firstInstance + i - 1]).z,
                PositionOf(list.instances()[b.firstInstance + i]).z);
    }
  }
  EXPECT_EQ(counts[ShapeKind::Box], 30u);
  EXPECT_EQ(counts[ShapeKind::Sphere], 5u);
  EXPECT_EQ(counts[ShapeKind::Cylinder], 2u);
  EXPECT_EQ(list.instances().size(), 37u);
}

TEST_F(DrawListTest, SeeThroughShapesComeLastFarthestFirstMergedWhereNeighboursShareAMesh) {
  Add(ShapeKind::Box, Vector3(0.0f, 0.0f, 8.0f));
  const Vector4 glass(1.0f, 1.0f, 1.0f, 0.5f);
  // Far to near: two cylinders, a sphere, a cylinder.
  Add(ShapeKind::Cylinder, Vector3(0.0f, 0.0f, 20.0f), glass);
  Add(ShapeKind::Cylinder, Vector3(0.0f, 0.0f, 30.0f), glass);
  Add(ShapeKind::Cylinder, Vector3(0.0f, 0.0f, 5.0f), glass);
  Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 10.0f), glass);

  const auto& batches = Build().batches();
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_FALSE(batches[0].transparent);
  const std::vector<std::pair<ShapeKind, std::uint32_t>> expected{
      {ShapeKind::Cylinder, 2u}, {ShapeKind::Sphere, 1u}, {ShapeKind::Cylinder, 1u}};
  float lastZ = 1e9f;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& b = batches[i + 1];
    EXPECT_TRUE(b.transparent);
    EXPECT_EQ(b.mesh, expected[i].first);
    EXPECT_EQ(b.instanceCount, expected[i].second);
    for (std::uint32_t k = 0; k < b.instanceCount; ++k) {
      const float z = PositionOf(list.instances()[b.firstInstance + k]).z;
      EXPECT_LT(z, lastZ);
      lastZ = z;
    }
  }
}

// A far glass cylinder would take the coarse mesh were it opaque; see-through
// ones keep one mesh, so a run of them stays one draw.
TEST_F(DrawListTest, ASeeThroughRunDoesNotSplitWhereTheDetailWouldChange) {
  const Vector4 glass(1.0f, 1.0f, 1.0f, 0.5f);
  Add(ShapeKind::Cylinder, Vector3(0.0f, 0.0f, 150.0f), glass);
  Add(ShapeKind::Cylinder, Vector3(0.0f, 0.0f, 6.0f), glass);
  const auto& batches = Build().batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].instanceCount, 2u);
  EXPECT_EQ(batches[0].detail, engine::MeshDetail::Near);
}

// Round shapes small on screen take the coarse mesh, in a batch of their own;
// boxes have one mesh at any size; specks are not drawn.
TEST_F(DrawListTest, SmallRoundShapesTakeTheFarMesh) {
  Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 3.0f));
  Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 100.0f));
  Add(ShapeKind::Box, Vector3(0.0f, 0.0f, 3.0f));
  Add(ShapeKind::Box, Vector3(0.0f, 0.0f, 100.0f));
  engine::ShapeRenderer& speck = Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 200.0f));
  speck.size = Vector3(0.05f);

  const auto& batches = Build().batches();
  EXPECT_EQ(list.culled(), 1u);
  std::map<std::pair<ShapeKind, engine::MeshDetail>, std::uint32_t> counts;
  for (const auto& b : batches) counts[{b.mesh, b.detail}] = b.instanceCount;
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_EQ((counts[{ShapeKind::Sphere, engine::MeshDetail::Near}]), 1u);
  EXPECT_EQ((counts[{ShapeKind::Sphere, engine::MeshDetail::Far}]), 1u);
  EXPECT_EQ((counts[{ShapeKind::Box, engine::MeshDetail::Near}]), 2u);
}

// The detail follows the longest half axis on screen (the focal length here
// is 831 pixels), not the loose bounds used to cull: a sphere of radius
// 8 pixels is coarse, one of 14 is fine, and a flat disc goes by its width.
TEST_F(DrawListTest, TheDetailFollowsTheLongestHalfAxisOnScreen) {
  struct Case {
    ShapeKind kind;
    Vector3 size;
    float z;
    engine::MeshDetail expected;
  };
  const std::vector<Case> cases{
      {ShapeKind::Sphere, Vector3(1.0f), 52.0f, engine::MeshDetail::Far},
      {ShapeKind::Sphere, Vector3(1.0f), 30.0f, engine::MeshDetail::Near},
      {ShapeKind::Cylinder, Vector3(2.0f, 0.05f, 2.0f), 100.0f, engine::MeshDetail::Far},
      {ShapeKind::Cylinder, Vector3(2.0f, 0.05f, 2.0f), 60.0f, engine::MeshDetail::Near},
      {ShapeKind::Capsule, Vector3(0.2f, 3.0f, 0.2f), 20.0f, engine::MeshDetail::Near},
  };
  for (const Case& c : cases) {
    engine::Scene one;
    engine::SceneObject& o = one.CreateObject("Shape");
    o.transform().SetPosition(Vector3(0.0f, 0.0f, c.z));
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.shape = c.kind;
    shape.size = c.size;
    list.Build(one.Extension<engine::ShapeSet>().shapes(), camera, 960.0f);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].detail, c.expected)
        << engine::ShapeKindName(c.kind) << " at " << c.z << " sized " << c.size.x;
  }
}

// Wholly past the fog's end a shape is the fog's colour and is left out; one
// that reaches back inside it is drawn, however far its centre.
TEST_F(DrawListTest, ShapesWhollyInTheFogAreNotDrawn) {
  Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 120.0f));
  Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 101.0f));
  engine::ShapeRenderer& big = Add(ShapeKind::Box, Vector3(0.0f, 0.0f, 110.0f));
  big.size = Vector3(30.0f);
  Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 100.0f), Vector4(1.0f, 1.0f, 1.0f, 0.5f));
  Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 150.0f), Vector4(1.0f, 1.0f, 1.0f, 0.5f));

  list.Build(scene.Extension<engine::ShapeSet>().shapes(), camera, 960.0f, 100.0f);
  EXPECT_EQ(list.instances().size(), 3u);
  EXPECT_EQ(list.culled(), 2u);
  for (const auto& d : list.instances()) EXPECT_LT(PositionOf(d).z, 115.0f);
}

TEST_F(DrawListTest, OnlyLiveVisibleShapesInViewAreDrawn) {
  Add(ShapeKind::Box, Vector3(0.0f, 0.0f, 10.0f));
  Add(ShapeKind::Box, Vector3(0.0f, 0.0f, -10.0f));  // behind
  Add(ShapeKind::Box, Vector3(0.0f, 0.0f, 400.0f));  // past the far plane
  Add(ShapeKind::Box, Vector3(60.0f, 0.0f, 10.0f));  // far to the right
  engine::ShapeRenderer& big = Add(ShapeKind::Box, Vector3(0.0f, 0.0f, -10.0f));
  big.size = Vector3(30.0f);  // behind, but reaching into view
  Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 12.0f), Vector4(1.0f, 1.0f, 1.0f, 0.0f));  // invisible
  engine::ShapeRenderer& hidden = Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 12.0f));
  hidden.sceneObject().SetActive(false);
  engine::ShapeRenderer& off = Add(ShapeKind::Sphere, Vector3(0.0f, 0.0f, 12.0f));
  off.SetEnabled(false);

  Build();
  EXPECT_EQ(list.instances().size(), 2u);
  EXPECT_EQ(list.culled(), 3u);

  hidden.sceneObject().SetActive(true);
  off.SetEnabled(true);
  Build();
  EXPECT_EQ(list.instances().size(), 4u);
}

// A child shape takes its parent's pose, and the normals' matrix undoes a
// stretch: a sphere flattened in y has normals that lean towards y.
TEST_F(DrawListTest, InstancesCarryTheWorldPoseAndNormalsOfTheShape) {
  engine::SceneObject& parent = scene.CreateObject("Parent");
  parent.transform().SetPosition(Vector3(1.0f, 2.0f, 20.0f));
  parent.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
  engine::SceneObject& child = scene.CreateObject("Child", &parent.transform());
  child.transform().SetLocalPosition(Vector3(0.0f, 0.0f, 1.0f));
  auto& shape = child.AddComponent<engine::ShapeRenderer>();
  shape.shape = ShapeKind::Sphere;
  shape.size = Vector3(2.0f, 0.5f, 2.0f);
  shape.offset = Vector3(0.0f, 1.0f, 0.0f);

  Build();
  ASSERT_EQ(list.instances().size(), 1u);
  const engine::InstanceData& d = list.instances()[0];
  // Turned 90 degrees about y, local +z is world +x.
  const Vector3 p = PositionOf(d);
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.y, 3.0f, 1e-5f);
  EXPECT_NEAR(p.z, 20.0f, 1e-5f);
  const glm::mat3 normals(Vector3(d.normal[0][0], d.normal[0][1], d.normal[0][2]),
                          Vector3(d.normal[1][0], d.normal[1][1], d.normal[1][2]),
                          Vector3(d.normal[2][0], d.normal[2][1], d.normal[2][2]));
  const Vector3 n = glm::normalize(normals * glm::normalize(Vector3(1.0f, 1.0f, 0.0f)));
  EXPECT_GT(n.y, 0.9f);
}

}  // namespace
