#pragma once
namespace engine {
class ComponentRegistry;
}

// Registers the powerup components by their template names: "MagnetController".
void RegisterPlayerPowerupsComponents(engine::ComponentRegistry& registry);
