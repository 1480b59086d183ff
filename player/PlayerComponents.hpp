#pragma once
namespace engine {
class ComponentRegistry;
}

// The rider's component types that templates carry, by their template names.
void RegisterPlayerComponents(engine::ComponentRegistry& registry);
