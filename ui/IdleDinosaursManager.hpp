#pragma once
#include "player/BMXCharacterAssetData.hpp"

// The standing models that the main menu and the character select show.
class IdleDinosaursManager final : public engine::ComponentOf<IdleDinosaursManager, CharacterAssetRoster> {
 protected:
  const char* PathPrefix() const override { return "ToonDinosaurs/IdleAnimations/"; }
};
