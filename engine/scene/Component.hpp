#pragma once
#include "engine/base/Json.hpp"
#include "engine/base/Routine.hpp"
#include "engine/scene/ExecutionOrder.hpp"

#include <memory>

namespace engine {

class SceneObject;
class Transform;
class Scene;
class CloneMap;

// Behaviour attached to a scene object. The scene calls the steps:
// Awake once when the component first exists in an active hierarchy,
// OnEnable/OnDisable as it becomes active and enabled or stops being so,
// Start before its first Update, Update and LateUpdate every frame while
// active and enabled, OnDestroy when it is freed at the end of the frame.
class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Routines started here end when the component is destroyed or its object
  // leaves the active hierarchy (for example when returned to a pool).
  RoutineRunner& routines() { return routines_; }

  template <typename T>
  T* GetComponent() const;

  // Deep copy for template instantiation; ComponentOf<T> supplies it.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Reads the component's fields from its template entry.
  virtual void Configure(const JsonValue& /*json*/) {}
  // After a tree is copied: point references into the prototype at the copies.
  virtual void RemapReferences(const CloneMap& /*map*/) {}
  // The slot in the order table (ExecutionOrder.hpp).
  virtual int executionOrder() const { return ExecutionOrder::Default; }

 protected:
  Component() = default;
  // Copies carry the configuration, never the owner, routines or lifecycle state.
  Component(const Component& other) : enabled_(other.enabled_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The default steps only note that the component has none, so that the
  // scene stops calling it: most components (shapes, colliders, pooled
  // parts) never step, and thousands of them would cost more than the game.
  virtual void Update() { updates_ = false; }
  virtual void LateUpdate() { lateUpdates_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner_ = nullptr;
  RoutineRunner routines_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;
  bool updates_ = true;
  bool lateUpdates_ = true;
};

// CRTP helper: gives a component its Clone from its copy constructor.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  ComponentOf() = default;
  ComponentOf(const ComponentOf&) = default;
};

}  // namespace engine
