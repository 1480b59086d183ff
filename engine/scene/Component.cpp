/*
 * Forwards a component's lookups to its owner and uses live_ to pair OnEnable calls with OnDisable
 * calls.
 */
#include "engine/scene/Component.hpp"

#include "engine/scene/SceneObject.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !awoken_ || destroyed_) return;
  // live_ changes before the callback runs, so a nested SetEnabled inside OnEnable sees the new
  // state.
  if (enabled && owner_->activeInHierarchy() && !live_) {
    live_ = true;
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
  }
}

}  // namespace engine
