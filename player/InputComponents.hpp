#pragma once
namespace engine {
class ComponentRegistry;
}

// The input manager, by its name in the scene description.
void RegisterInputComponents(engine::ComponentRegistry& registry);
