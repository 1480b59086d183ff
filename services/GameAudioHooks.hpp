#pragma once
// The sound hooks of the rider and the menus, answered by the game's audio
// controller and audio manager. Stateless: one process-wide instance, which
// never dangles; without the managers every call does nothing.
#include "player/IJumpSound.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PowerupHooks.hpp"
#include "services/AudioManager.hpp"
#include "services/GameAudioController.hpp"
#include "ui/IMenuAudio.hpp"

class GameAudioHooks final : public ICoinSound, public IDodgeSound, public IJumpSound, public IMenuAudio {
 public:
  void PlayCoin(bool raisePitch) override { GameAudioController::PlayCoin(raisePitch); }
  void PlayDodge() override { GameAudioController::PlayDodge(); }
  void PlayJump() override { GameAudioController::PlayJump(); }

  void PlayMainMusic() override { GameAudioController::PlayMainMusic(); }
  void ResumeMusic() override { GameAudioController::ResumeMusic(); }
  void PauseMusic() override { GameAudioController::PauseMusic(); }
  void PauseAll() override {
    if (AudioManager* m = AudioManager::Manager()) m->PauseAll();
  }
  void ResumeAll() override {
    if (AudioManager* m = AudioManager::Manager()) m->ResumeAll();
  }
  void MuteSFX(bool muted, bool check) override {
    if (AudioManager* m = AudioManager::Manager()) m->MuteSFX(muted, check);
  }
  void MuteMusic(bool muted, bool check) override {
    if (AudioManager* m = AudioManager::Manager()) m->MuteMusic(muted, check);
  }
  bool MusicMuted() const override { return AudioManager::MusicMuted; }

  static GameAudioHooks& Instance() {
    static GameAudioHooks hooks;
    return hooks;
  }
};
