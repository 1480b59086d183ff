/*
 * Ties the string "InputManager" to its component type; scene data must use this exact spelling.
 */
#include "player/InputComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "player/InputManager.hpp"

void RegisterInputComponents(engine::ComponentRegistry& registry) {
  registry.Register<InputManager>("InputManager");
}
