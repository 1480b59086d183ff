/*
 * Reads two flags from scene data and, on waking, gathers the object's own transform and
 * renderers, which a copy has to collect afresh.
 */
#include "world/PooledObject.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/scene/ShapeRenderer.hpp"

PooledObject::PooledObject(const PooledObject& other)
    : ComponentOf<PooledObject>(other),
      templateObject(other.templateObject),
      Active(other.Active),
      DisableRenderers(other.DisableRenderers) {}

void PooledObject::Configure(const engine::JsonValue& json) {
  Active = json["Active"].AsBool(Active);
  DisableRenderers = json["DisableRenderers"].AsBool(DisableRenderers);
}

void PooledObject::Awake() {
  if (!transformCached) {
    sceneObjCached = &sceneObject();
    transformCached = &transform();
  }
  Renderers.clear();
  // Inactive children are included so that a renderer hidden at wake time is still listed.
  sceneObject().GetComponentsInChildren(Renderers, /*includeInactive=*/true);
}
