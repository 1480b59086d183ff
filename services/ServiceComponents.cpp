/*
 * Registers four service classes with the component registry handed in, pairing each class, given
 * as a template argument, with a string identical to its class name.
 */
#include "services/ServiceComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "services/AdManager.hpp"
#include "services/AudioManager.hpp"
#include "services/GameAudioController.hpp"
#include "services/HouseAdvert.hpp"

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
  registry.Register<AudioManager>("AudioManager");
  registry.Register<GameAudioController>("GameAudioController");
  registry.Register<AdManager>("AdManager");
  registry.Register<HouseAdvert>("HouseAdvert");
}
