#include "engine/render/EffectMesh.hpp"

#include "engine/fx/EffectSet.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/fx/TrailRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::EffectVertex;
using engine::Vector3;

Vector3 PositionOf(const EffectVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

class EffectMeshTest : public testing::Test {
 protected:
  EffectMeshTest() {
    // Looking along +x from the origin, so that the camera's right is -z.
    camera = engine::MatricesFor(Vector3(0.0f), engine::math::Euler(Vector3(0.0f, 90.0f, 0.0f)), 60.0f, 0.1f,
                                 100.0f, 0.5f);
  }

  template <typename T>
  T& Add(const char* name) {
    engine::SceneObject& o = scene.CreateObject(name);
    return o.AddComponent<T>();
  }

  const engine::EffectMesh& Build(float now = 0.0f) {
    mesh.Build(scene.Extension<engine::EffectSet>(), camera, now);
    return mesh;
  }

  engine::Scene scene;
  engine::CameraMatrices camera;
  engine::EffectMesh mesh;
};

TEST_F(EffectMeshTest, AParticleIsAQuadOfItsSizeFacingTheCamera) {
  auto& system = Add<engine::ParticleSystem>("Sparks");
  system.speed = {0.0f, 0.0f};
  system.size = {2.0f, 2.0f};
  system.sizeJitter = 0.0f;
  system.glyph = engine::ParticleGlyph::Star;
  system.transform().SetPosition(Vector3(10.0f, 1.0f, 0.0f));
  system.Emit(1);
  system.Step(0.1f);  // past the fade-in

  const engine::EffectMesh& m = Build();
  ASSERT_EQ(m.vertices().size(), 4u);
  ASSERT_EQ(m.indices().size(), 6u);
  Vector3 centre(0.0f);
  for (const EffectVertex& v : m.vertices()) {
    const Vector3 p = PositionOf(v);
    centre += p * 0.25f;
    // In the plane facing the camera, a unit from the centre each way.
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(std::abs(p.y - 1.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(p.z), 1.0f, 1e-4f);
    EXPECT_EQ(v.glyph, static_cast<float>(engine::EffectGlyph::Star));
  }
  EXPECT_NEAR(glm::distance(centre, Vector3(10.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);

  // A particle not yet faded in shows nothing and costs nothing.
  system.Clear();
  system.Emit(1);
  EXPECT_TRUE(Build().empty());
}

TEST_F(EffectMeshTest, ATrailIsALevelRibbonPerPieceFadingToItsTail) {
  auto& trail = Add<engine::TrailRenderer>("Trail");
  trail.time = 1.0f;
  trail.width = 0.4f;
  trail.minVertexDistance = 0.5f;
  // Up a slope along +z, then a break (a jump), then a short piece.
  float t = 0.0f;
  for (float d = 0.0f; d <= 2.0f; d += 0.1f, t += 0.02f) trail.Sample(Vector3(0.0f, d, d), t);
  trail.EndTrail();
  for (float d = 0.0f; d <= 1.0f; d += 0.1f, t += 0.02f) trail.Sample(Vector3(0.0f, 0.0f, 5.0f + d), t);

  const engine::EffectMesh& m = Build(t);
  const std::size_t points = trail.points().size();
  // Two vertices a point, two triangles between neighbours of one piece.
  ASSERT_EQ(m.vertices().size(), points * 2);
  EXPECT_EQ(m.indices().size(), (points - 2) * 6);
  for (std::size_t i = 0; i + 1 < m.vertices().size(); i += 2) {
    const Vector3 a = PositionOf(m.vertices()[i]), b = PositionOf(m.vertices()[i + 1]);
    EXPECT_NEAR(a.y, b.y, 1e-4f) << "level across at point " << i / 2;
    // Full width at the head, narrowing to half at the tail.
    const float width = glm::distance(a, b);
    EXPECT_GE(width, 0.2f - 1e-3f);
    EXPECT_LE(width, 0.4f + 1e-3f);
  }
  EXPECT_NEAR(
      glm::distance(PositionOf(m.vertices()[m.vertices().size() - 2]), PositionOf(m.vertices().back())), 0.4f,
      0.01f);
  // No triangle joins the last point before the break to the first after it.
  const std::size_t firstOfSecond = [&] {
    for (std::size_t i = 1; i < points; ++i) {
      if (trail.points()[i].startsPiece) return i;
    }
    return points;
  }();
  ASSERT_LT(firstOfSecond, points);
  for (std::size_t i = 0; i < m.indices().size(); i += 3) {
    const std::uint32_t lo = std::min({m.indices()[i], m.indices()[i + 1], m.indices()[i + 2]}) / 2;
    const std::uint32_t hi = std::max({m.indices()[i], m.indices()[i + 1], m.indices()[i + 2]}) / 2;
    EXPECT_FALSE(lo < firstOfSecond && hi >= firstOfSecond);
  }
  EXPECT_LT(m.vertices().front().color[3], m.vertices().back().color[3]);
}

}  // namespace
