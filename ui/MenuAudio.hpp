#pragma once
// The menus' sound, answered by the game's audio controller and audio
// manager. Stateless: one process-wide instance, which never dangles; without
// the managers every call does nothing. The game's wiring hands it over.
#include "services/AudioManager.hpp"
#include "services/GameAudioController.hpp"
#include "ui/IMenuAudio.hpp"

class MenuAudio final : public IMenuAudio {
 public:
  void PlayMainMusic() override { GameAudioController::PlayMainMusic(); }
  void ResumeMusic() override { GameAudioController::ResumeMusic(); }
  void PauseMusic() override { GameAudioController::PauseMusic(); }
  void PauseAll() override {
    if (AudioManager* m = AudioManager::Instance()) m->PauseAll();
  }
  void ResumeAll() override {
    if (AudioManager* m = AudioManager::Instance()) m->ResumeAll();
  }
  void MuteSFX(bool muted, bool check) override {
    if (AudioManager* m = AudioManager::Instance()) m->MuteSFX(muted, check);
  }
  void MuteMusic(bool muted, bool check) override {
    if (AudioManager* m = AudioManager::Instance()) m->MuteMusic(muted, check);
  }
  bool MusicMuted() const override { return AudioManager::MusicMuted; }
  void ApplyVolumes() override {
    if (AudioManager* m = AudioManager::Instance()) m->ApplyVolumes();
  }

  static MenuAudio& Instance() {
    static MenuAudio audio;
    return audio;
  }
};
