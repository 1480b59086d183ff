#include "world/Coin.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/scene/ShapeRenderer.hpp"

void Coin::CacheReferences() {
  if (!m_ObjectTransform) m_ObjectTransform = &transform();
  if (!meshFilter) meshFilter = sceneObject().GetComponentInChildren<engine::ShapeRenderer>(true);
}

void Coin::Activate(const engine::Vector3& pos, engine::SceneObject* parent, int rotOff) {
  parentObject = parent;
  rotationOffset = rotationOffsetMult * static_cast<float>(rotOff);
  rotationOffsetQuaternion = engine::math::AngleAxis(rotationOffset, engine::math::Up);
  Position = pos;
  startPos = pos;
  IsActive = true;
  // The parent's rotation is deliberately ignored: a coin over an obstacle
  // stays upright above it.
  if (parentObject) Position = parentObject->transform().position() + startPos;
  if (m_ObjectTransform) m_ObjectTransform->SetPosition(Position);
}

void Coin::Deactivate(CoinDestroyReason /*reason*/) { Reset(); }

void Coin::Deactivate() { Reset(); }

void Coin::Reset() {
  IsActive = false;
  Position = kParkedPosition;
  if (m_ObjectTransform) m_ObjectTransform->SetPosition(Position);
  CurrentCell = nullptr;
  // A parked coin must not keep a pointer to an obstacle that may be purged
  // while it waits; Activate sets it afresh.
  parentObject = nullptr;
}

void Coin::UpdateCoin(float /*dt*/, const engine::Quaternion& rot, float /*rotation*/) {
  if (parentObject) Position = parentObject->transform().position() + startPos;
  if (!m_ObjectTransform) return;
  m_ObjectTransform->SetRotation(rot * rotationOffsetQuaternion);
  m_ObjectTransform->SetPosition(Position);
}

void Coin::UpdateCoin(const engine::Quaternion& rot, const ParentFrame& frame) {
  if (!m_ObjectTransform || m_ObjectTransform->parent() != frame.parent) {
    UpdateCoin(0.0f, rot, 0.0f);
    return;
  }
  if (parentObject) Position = parentObject->transform().position() + startPos;
  m_ObjectTransform->SetLocalRotation(frame.inverseRotation * (rot * rotationOffsetQuaternion));
  m_ObjectTransform->SetLocalPosition(engine::Vector3(frame.inverseMatrix * engine::Vector4(Position, 1.0f)));
}
