/*
 * Makes the magnet component known to the component registry under a fixed string.
 */
#include "player/PlayerPowerupsComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "player/MagnetController.hpp"

void RegisterPlayerPowerupsComponents(engine::ComponentRegistry& registry) {
  registry.Register<MagnetController>("MagnetController");
}
