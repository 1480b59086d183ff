#pragma once
namespace engine {
class ComponentRegistry;

// "AudioSource".
void RegisterAudioComponents(ComponentRegistry& registry);
}  // namespace engine
