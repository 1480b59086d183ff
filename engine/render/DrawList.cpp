#include "engine/render/DrawList.hpp"

#include "engine/render/ShapeMesh.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The six planes of the view volume, pointing inwards (Gribb and Hartmann).
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
  const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<Vector4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vector4& p : planes) p /= glm::length(Vector3(p));
  return planes;
}

// The shape's bounds as a box (its matrix's axes scaled by the extent), which
// fits the long thin pieces of a track far better than a sphere does.
bool BoxOutside(const std::array<Vector4, 6>& planes, const Matrix4& m, const Vector3& extent) {
  const Vector3 centre(m[3]);
  const Vector3 a0 = Vector3(m[0]) * extent.x, a1 = Vector3(m[1]) * extent.y, a2 = Vector3(m[2]) * extent.z;
  for (const Vector4& p : planes) {
    const Vector3 n(p);
    const float reach = std::abs(glm::dot(n, a0)) + std::abs(glm::dot(n, a1)) + std::abs(glm::dot(n, a2));
    if (glm::dot(n, centre) + p.w < -reach) return true;
  }
  return false;
}

}  // namespace

void DrawList::Build(const std::vector<ShapeRenderer*>& shapes, const CameraMatrices& camera,
                     float viewportHeight, float fogEnd) {
  scratch_.clear();
  for (auto& bucket : opaque_) bucket.clear();
  transparent_.clear();
  instances_.clear();
  batches_.clear();
  batchKeys_.clear();
  culled_ = 0;

  const std::array<Vector4, 6> planes = FrustumPlanes(camera.viewProj);
  const Vector3 viewAxis(camera.view[0][2], camera.view[1][2], camera.view[2][2]);
  // Pixels that one unit covers at a depth of one unit.
  const float focal = viewportHeight * 0.5f / std::max(camera.tanHalfFov, 1e-4f);

  for (const ShapeRenderer* shape : shapes) {
    if (shape->color.a <= 0.0f) continue;
    const ShapeForm form = FormOf(*shape);
    const Matrix4 m = shape->transform().localToWorldMatrix() * form.local;
    const Vector3 centre(m[3]);
    const Vector3 halfAxes(glm::length(Vector3(m[0])) * form.extent.x,
                           glm::length(Vector3(m[1])) * form.extent.y,
                           glm::length(Vector3(m[2])) * form.extent.z);
    const float radius = halfAxes.x + halfAxes.y + halfAxes.z;
    if (BoxOutside(planes, m, form.extent) || glm::distance(centre, camera.position) - radius >= fogEnd) {
      ++culled_;
      continue;
    }
    const float depth = glm::dot(centre - camera.position, viewAxis);
    // Seen from within its bounds a shape is large whatever its size.
    const float pixels = depth > radius ? radius * focal / depth : 1e9f;
    if (pixels < kSmallestPixels) {
      ++culled_;
      continue;
    }
    const glm::mat3 basis(m);
    const float det = glm::determinant(basis);
    // Flattened to nothing (a zero size): nothing to see, and no normals.
    if (std::abs(det) < 1e-12f) continue;
    const glm::mat3 normals = glm::transpose(glm::inverse(basis));

    InstanceData d{};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) d.rows[r][c] = m[c][r];
    }
    for (int c = 0; c < 3; ++c) {
      for (int r = 0; r < 3; ++r) d.normal[c][r] = normals[c][r];
      d.half[c] = form.half[c];
      d.radius[c] = form.radius[c];
    }
    for (int c = 0; c < 4; ++c) d.color[c] = shape->color[c];

    const ShapeKind mesh = MeshKindOf(shape->shape);
    const float longest = std::max({halfAxes.x, halfAxes.y, halfAxes.z});
    const MeshDetail detail =
        HasDetailLevels(mesh) && depth > radius && longest * focal < kNearDetailPixels * depth
            ? MeshDetail::Far
            : MeshDetail::Near;
    const std::uint32_t index = static_cast<std::uint32_t>(scratch_.size());
    scratch_.push_back(d);
    if (shape->color.a < 0.999f) {
      // Always the near mesh: the see-through shapes are few, and a run of
      // one kind drawn back to front must not split where the detail changes.
      transparent_.push_back({depth, index, mesh, MeshDetail::Near});
    } else {
      // Opaque shapes go nearest far side first: of ground laid in layers
      // (land, verge, road) the narrow top layer comes first and hides the
      // rest from the depth test, so each pixel is shaded about once.
      opaque_[static_cast<std::size_t>(mesh) * 2 + static_cast<std::size_t>(detail)].push_back(
          {depth + radius, index, mesh, detail});
    }
  }

  // Near to far within a batch, so that the depth test spares the shading of
  // what lies behind; ties keep their order, so frames do not flicker.
  for (auto& bucket : opaque_) {
    if (bucket.empty()) continue;
    std::stable_sort(bucket.begin(), bucket.end(),
                     [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    DrawBatch batch;
    batch.mesh = bucket.front().mesh;
    batch.detail = bucket.front().detail;
    batch.firstInstance = static_cast<std::uint32_t>(instances_.size());
    batch.instanceCount = static_cast<std::uint32_t>(bucket.size());
    for (const Entry& e : bucket) instances_.push_back(scratch_[e.index]);
    batches_.push_back(batch);
    batchKeys_.push_back(bucket.front().depth);
  }
  // The batch that holds the nearest shape first: near things hide the most.
  order_.resize(batches_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::stable_sort(order_.begin(), order_.end(),
                   [&](std::size_t a, std::size_t b) { return batchKeys_[a] < batchKeys_[b]; });
  sorted_.clear();
  for (std::size_t i : order_) sorted_.push_back(batches_[i]);
  batches_.swap(sorted_);

  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
  for (const Entry& e : transparent_) {
    if (batches_.empty() || !batches_.back().transparent || batches_.back().mesh != e.mesh ||
        batches_.back().detail != e.detail) {
      DrawBatch batch;
      batch.mesh = e.mesh;
      batch.detail = e.detail;
      batch.firstInstance = static_cast<std::uint32_t>(instances_.size());
      batch.transparent = true;
      batches_.push_back(batch);
    }
    ++batches_.back().instanceCount;
    instances_.push_back(scratch_[e.index]);
  }
}

}  // namespace engine
