#pragma once
namespace engine {
class ComponentRegistry;

// "AnimationClips", "ClipPlayer" and "Animator".
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace engine
