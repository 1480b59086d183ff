#pragma once
// The rider's sounds, answered by the game's audio controller. Stateless: one
// process-wide instance, which never dangles; without the controller every
// call does nothing. Tests hand the rider a fake instead.
#include "player/IJumpSound.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PowerupHooks.hpp"
#include "services/GameAudioController.hpp"

class RiderSounds final : public ICoinSound, public IDodgeSound, public IJumpSound {
 public:
  void PlayCoin(bool raisePitch) override { GameAudioController::PlayCoin(raisePitch); }
  void PlayDodge() override { GameAudioController::PlayDodge(); }
  void PlayJump() override { GameAudioController::PlayJump(); }

  static RiderSounds& Instance() {
    static RiderSounds sounds;
    return sounds;
  }
};
