#pragma once
// What a benchmark over the shipped game does before it starts the scene:
// the components registered (once), fresh run state and time, a seed, the
// shipped content, and a save in memory of a player past the tutorial.
#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "game/GameBoot.hpp"
#include "persistence/SaveData.hpp"

#include <cstdint>
#include <string>

inline void PrepareShippedGame(engine::MemorySettingsStore& store, std::uint64_t seed) {
  static const bool registered = [] {
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
    return true;
  }();
  (void)registered;
  TempData::ResetToInitial();
  engine::Time::Reset();
  engine::Random::InitState(seed);
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  SaveData::Attach(&store);
  SaveData::SetCompletedTutorial(true);
}
