#pragma once
namespace engine {
class ComponentRegistry;
}

// The menu manager, the screens, the top strip and the alert box, by the
// names the game scene uses.
void RegisterUiComponents(engine::ComponentRegistry& registry);
