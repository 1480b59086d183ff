/*
 * Registers two types directly by name and passes the same registry to the camera, power-up and
 * input groups, so a caller needs only this one call.
 */
#include "player/PlayerComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "player/CameraComponents.hpp"
#include "player/GamePlayer.hpp"
#include "player/InputComponents.hpp"
#include "player/NoJumpZone.hpp"
#include "player/PlayerPowerupsComponents.hpp"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
  registry.Register<NoJumpZone>("NoJumpZone");
  RegisterCameraComponents(registry);
  RegisterPlayerPowerupsComponents(registry);
  RegisterInputComponents(registry);
  registry.Register<GamePlayer>("GamePlayer");
}
