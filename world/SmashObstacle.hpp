#pragma once
#include "engine/scene/Component.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class BoxCollider;
}

// An obstacle that stops colliding once the rider has crashed into it
// (a trash can knocked over). Sits on the object that holds the obstacle's
// colliders as children.
class SmashObstacle : public engine::ComponentOf<SmashObstacle> {
 public:
  SmashObstacle() = default;
  SmashObstacle(const SmashObstacle& other);

  bool beenHit = false;
  std::vector<engine::BoxCollider*> boxColliders;
  // Index in boxColliders of a collider that stays on after a hit; -1 keeps none.
  std::int32_t Ignore = -1;

  // Every collider but the ignored one stops taking part in collisions.
  void OnHit(bool smash);

  // Fields "boxColliders" (paths of objects below this one, "" for this
  // object, each holding a box collider) and "Ignore" (int).
  void Configure(const engine::JsonValue& json) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  // Going back to the pool: the next obstacle on this model starts whole.
  void OnDisable() override;

 private:
  std::vector<std::string> colliderPaths_;
};
