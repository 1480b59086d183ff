#pragma once
namespace engine {
class ComponentRegistry;
}

// The camera's component types, by the names the scene description uses.
void RegisterCameraComponents(engine::ComponentRegistry& registry);
