#pragma once
// A box in world space: centre, three orthonormal axes and the half size
// along each. Box colliders become these; the exact tests live here.
#include "engine/physics/PhysicsTypes.hpp"

#include <cmath>

namespace engine {

struct OrientedBox {
  Vector3 center{0.0f};
  Vector3 axis[3] = {math::Right, math::Up, math::Forward};
  Vector3 half{0.0f};

  Bounds bounds() const {
    Vector3 e{0.0f};
    for (int i = 0; i < 3; ++i) e += glm::abs(axis[i]) * half[i];
    return {center, e};
  }

  // Slab test in box space with a unit `direction`. A ray that starts inside
  // (or leaves through the surface it starts on) does not hit.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float* distance,
               Vector3* normal) const {
    const Vector3 p = origin - center;
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = 0;
    float nearSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float e = glm::dot(axis[i], p);
      const float f = glm::dot(axis[i], direction);
      if (std::abs(f) < 1e-12f) {
        // Parallel to this pair of faces: inside the slab or never.
        if (std::abs(e) > half[i]) return false;
        continue;
      }
      const float inv = 1.0f / f;
      const float t1 = (-half[i] - e) * inv;
      const float t2 = (half[i] - e) * inv;
      // Plain comparisons: fmin and fmax become library calls.
      const float tn = t1 < t2 ? t1 : t2;
      const float tf = t1 < t2 ? t2 : t1;
      if (tn > tNear) {
        tNear = tn;
        nearAxis = i;
        // Entering through the face that looks back along the ray.
        nearSign = f > 0.0f ? -1.0f : 1.0f;
      }
      if (tf < tFar) tFar = tf;
      if (tNear > tFar) return false;
    }
    if (!(tNear >= 0.0f) || tNear > maxDistance) return false;
    *distance = tNear;
    *normal = axis[nearAxis] * nearSign;
    return true;
  }

  // Exact: the sphere reaches the box's closest point (touching counts).
  bool OverlapsSphere(const Vector3& sphereCenter, float radius) const {
    const Vector3 p = sphereCenter - center;
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float e = glm::dot(axis[i], p);
      const float out = std::abs(e) - half[i];
      if (out > 0.0f) d2 += out * out;
    }
    return d2 <= radius * radius;
  }
};

}  // namespace engine
