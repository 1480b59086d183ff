/*
 * Lets callers query by scene alone: each call fetches the scene's PhysicsWorld extension and
 * passes its arguments on unchanged.
 */
#include "engine/physics/Physics.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

const std::string& RaycastHit::tag() const {
  // Static because the function returns a reference, which would dangle if the empty string were a
  // local.
  static const std::string kNone;
  return sceneObject ? sceneObject->tag() : kNone;
}

namespace Physics {

PhysicsWorld& World(Scene& scene) { return scene.Extension<PhysicsWorld>(); }

bool Raycast(Scene& scene, const Vector3& origin, const Vector3& direction, float maxDistance,
             RaycastHit* hit, int layerMask, QueryTriggers triggers) {
  return World(scene).Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool CheckSphere(Scene& scene, const Vector3& center, float radius, int layerMask, QueryTriggers triggers) {
  return World(scene).CheckSphere(center, radius, layerMask, triggers);
}

// The buffer must have room for `capacity` pointers; a capacity of zero or less answers 0 and
// writes nothing.
int OverlapSphere(Scene& scene, const Vector3& center, float radius, BoxCollider** results, int capacity,
                  int layerMask, QueryTriggers triggers) {
  return World(scene).OverlapSphere(center, radius, results, capacity, layerMask, triggers);
}

}  // namespace Physics

void RegisterPhysicsComponents(ComponentRegistry& registry) { registry.Register<BoxCollider>("BoxCollider"); }

}  // namespace engine
