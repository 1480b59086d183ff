#include "player/PlayerComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "player/InputComponents.hpp"
#include "player/NoJumpZone.hpp"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
  registry.Register<NoJumpZone>("NoJumpZone");
  RegisterInputComponents(registry);
}
