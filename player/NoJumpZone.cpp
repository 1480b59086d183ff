/*
 * Keeps a shared list of started zones and tests positions against their spheres. Start adds a
 * zone, OnDestroy removes it, and the static query stops at the first active zone containing the
 * point.
 */
#include "player/NoJumpZone.hpp"

#include "engine/scene/SceneObject.hpp"

#include <algorithm>

void NoJumpZone::Configure(const engine::JsonValue& json) { Radius = json["Radius"].AsFloat(Radius); }

void NoJumpZone::Start() {
  m_CachedSceneObject = &sceneObject();
  m_CachedTransform = &transform();
  s_jumpZones.push_back(this);
}

void NoJumpZone::OnDestroy() {
  s_jumpZones.erase(std::remove(s_jumpZones.begin(), s_jumpZones.end(), this), s_jumpZones.end());
}

bool NoJumpZone::IsVectorInZone(const engine::Vector3& position) const {
  if (!m_CachedSceneObject || !m_CachedSceneObject->activeInHierarchy()) return false;
  const engine::Vector3 d = m_CachedTransform->position() - position;
  // The edge is outside: with Radius 2, a distance of exactly 2 compares 4 < 4.
  return glm::dot(d, d) < Radius * Radius;
}

bool NoJumpZone::IsInNoJumpZone(const engine::Vector3& position) {
  for (zi = 0; zi < s_jumpZones.size(); ++zi) {
    if (s_jumpZones[zi]->IsVectorInZone(position)) return true;
  }
  return false;
}
