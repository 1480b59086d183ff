#pragma once
namespace engine {
class ComponentRegistry;
}

// The coin components, by the names templates and the scene description use.
void RegisterCoinComponents(engine::ComponentRegistry& registry);
