#pragma once
#include "engine/scene/Component.hpp"

#include <vector>

namespace engine {
class SceneObject;
class ShapeRenderer;
class Transform;
}  // namespace engine

// Pool data a template may carry. The pool itself never reads it; the flags
// are scene data kept for whoever wants them.
class PooledObject : public engine::ComponentOf<PooledObject> {
 public:
  PooledObject() = default;
  // The caches belong to the object a copy lands on, not to the original.
  PooledObject(const PooledObject& other);

  const engine::SceneObject* templateObject = nullptr;
  bool Active = false;
  bool DisableRenderers = false;
  std::vector<engine::ShapeRenderer*> Renderers;
  engine::SceneObject* sceneObjCached = nullptr;
  engine::Transform* transformCached = nullptr;

  // Fields "Active" and "DisableRenderers" (bools).
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
};
