#pragma once
// Meshes of the parametric shapes, built once per kind. A vertex is placed by
//   corner * (half - radius) + normal * radius
// in the shape's frame, so one mesh serves every size: rounded boxes keep
// round corners of their own radius, capsules round ends and tori their tube,
// however they are stretched. Shapes without such parameters have half = 1
// and radius = 0 and take their size from the shape's matrix instead.
#include "engine/base/Math.hpp"
#include "engine/scene/ShapeRenderer.hpp"

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
  Vector3 corner;
  Vector3 normal;  // unit
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// The shapes that share one mesh: a disc is a thin cylinder.
ShapeKind MeshKindOf(ShapeKind kind);

// Round shapes come in two levels of detail: small on screen, they need few
// triangles, and the software rasteriser's vertex stage is the cost.
enum class MeshDetail { Near, Far };
bool HasDetailLevels(ShapeKind kind);
MeshData BuildShapeMesh(ShapeKind kind, MeshDetail detail = MeshDetail::Near);

// How one shape is drawn from its kind's mesh.
struct ShapeForm {
  Matrix4 local{1.0f};  // offset, rotation and (for plain meshes) size
  Vector3 half{1.0f};
  Vector3 radius{0.0f};
  Vector3 extent{0.5f};  // half extent of the mesh's bounds in the frame of `local`
};

ShapeForm FormOf(const ShapeRenderer& shape);
ShapeForm FormOf(ShapeKind kind, const Vector3& size, const Vector3& offset, const Vector3& rotation,
                 float roundness);

// Where a vertex lands in the frame of `form.local`, and its normal there
// (not normalised). The vertex shader does the same.
Vector3 PlaceVertex(const MeshVertex& v, const ShapeForm& form);
Vector3 PlaceNormal(const MeshVertex& v, const ShapeForm& form);

}  // namespace engine
