#include "player/PlayerComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "player/CameraComponents.hpp"
#include "player/GamePlayer.hpp"
#include "player/NoJumpZone.hpp"
#include "player/PlayerPowerupsComponents.hpp"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
  registry.Register<NoJumpZone>("NoJumpZone");
  registry.Register<GamePlayer>("GamePlayer");
  RegisterCameraComponents(registry);
  RegisterPlayerPowerupsComponents(registry);
}
