/*
 * Plays effects through a pool of voices and two preset sources, and keeps the saved mute settings
 * and the source volumes in step. Awake registers the manager and reads both mutes; nothing sounds
 * until Start has found or made the sources. Plain and looping sounds take a pool voice, while
 * one-shots and rising tones go to the presets. The paused flags tie PauseAll, ResumeAll and
 * FreeVoice together: a flagged voice is held until it is resumed or stopped.
 */
#include "services/AudioManager.hpp"

#include "core/TempData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/SceneObject.hpp"
#include "persistence/SaveData.hpp"

#include <cmath>
#include <vector>

namespace {
constexpr const char* kNullClip = "AudioManager: PlaySound() - * AudioClip == null *";
const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

// Only the base is copied: the voice pointers stay null and started_ false, so the copy's own
// Start gives it sources instead of driving the original's.
AudioManager::AudioManager(const AudioManager& other) : ComponentOf<AudioManager>(other) {}

engine::AudioSource* AudioManager::MusicSource() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->GetComponent<engine::AudioSource>() : nullptr;
}

// Step 1 gives 2^-4 * 16 = 1, step 13 gives 2, an octave up.
float AudioManager::GetSoundTone(std::int32_t i) {
  // The tone of key i on an 88-key keyboard over that of its lowest A:
  // the same as 2^((i - 1) / 12).
  return static_cast<float>(std::pow(2.0, (i - 49) / 12.0) * 440.0 / 27.5);
}

void AudioManager::Awake() {
  if (!s_manager) s_manager = this;
  // Read when created, not at start: the main menu is shown from the menu
  // manager's start, which may come first, and draws its toggle from these.
  MusicMuted = SaveData::GetBoolSecure(MUSIC_MUTED, false);
  SFXMuted = SaveData::GetBoolSecure(SOUND_MUTED, false);
}

void AudioManager::OnDestroy() {
  // A second manager, which never took the registration, must not clear the first one's.
  if (s_manager == this) s_manager = nullptr;
}

void AudioManager::Start() {
  if (started_) return;
  started_ = true;
  engine::Log::Info("START YER ENGINES");

  // Collected before the pool is added, so that pool voices are not taken for presets. The order
  // found decides which source gets the one-shots and which the rising pitch.
  std::vector<engine::AudioSource*> preset;
  sceneObject().GetComponents(preset);
  if (preset.size() < 2) {
    // The scene should bring them; without them effects would go unheard.
    engine::Log::Warning("AudioManager: the scene gave {} of its two audio sources; adding the rest",
                         preset.size());
    while (preset.size() < 2) preset.push_back(&sceneObject().AddComponent<engine::AudioSource>());
  }
  m_AudioSource = preset[0];
  m_PitchAudioSource = preset[1];
  for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
    m_AudioSourcePool[i] = &sceneObject().AddComponent<engine::AudioSource>();
    m_AudioPaused[i] = false;
  }

  // Comes after the sources exist: these calls give the new voices their volumes as well as
  // replaying the flags.
  MuteMusic(MusicMuted, false);
  MuteSFX(SFXMuted, false);
}

engine::AudioSource* AudioManager::FreeVoice() {
  for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
    engine::AudioSource* voice = m_AudioSourcePool[i];
    // A held voice may not be playing, yet its clip waits for a resume; handing it out would lose
    // that sound.
    if (!voice || m_AudioPaused[i]) continue;
    if (!voice->clip() || !voice->isPlaying()) return voice;
  }
  return nullptr;
}

void AudioManager::PlaySound(const engine::AudioClipPtr& clip) {
  if (!clip) {
    engine::Log::Warning("{}", kNullClip);
    return;
  }
  // Every voice busy: the sound is dropped.
  if (engine::AudioSource* voice = FreeVoice()) {
    voice->SetClip(clip);
    voice->SetLoop(false);
    voice->Play();
  }
  if (m_AudioSource) m_AudioSource->SetPitch(1.0f);
}

void AudioManager::PlaySoundLooping(const engine::AudioClipPtr& clip) {
  if (!clip) {
    engine::Log::Warning("{}", kNullClip);
    return;
  }
  engine::AudioSource* voice = nullptr;
  // The first voice already holding the clip is taken over, even in mid-play, so a repeated call
  // normally restarts the loop instead of using up another voice.
  for (engine::AudioSource* v : m_AudioSourcePool) {
    if (v && v->clip() == clip) {
      voice = v;
      break;
    }
  }
  if (!voice) voice = FreeVoice();
  if (voice) {
    voice->SetClip(clip);
    voice->SetLoop(true);
    voice->Play();
  }
  if (m_AudioSource) m_AudioSource->SetPitch(1.0f);
}

void AudioManager::PlaySoundOneShot(const engine::AudioClipPtr& clip) {
  if (!clip) {
    engine::Log::Warning("{}", kNullClip);
    return;
  }
  if (!m_AudioSource) return;
  m_AudioSource->SetPitch(1.0f);
  // The option goes in as the one-shot's scale, because the source's own volume serves only as the
  // mute switch, 0 or 1.
  m_AudioSource->PlayOneShot(clip, TempData::OptionSoundVolume);
}

// A sound within 0.4 s of the one before plays a semitone higher: the first at 1, the second at
// 2^(1/12), about 1.06, the tenth and later at 2^(9/12), about 1.68. The gap is measured from the
// previous sound, not from the start of the run; a longer one starts again at 1.
void AudioManager::PlaySoundWithIncreasingPitch(const engine::AudioClipPtr& clip) {
  if (!clip || !m_PitchAudioSource) return;
  const float now = engine::Time::time;
  if (now - timeSinceLastPitchIncrease <= TIME_BEFORE_PITCH_RESET) {
    if (pitchCount < kMaxPitchCount) ++pitchCount;
    m_PitchAudioSource->SetPitch(GetSoundTone(pitchCount));
  } else {
    m_PitchAudioSource->SetPitch(InitialPitch);
    pitchCount = 1;
  }
  m_PitchAudioSource->PlayOneShot(clip, TempData::OptionSoundVolume);
  timeSinceLastPitchIncrease = now;
}

// Acts on each pool voice holding the clip and drops its hold, so the voice is free again.
// One-shots on the preset sources are not reached.
void AudioManager::StopSound(const engine::AudioClipPtr& clip) {
  if (!clip) return;
  for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
    engine::AudioSource* voice = m_AudioSourcePool[i];
    if (!voice || voice->clip() != clip) continue;
    voice->Stop();
    voice->SetLoop(false);
    m_AudioPaused[i] = false;
  }
}

void AudioManager::ResumeSound(const engine::AudioClipPtr& clip) {
  for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
    engine::AudioSource* voice = m_AudioSourcePool[i];
    if (!voice) continue;
    voice->SetClip(clip);
    if (clip && m_AudioPaused[i]) {
      voice->Play();
      m_AudioPaused[i] = false;
    }
  }
}

void AudioManager::PauseAll() {
  for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
    engine::AudioSource* voice = m_AudioSourcePool[i];
    if (voice && voice->isPlaying()) {
      voice->Pause();
      // Flagged only if it was playing, so that ResumeAll does not start idle voices.
      m_AudioPaused[i] = true;
    }
  }
}

void AudioManager::ResumeAll() {
  for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
    engine::AudioSource* voice = m_AudioSourcePool[i];
    if (voice && m_AudioPaused[i]) {
      voice->UnPause();
      m_AudioPaused[i] = false;
    }
  }
}

void AudioManager::StopAll() {
  for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
    engine::AudioSource* voice = m_AudioSourcePool[i];
    if (!voice) continue;
    voice->Pause();
    voice->Stop();
    voice->SetLoop(false);
    m_AudioPaused[i] = false;
  }
}

// Muting zeroes the volume and does not stop the track. With `muted` false, `check` is not passed
// on: the unmute is carried out and saved either way.
void AudioManager::MuteMusic(bool muted, bool check) {
  engine::Log::Info("Muteings + {}", BoolText(muted));
  if (!muted) {
    UnMuteMusic(false);
    return;
  }
  if (engine::AudioSource* music = MusicSource()) music->SetVolume(0.0f);
  MusicMuted = true;
  if (!check) SaveData::SetBoolSecure(MUSIC_MUTED, true);
}

void AudioManager::UnMuteMusic(bool check) {
  if (check && SaveData::GetBoolSecure(MUSIC_MUTED, SFXMuted)) return;
  // Cleared first, because ApplyVolumes reads it.
  MusicMuted = false;
  ApplyVolumes();
  SaveData::SetBoolSecure(MUSIC_MUTED, false);
}

// `volume` is the mute factor. With 1 and an option of 0.5, pool voices are set to 0.5 but the
// presets to 1; scaling those too would play their one-shots at 0.25.
void AudioManager::SetEffectVolume(float volume) {
  for (engine::AudioSource* voice : m_AudioSourcePool) {
    if (voice) voice->SetVolume(volume * TempData::OptionSoundVolume);
  }
  // Their one-shots play at the option already.
  if (m_AudioSource) m_AudioSource->SetVolume(volume);
  if (m_PitchAudioSource) m_PitchAudioSource->SetVolume(volume);
}

void AudioManager::ApplyVolumes() {
  if (engine::AudioSource* music = MusicSource())
    music->SetVolume(MusicMuted ? 0.0f : TempData::OptionMusicVolume);
  SetEffectVolume(SFXMuted ? 0.0f : 1.0f);
}

void AudioManager::MuteSFX(bool muted, bool check) {
  engine::Log::Info("MuteSFX + {}", BoolText(muted));
  if (!muted) {
    UnMuteSFX(false);
    return;
  }
  SetEffectVolume(0.0f);
  SFXMuted = true;
  if (!check) SaveData::SetBoolSecure(SOUND_MUTED, true);
}

void AudioManager::UnMuteSFX(bool check) {
  if (check && SaveData::GetBoolSecure(SOUND_MUTED, SFXMuted)) return;
  SetEffectVolume(1.0f);
  SFXMuted = false;
  SaveData::SetBoolSecure(SOUND_MUTED, false);
}
