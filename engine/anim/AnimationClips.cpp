/*
 * Holds the clip set behind set_ and keeps it non-null, as set() dereferences it unchecked; a null
 * passed to SetClips becomes an empty set.
 */
#include "engine/anim/AnimationClips.hpp"

namespace engine {

AnimationClips::AnimationClips() : set_(std::make_shared<const AnimationClipSet>()) {}

void AnimationClips::SetClips(std::shared_ptr<const AnimationClipSet> set) {
  set_ = set ? std::move(set) : std::make_shared<const AnimationClipSet>();
}

void AnimationClips::Configure(const JsonValue& json) { set_ = AnimationClipSet::FromJson(json["clips"]); }

}  // namespace engine
