#pragma once
// Value types the physics queries answer with.
#include "engine/base/Math.hpp"

#include <string>

namespace engine {

class BoxCollider;
class SceneObject;
class Transform;

// World axis-aligned box. Contains and Intersects count touching as inside.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half the size

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    const Vector3 d = glm::abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
};

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // world normal of the face the ray entered
  float distance = 0.0f;
  BoxCollider* collider = nullptr;
  SceneObject* sceneObject = nullptr;
  Transform* transform = nullptr;

  // The hit object's tag; empty when nothing was hit.
  const std::string& tag() const;
};

namespace Physics {
// Layers are 0..31 and masks are bit sets over them. Layer 2 is "Ignore
// Raycast": the default mask of every query leaves it out, so an object put
// there is only found by a query that asks for it explicitly.
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int AllLayers = ~0;
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

inline bool LayerInMask(int layer, int mask) {
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}
}  // namespace Physics

}  // namespace engine
