#pragma once
// Physics queries over the box colliders of a scene. Only enabled colliders
// on active objects count. Masks select layers (see PhysicsTypes.hpp);
// by default the "Ignore Raycast" layer is left out and triggers are seen.
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/OrientedBox.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

class ComponentRegistry;
class Scene;

namespace Physics {

PhysicsWorld& World(Scene& scene);

// Nearest hit along the ray within maxDistance (which may be infinite). The
// direction need not be unit length; a zero direction hits nothing. A ray
// that starts inside a box does not hit that box. `hit` may be null when
// only the yes or no matters.
bool Raycast(Scene& scene, const Vector3& origin, const Vector3& direction, float maxDistance,
             RaycastHit* hit, int layerMask = DefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::Collide);

// Whether a sphere touches or overlaps any box (exact against the oriented box).
bool CheckSphere(Scene& scene, const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);

// Colliders that a sphere touches, into the caller's buffer; answers how many
// were stored (at most `capacity`), in no particular order.
int OverlapSphere(Scene& scene, const Vector3& center, float radius, BoxCollider** results, int capacity,
                  int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);

}  // namespace Physics

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
