/*
 * Attaches components to an object and keeps its effective activation in step with its own switch
 * and its parent's. SetActive and OnParentChanged both end in RefreshActive, which steps the
 * components through Awake, OnEnable or OnDisable and then recurses into the children. In a
 * dormant scene the flags still change, but none of these callbacks run.
 */
#include "engine/scene/SceneObject.hpp"

#include "engine/scene/Scene.hpp"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (scene_->dormant()) return c;
  scene_->Register(c);
  if (activeInHierarchy_ && !destroyed_) {
    // Set before the call, so that an activation change made inside Awake cannot run Awake a
    // second time.
    c.awoken_ = true;
    c.Awake();
    // Read again after Awake, which may have deactivated the object or already brought this
    // component live.
    if (c.enabled_ && !c.live_ && activeInHierarchy_) {
      c.live_ = true;
      c.OnEnable();
    }
  }
  return c;
}

void SceneObject::SetActive(bool active) {
  activeSelf_ = active;
  const Transform* parent = transform_.parent();
  // A root has no parent to hold it back, so it counts as having an active one.
  RefreshActive(parent ? parent->sceneObject().activeInHierarchy_ : true);
}

void SceneObject::OnParentChanged() {
  const Transform* parent = transform_.parent();
  RefreshActive(parent ? parent->sceneObject().activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;  // descendants cannot change either
  activeInHierarchy_ = now;
  if (!scene_->dormant()) {
    // Index loop: a step may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.destroyed_) continue;
      if (now) {
        if (!c.awoken_) {
          c.awoken_ = true;
          c.Awake();
        }
        if (c.enabled_ && !c.live_ && activeInHierarchy_) {
          c.live_ = true;
          c.OnEnable();
        }
      } else {
        if (c.live_) {
          c.live_ = false;
          c.OnDisable();
        }
        // Leaving the active hierarchy ends the object's routines, as a pool return must.
        c.routines_.StopAll();
      }
    }
  }
  const auto& children = transform_.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Passes the field rather than `now`, since a callback above may have switched this object
    // again.
    children[i]->sceneObject().RefreshActive(activeInHierarchy_);
  }
}

}  // namespace engine
