#pragma once
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Transform;
}

// A part of a tile model that may be knocked about (a fence plank). Tile
// models are pooled, so each time a model is placed on a cell its parts are
// put back where the template had them.
class TrkBreakableObject : public engine::ComponentOf<TrkBreakableObject> {
 public:
  TrkBreakableObject() = default;
  // The starting pose is the copy's own, captured at its own first reset.
  TrkBreakableObject(const TrkBreakableObject& other);

  bool IsActive = true;

  // The first call remembers the local pose; every call restores it.
  void ResetPosition();
  engine::Vector3 Position() const;

  const engine::Vector3& initialPosition() const { return m_InitialPosition; }
  const engine::Vector3& initialRotation() const { return m_InitialRotation; }

 private:
  engine::Vector3 m_InitialPosition{0.0f};
  engine::Vector3 m_InitialRotation{0.0f};  // Euler degrees, each in [0, 360)
  engine::Transform* m_CachedTransform = nullptr;
};
