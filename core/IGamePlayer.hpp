#pragma once
#include "core/GameEnums.hpp"

// What the run core asks of the player controller. A game manager given
// none runs the track without a rider: track fixtures do so and move
// TempData's player fields by hand.
class IGamePlayer {
 public:
  virtual ~IGamePlayer() = default;

  // The player's frame step, while playing and not paused.
  virtual void OnUpdate() = 0;
  // A new run: companions, model, shadow and camera target.
  virtual void CreatePlayer() = 0;
  virtual void CreateCharacterModel(bool fromMenu) = 0;

  // Read by track growth (empty straights during the death rocket) and by
  // tile population (coin arcs sized by the speed without the boost).
  virtual PlayerState currentPlayerState() const = 0;
  virtual float boostMult() const = 0;
  virtual float PlayerUpdateTimeMultiplier() const = 0;

 protected:
  IGamePlayer() = default;
  IGamePlayer(const IGamePlayer&) = default;
  IGamePlayer& operator=(const IGamePlayer&) = default;
};
