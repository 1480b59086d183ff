#pragma once
// What one frame draws, worked out without GL: the shapes in view, one
// instance each, grouped so that every kind of mesh is one draw call for
// the opaque shapes; the see-through ones follow, back to front, merged
// where neighbours share a mesh.
#include "engine/base/Math.hpp"
#include "engine/render/CameraMatrices.hpp"
#include "engine/render/ShapeMesh.hpp"
#include "engine/scene/ShapeRenderer.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

// Laid out as the vertex shader's per-instance attributes read it.
struct InstanceData {
  float rows[3][4];    // the shape's world matrix, rows of its affine part
  float normal[3][3];  // columns of the normals' matrix
  float half[3];
  float radius[3];
  float color[4];
};

struct DrawBatch {
  ShapeKind mesh = ShapeKind::Box;
  MeshDetail detail = MeshDetail::Near;
  std::uint32_t firstInstance = 0;
  std::uint32_t instanceCount = 0;
  bool transparent = false;
};

class DrawList {
 public:
  static constexpr std::size_t kMeshKinds = static_cast<std::size_t>(ShapeKind::QuarterPipe) + 1;

  // Round shapes whose longest half axis spans fewer pixels than this take
  // the far mesh: its eight segments round a circle stray from it by under
  // a pixel there. Shapes whose bounds (the sum of the half axes) span less
  // than the smaller size are not drawn at all.
  static constexpr float kNearDetailPixels = 12.0f;
  static constexpr float kSmallestPixels = 0.5f;

  // `viewportHeight` in pixels decides how large shapes appear. Shapes
  // wholly farther than `fogEnd` from the camera would be drawn in the fog's
  // colour alone, over a sky of nearly that colour: they are left out.
  void Build(const std::vector<ShapeRenderer*>& shapes, const CameraMatrices& camera, float viewportHeight,
             float fogEnd = std::numeric_limits<float>::infinity());

  const std::vector<InstanceData>& instances() const { return instances_; }
  // Opaque batches first, then the transparent ones in drawing order.
  const std::vector<DrawBatch>& batches() const { return batches_; }
  std::size_t culled() const { return culled_; }

 private:
  struct Entry {
    float depth;
    std::uint32_t index;  // into scratch_
    ShapeKind mesh;
    MeshDetail detail;
  };

  std::vector<InstanceData> scratch_;
  std::array<std::vector<Entry>, kMeshKinds * 2> opaque_;  // by mesh, then detail
  std::vector<Entry> transparent_;
  std::vector<InstanceData> instances_;
  std::vector<DrawBatch> batches_;
  std::vector<float> batchKeys_;
  std::vector<std::size_t> order_;
  std::vector<DrawBatch> sorted_;
  std::size_t culled_ = 0;
};

}  // namespace engine
