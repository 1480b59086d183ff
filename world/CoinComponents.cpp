/*
 * Ties each name to its component type, so it must run before anything naming them is loaded.
 */
#include "world/CoinComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "world/Coin.hpp"
#include "world/GameCoinManager.hpp"

void RegisterCoinComponents(engine::ComponentRegistry& registry) {
  registry.Register<Coin>("Coin");
  registry.Register<GameCoinManager>("GameCoinManager");
}
