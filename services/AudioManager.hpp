#pragma once
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"

#include <array>
#include <cstdint>

namespace engine {
class AudioSource;
}

// The sound-effect voices and the two mute settings. The manager's object
// carries two preset sources (one-shots, then rising pitch) and gets a pool
// of ten effect voices at start; the music plays from the source on the
// main camera. Main thread only.
class AudioManager : public engine::ComponentOf<AudioManager> {
 public:
  static constexpr std::int32_t MAX_AUDIO_SOURCES = 10;
  static constexpr float TIME_BEFORE_PITCH_RESET = 0.4f;
  static constexpr float InitialPitch = 1.0f;
  static constexpr const char* MUSIC_MUTED = "MusicMuted";
  static constexpr const char* SOUND_MUTED = "SoundMuted";
  static constexpr std::int32_t kMaxPitchCount = 10;

  AudioManager() = default;
  // Copies carry no voices: they are made at start.
  AudioManager(const AudioManager& other);

  static AudioManager* Instance() { return s_manager; }

  static inline bool SFXMuted = false;
  static inline bool MusicMuted = false;

  // The source on the main camera, or null (no camera, or none on it).
  static engine::AudioSource* MusicSource();

  void PlaySound(const engine::AudioClipPtr& clip);
  void PlaySoundWithIncreasingPitch(const engine::AudioClipPtr& clip);
  void PlaySoundOneShot(const engine::AudioClipPtr& clip);
  void PlaySoundLooping(const engine::AudioClipPtr& clip);
  void StopSound(const engine::AudioClipPtr& clip);
  void ResumeSound(const engine::AudioClipPtr& clip);
  void PauseAll();
  void ResumeAll();
  void StopAll();

  // `check`: leave a saved mute alone (start-up replays the saved state).
  // The volume options reach the sources now: the music at its option, the
  // effect voices at theirs (one-shots carry it as they play), each silent
  // while muted.
  void ApplyVolumes();
  void MuteMusic(bool muted, bool check);
  void UnMuteMusic(bool check);
  void MuteSFX(bool muted, bool check);
  void UnMuteSFX(bool check);

  // 2^((i - 1) / 12): step 1 is the clip's own pitch, each step a semitone up.
  static float GetSoundTone(std::int32_t i);

  engine::AudioSource* m_AudioSource = nullptr;
  engine::AudioSource* m_PitchAudioSource = nullptr;
  std::array<engine::AudioSource*, MAX_AUDIO_SOURCES> m_AudioSourcePool{};
  std::array<bool, MAX_AUDIO_SOURCES> m_AudioPaused{};
  std::int32_t pitchCount = 1;
  // Long before start: the first rising-pitch sound plays at the clip's own pitch.
  float timeSinceLastPitchIncrease = -1000.0f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The first pool voice that is free and not held for a resume, or null.
  engine::AudioSource* FreeVoice();
  void SetEffectVolume(float volume);
  bool started_ = false;

  static inline AudioManager* s_manager = nullptr;
};
