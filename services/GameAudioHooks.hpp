#pragma once
// The rider's sound hooks, answered by the game's audio controller. The
// player controller is handed Instance() where it takes its coin and dodge
// sounds.
#include "player/PlayerAnimation.hpp"
#include "player/PowerupHooks.hpp"
#include "services/GameAudioController.hpp"

class GameAudioHooks final : public ICoinSound, public IDodgeSound {
 public:
  void PlayCoin(bool raisePitch) override { GameAudioController::PlayCoin(raisePitch); }
  void PlayDodge() override { GameAudioController::PlayDodge(); }

  static GameAudioHooks& Instance() {
    static GameAudioHooks hooks;
    return hooks;
  }
};
