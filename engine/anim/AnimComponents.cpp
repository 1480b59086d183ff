/*
 * Binds the three animation component types to their names in the registry; template data refers
 * to them by these strings, so renaming one breaks it.
 */
#include "engine/anim/AnimComponents.hpp"

#include "engine/anim/AnimationClips.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<AnimationClips>("AnimationClips");
  registry.Register<ClipPlayer>("ClipPlayer");
  registry.Register<Animator>("Animator");
}

}  // namespace engine
