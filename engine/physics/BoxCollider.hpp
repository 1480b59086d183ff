#pragma once
#include "engine/physics/OrientedBox.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class PhysicsWorld;

// A box in the object's local space; the object's world pose (scale
// included) turns it into an oriented box. Only enabled colliders on active
// objects take part in queries: the collider joins its scene's physics world
// when enabled and leaves it when disabled or destroyed.
//
// Centre, size and the trigger flag go through setters so that the world's
// cached box follows; the object's layer is read at query time.
class BoxCollider final : public ComponentOf<BoxCollider> {
 public:
  BoxCollider() { ++s_existing; }
  BoxCollider(const BoxCollider& other);
  ~BoxCollider() override { --s_existing; }

  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // World shape, from the transform as it is now. Shear from a rotated
  // parent with uneven scale is not represented.
  OrientedBox worldBox() const;
  // World axis-aligned box around worldBox().
  Bounds bounds() const { return worldBox().bounds(); }

  // Fields "center" and "size" ([x, y, z]) and "trigger" (bool).
  void Configure(const JsonValue& json) override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;

  void Leave();

  Vector3 center_{0.0f};
  Vector3 size_{1.0f};
  bool isTrigger_ = false;
  // Slot in the world's collider list while registered, else -1.
  int slot_ = -1;
  PhysicsWorld* world_ = nullptr;

  // Colliders in existence, in any scene: a bound on those a world can hold.
  static inline std::size_t s_existing = 0;
};

}  // namespace engine
