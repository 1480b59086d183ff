#pragma once
// What a tutorial tile's name asks of the player. The HUD's prompts, the
// tutorial gating and the level-data validator all read names this way.
#include <string_view>

enum class TutorialPrompt {
  None,          // not a tutorial tile (or a completed step: its name is cleared)
  Introduction,  // "... Introduction"
  SwipeLeft,     // "... Swipe Left"
  SwipeRight,    // "... Swipe Right"
  Jumping,       // "... Jumping"
  Jumping2,      // "... Jumping 2"
  SwipeLeft2,    // "... Swipe Left 2"
  Coins,         // "... Coins": the coin sprint that ends the tutorial
  End,           // "... End"
  FreeMoveFill,  // contains "FreeMove fill"
  Unknown,       // starts with "Tutorial" but asks for nothing the prompts know
};

// The suffixes are tested in this order, as the prompts are.
TutorialPrompt PromptForTile(std::string_view name);
