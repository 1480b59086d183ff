#pragma once
// What the menus ask of the sound: the music per screen, the voices around a
// pause, the sound toggle. The audio controller implements it; until one is
// set on the menu manager the menus are silent.
class IMenuAudio {
 public:
  virtual ~IMenuAudio() = default;

  virtual void PlayMainMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual void PauseMusic() = 0;
  // Every voice that is playing, around a pause.
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;
  // `check` false: the choice is remembered in saved data.
  virtual void MuteSFX(bool muted, bool check) = 0;
  virtual void MuteMusic(bool muted, bool check) = 0;
  virtual bool MusicMuted() const = 0;
  // The volume options changed (or were loaded): they are heard from now on.
  virtual void ApplyVolumes() {}

 protected:
  IMenuAudio() = default;
  IMenuAudio(const IMenuAudio&) = default;
  IMenuAudio& operator=(const IMenuAudio&) = default;
};
