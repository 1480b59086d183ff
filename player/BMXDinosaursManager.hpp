#pragma once
#include "player/BMXCharacterAssetData.hpp"

// The riding models (dinosaur on its bike) that the player controller copies
// for a run.
class BMXDinosaursManager final : public engine::ComponentOf<BMXDinosaursManager, CharacterAssetRoster> {
 protected:
  const char* PathPrefix() const override { return "ToonDinosaurs/"; }
};
