#include "player/PlayerComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "player/GamePlayer.hpp"
#include "player/NoJumpZone.hpp"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
  registry.Register<NoJumpZone>("NoJumpZone");
  registry.Register<GamePlayer>("GamePlayer");
}
