#pragma once
namespace engine {
class ComponentRegistry;
}

// "AudioManager", "GameAudioController", "AdManager" and "HouseAdvert".
void RegisterServiceComponents(engine::ComponentRegistry& registry);
