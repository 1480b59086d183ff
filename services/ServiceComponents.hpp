#pragma once
namespace engine {
class ComponentRegistry;
}

// "AudioManager", "GameAudioController" and "AdManager".
void RegisterServiceComponents(engine::ComponentRegistry& registry);
