#pragma once
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <cstdint>

namespace engine {
class SceneObject;
class ShapeRenderer;
class Transform;
}  // namespace engine
class stCell;

// One coin object. Made once by the coin manager and cycled between its
// inactive list (parked far below the track) and the track.
class Coin : public engine::ComponentOf<Coin> {
 public:
  // Where an inactive coin waits: out of sight, and out of reach of every
  // pickup test.
  static constexpr engine::Vector3 kParkedPosition{0.0f, -10000.0f, 0.0f};

  engine::Quaternion rotationOffsetQuaternion = engine::math::Identity();
  float rotationOffset = 1.0f;
  float rotationOffsetMult = 20.0f;
  // With a parent object, the offset from its position.
  engine::Vector3 startPos{0.0f};
  engine::Transform* m_ObjectTransform = nullptr;
  // What the pickup test reads; the transform follows it on every update.
  engine::Vector3 Position{0.0f};
  bool IsActive = false;
  stCell* CurrentCell = nullptr;
  stCell* m_ParentCell = nullptr;
  engine::ShapeRenderer* meshFilter = nullptr;
  std::int32_t MonetaryValue = 1;
  bool FromCurve = false;
  bool isShiny = false;
  engine::SceneObject* parentObject = nullptr;

  // rotOff is how many coins of this kind are already on the track; each one
  // puts this coin a further rotationOffsetMult degrees out of step.
  void Activate(const engine::Vector3& pos, engine::SceneObject* parent, int rotOff);
  // The reason is carried for the caller's sake; every removal parks the coin alike.
  void Deactivate(CoinDestroyReason reason);
  void Deactivate();
  void Reset();
  // rot is the common spin; rotation (its angle) is accepted but not needed.
  void UpdateCoin(float dt, const engine::Quaternion& rot, float rotation);

  // The inverse pose of the object most coins hang under, worked out once a
  // frame: converting each coin's world pose through it saves a matrix
  // inverse per coin.
  struct ParentFrame {
    const engine::Transform* parent = nullptr;
    engine::Quaternion inverseRotation = engine::math::Identity();
    engine::Matrix4 inverseMatrix{1.0f};
  };
  // The same as UpdateCoin, faster for a coin directly under frame.parent.
  void UpdateCoin(const engine::Quaternion& rot, const ParentFrame& frame);
  void UpdatePosition(const engine::Vector3& pos) { Position = pos; }

  // Fills the cached transform and mesh; the manager calls it right after
  // adding the component, since Awake waits while the object is inactive.
  void CacheReferences();

 protected:
  void Awake() override { CacheReferences(); }
};
