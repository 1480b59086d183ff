#include "engine/render/ShapeMesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

using engine::ShapeForm;
using engine::ShapeKind;
using engine::Vector3;

const std::vector<ShapeKind> kAllKinds{
    ShapeKind::Box,    ShapeKind::RoundedBox, ShapeKind::Cylinder,    ShapeKind::Cone,
    ShapeKind::Sphere, ShapeKind::Capsule,    ShapeKind::Wedge,       ShapeKind::Torus,
    ShapeKind::Disc,   ShapeKind::Plane,      ShapeKind::QuarterPipe,
};

// Where a vertex lands in the object's frame: the mesh's own placement, then
// the form's matrix (which carries the size of the plain meshes).
Vector3 Placed(const engine::MeshVertex& v, const ShapeForm& form) {
  return Vector3(form.local * engine::Vector4(engine::PlaceVertex(v, form), 1.0f));
}

using Key = std::tuple<long, long, long>;
Key Quantise(const Vector3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(ShapeMeshTest, EveryMeshIsClosedFacesOutwardsAndFillsItsSize) {
  const Vector3 size(2.0f, 3.0f, 4.0f);
  for (ShapeKind kind : kAllKinds) {
    SCOPED_TRACE(engine::ShapeKindName(kind));
    const engine::MeshData mesh = engine::BuildShapeMesh(kind);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    const ShapeForm form = engine::FormOf(kind, size, Vector3(0.0f), Vector3(0.0f), 0.3f);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(form.local)));

    Vector3 lo(1e9f), hi(-1e9f);
    for (const engine::MeshVertex& v : mesh.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      const Vector3 p = Placed(v, form);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const Vector3 expected = kind == ShapeKind::Plane ? Vector3(1.0f, 0.0f, 2.0f) : size * 0.5f;
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(hi[a], expected[a], 1e-3f) << "axis " << a;
      EXPECT_NEAR(lo[a], -expected[a], 1e-3f) << "axis " << a;
    }

    // Closed and consistently wound: every edge is met once in each direction.
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      const engine::MeshVertex* v[3];
      for (int i = 0; i < 3; ++i) {
        ASSERT_LT(mesh.indices[t + static_cast<std::size_t>(i)], mesh.vertices.size());
        v[i] = &mesh.vertices[mesh.indices[t + static_cast<std::size_t>(i)]];
      }
      const Vector3 a = Placed(*v[0], form), b = Placed(*v[1], form), c = Placed(*v[2], form);
      const Vector3 cross = glm::cross(b - a, c - a);
      if (glm::length(cross) < 1e-8f) continue;
      Vector3 outward(0.0f);
      for (const auto* vertex : v) outward += normalMatrix * engine::PlaceNormal(*vertex, form);
      EXPECT_GT(glm::dot(cross, outward), 0.0f) << "triangle " << t / 3 << " faces inwards";
      const Key k[3] = {Quantise(a), Quantise(b), Quantise(c)};
      for (int i = 0; i < 3; ++i) {
        ++edges[{k[i], k[(i + 1) % 3]}];
        --edges[{k[(i + 1) % 3], k[i]}];
      }
    }
    int open = 0;
    for (const auto& [edge, balance] : edges) open += balance != 0;
    EXPECT_EQ(open, 0) << "edges without a partner";
  }
}

TEST(ShapeMeshTest, PlainBoxIsSixQuads) {
  const engine::MeshData box = engine::BuildShapeMesh(ShapeKind::Box);
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_EQ(box.indices.size(), 36u);
}

// One mesh serves every size: stretching must keep a rounded box's corners,
// a capsule's ends and a torus's tube true to their own radius.
TEST(ShapeMeshTest, StretchedRoundedShapesKeepTheirRadius) {
  {
    const ShapeForm form =
        engine::FormOf(ShapeKind::RoundedBox, Vector3(4.0f, 1.0f, 2.0f), Vector3(0.0f), Vector3(0.0f), 0.2f);
    const Vector3 inner = form.half - Vector3(0.2f);
    for (const auto& v : engine::BuildShapeMesh(ShapeKind::RoundedBox).vertices) {
      const Vector3 p = Placed(v, form);
      // Distance from the box shrunk by the radius is the radius everywhere.
      const Vector3 outside = glm::max(glm::abs(p) - inner, Vector3(0.0f));
      EXPECT_NEAR(glm::length(outside), 0.2f, 1e-4f);
    }
  }
  {
    // A capsule 0.5 thick and 3 long: ends of radius 0.25 on a straight middle.
    const ShapeForm form =
        engine::FormOf(ShapeKind::Capsule, Vector3(0.5f, 3.0f, 0.5f), Vector3(0.0f), Vector3(0.0f), 0.0f);
    for (const auto& v : engine::BuildShapeMesh(ShapeKind::Capsule).vertices) {
      const Vector3 p = Placed(v, form);
      const Vector3 axis(0.0f, std::clamp(p.y, -1.25f, 1.25f), 0.0f);
      EXPECT_NEAR(glm::length(p - axis), 0.25f, 1e-4f);
    }
  }
  {
    // A ring 2 across with a tube a tenth of that wide, 0.2 high: tube radius 0.1.
    const ShapeForm form =
        engine::FormOf(ShapeKind::Torus, Vector3(2.0f, 0.2f, 2.0f), Vector3(0.0f), Vector3(0.0f), 0.1f);
    for (const auto& v : engine::BuildShapeMesh(ShapeKind::Torus).vertices) {
      const Vector3 p = Placed(v, form);
      const float ring = std::hypot(p.x, p.z);
      EXPECT_NEAR(std::hypot(ring - 0.9f, p.y), 0.1f, 1e-4f);
    }
  }
}

TEST(ShapeMeshTest, OffsetAndRotationPlaceTheShapeInItsObject) {
  // A wedge turned half round about y rises towards -z; offset lifts it.
  const ShapeForm form = engine::FormOf(ShapeKind::Wedge, Vector3(1.0f, 2.0f, 4.0f),
                                        Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 180.0f, 0.0f), 0.0f);
  float highestZ = 0.0f, highestY = -1e9f;
  for (const auto& v : engine::BuildShapeMesh(ShapeKind::Wedge).vertices) {
    const Vector3 p = Placed(v, form);
    EXPECT_GE(p.y, -1e-4f);
    EXPECT_LE(p.y, 2.0f + 1e-4f);
    if (p.y > highestY + 1e-4f || (std::abs(p.y - highestY) < 1e-4f && p.z < highestZ)) {
      highestY = p.y;
      highestZ = p.z;
    }
  }
  EXPECT_NEAR(highestY, 2.0f, 1e-4f);
  EXPECT_NEAR(highestZ, -2.0f, 1e-4f);
}

}  // namespace
