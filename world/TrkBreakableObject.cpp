/*
 * Records the part's local pose on the first reset and puts it back on that and later resets, so
 * the first call must come before the part has been moved.
 */
#include "world/TrkBreakableObject.hpp"

#include "engine/scene/SceneObject.hpp"

TrkBreakableObject::TrkBreakableObject(const TrkBreakableObject& other)
    : ComponentOf<TrkBreakableObject>(other), IsActive(other.IsActive) {}

void TrkBreakableObject::ResetPosition() {
  if (!m_CachedTransform) {
    m_CachedTransform = &transform();
    m_InitialPosition = m_CachedTransform->localPosition();
    m_InitialRotation = m_CachedTransform->localEulerAngles();
  }
  m_CachedTransform->SetLocalPosition(m_InitialPosition);
  m_CachedTransform->SetLocalEulerAngles(m_InitialRotation);
  IsActive = true;
}

engine::Vector3 TrkBreakableObject::Position() const { return transform().position(); }
