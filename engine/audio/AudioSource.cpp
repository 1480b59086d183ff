/*
 * Keeps a source's settings in its own fields and drives voices of the audio backend from them.
 * Setters store the value and pass it on to the voices it concerns; MainVoice applies the stored
 * settings when it makes the main voice, so those made before the first sound are not lost.
 * One-shots take voices from a fixed pool that is filled on demand and then reused. Voices belong
 * to the source from creation until ReleaseVoices, and stopping or disabling keeps them.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>

namespace engine {

// The voice members keep their defaults, so a copy never holds, or destroys, the original's
// voices.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      clipName_(other.clipName_),
      loop_(other.loop_),
      pitch_(other.pitch_),
      volume_(other.volume_),
      mute_(other.mute_),
      attenuation_(other.attenuation_) {}

AudioSource::~AudioSource() { ReleaseVoices(); }

void AudioSource::ReleaseVoices() {
  if (voice_) Audio::DestroyVoice(voice_);
  voice_ = 0;
  for (const OneShot& shot : Shots()) Audio::DestroyVoice(shot.voice);
  oneShotCount_ = 0;
  nextOneShot_ = 0;
}

// Voices are made on first use, so templates and pooled copies that never
// sound cost the backend nothing.
AudioBackend::Voice AudioSource::MainVoice() {
  if (!voice_) {
    voice_ = Audio::CreateVoice();
    AudioBackend& backend = Audio::Backend();
    backend.SetClip(voice_, clip_);
    backend.SetLoop(voice_, loop_);
    backend.SetPitch(voice_, pitch_);
    backend.SetGain(voice_, Gain(1.0f));
  }
  return voice_;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  clipName_ = clip_ ? clip_->name() : std::string();
  if (voice_) Audio::Backend().SetClip(voice_, clip_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) Audio::Backend().SetLoop(voice_, loop_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  AudioBackend& backend = Audio::Backend();
  if (voice_) backend.SetPitch(voice_, pitch_);
  for (const OneShot& shot : Shots()) backend.SetPitch(shot.voice, pitch_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyGain();
}

void AudioSource::SetAttenuation(float attenuation) {
  attenuation = std::clamp(attenuation, 0.0f, 1.0f);
  if (attenuation == attenuation_) return;
  attenuation_ = attenuation;
  ApplyGain();
}

// Each one-shot keeps its own scale: volume 0.8, attenuation 0.5 and scale 0.5 give a gain of 0.2,
// and mute gives 0 without losing any of them.
void AudioSource::ApplyGain() {
  AudioBackend& backend = Audio::Backend();
  if (voice_) backend.SetGain(voice_, Gain(1.0f));
  for (const OneShot& shot : Shots()) backend.SetGain(shot.voice, Gain(shot.volumeScale));
}

void AudioSource::Play() {
  if (!clip_ && !clipName_.empty()) {
    clip_ = AudioClipLibrary::Find(clipName_);
    // A voice that already exists was set up without this clip; a new one gets it in MainVoice.
    if (clip_ && voice_) Audio::Backend().SetClip(voice_, clip_);
  }
  if (!clip_) return;
  AudioBackend& backend = Audio::Backend();
  const AudioBackend::Voice voice = MainVoice();
  // Stop rewinds; Play alone would carry on from the current time.
  backend.Stop(voice);
  backend.Play(voice);
}

void AudioSource::Pause() {
  AudioBackend& backend = Audio::Backend();
  if (voice_) backend.Pause(voice_);
  for (const OneShot& shot : Shots()) backend.Pause(shot.voice);
}

void AudioSource::UnPause() {
  AudioBackend& backend = Audio::Backend();
  // Play would also start a stopped voice, so only paused ones are resumed.
  if (voice_ && backend.State(voice_) == VoiceState::Paused) backend.Play(voice_);
  for (const OneShot& shot : Shots()) {
    if (backend.State(shot.voice) == VoiceState::Paused) backend.Play(shot.voice);
  }
}

void AudioSource::Stop() {
  AudioBackend& backend = Audio::Backend();
  if (voice_) backend.Stop(voice_);
  for (const OneShot& shot : Shots()) backend.Stop(shot.voice);
}

// Takes a stopped slot first, then makes a new voice, and with all kMaxOneShots slots busy takes
// over the one at nextOneShot_, which goes round from 0 to 7. A paused one-shot counts as busy.
void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) return;
  AudioBackend& backend = Audio::Backend();
  OneShot* slot = nullptr;
  for (OneShot& shot : Shots()) {
    if (backend.State(shot.voice) == VoiceState::Stopped) {
      slot = &shot;
      break;
    }
  }
  if (!slot && oneShotCount_ < kMaxOneShots) {
    slot = &oneShots_[oneShotCount_++];
    *slot = {Audio::CreateVoice(), 1.0f};
  }
  if (!slot) {
    slot = &oneShots_[nextOneShot_];
    // oneShotCount_ equals kMaxOneShots whenever this runs, so the modulo never divides by zero.
    nextOneShot_ = (nextOneShot_ + 1) % oneShotCount_;
  }
  // A scale above 1 is let through; a negative one becomes silence.
  slot->volumeScale = std::max(volumeScale, 0.0f);
  backend.SetClip(slot->voice, clip);
  backend.SetLoop(slot->voice, false);
  backend.SetPitch(slot->voice, pitch_);
  backend.SetGain(slot->voice, Gain(slot->volumeScale));
  backend.Play(slot->voice);
}

bool AudioSource::isPlaying() const {
  const AudioBackend& backend = Audio::Backend();
  if (voice_ && backend.State(voice_) == VoiceState::Playing) return true;
  return playingOneShots() > 0;
}

// Looks at the main voice only; paused one-shots do not count.
bool AudioSource::isPaused() const { return voice_ && Audio::Backend().State(voice_) == VoiceState::Paused; }

float AudioSource::time() const { return voice_ ? Audio::Backend().Time(voice_) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  Audio::Backend().SetTime(MainVoice(), seconds);
}

int AudioSource::playingOneShots() const {
  const AudioBackend& backend = Audio::Backend();
  int n = 0;
  for (const OneShot& shot : Shots()) {
    if (backend.State(shot.voice) == VoiceState::Playing) ++n;
  }
  return n;
}

// Passes each present value as the fallback for its field. Only fields are set, no voice is
// touched; MainVoice hands them over when it makes one.
void AudioSource::Configure(const JsonValue& json) {
  clipName_ = json["clip"].AsString(clipName_);
  loop_ = json["loop"].AsBool(loop_);
  pitch_ = json["pitch"].AsFloat(pitch_);
  volume_ = std::clamp(json["volume"].AsFloat(volume_), 0.0f, 1.0f);
  mute_ = json["mute"].AsBool(mute_);
  playOnAwake = json["playOnAwake"].AsBool(playOnAwake);
}

void AudioSource::Awake() {
  // Named clips are looked up once the game has made its clips.
  if (!clip_ && !clipName_.empty()) {
    clip_ = AudioClipLibrary::Find(clipName_);
    if (!clip_) Log::Warning("AudioSource on {}: no clip named {}", sceneObject().name(), clipName_);
  }
}

// Each enabling starts the clip again from its beginning, not just the first.
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  const float dt = Time::deltaTime;
  AudioBackend& backend = Audio::Backend();
  if (voice_) backend.Advance(voice_, dt);
  for (const OneShot& shot : Shots()) backend.Advance(shot.voice, dt);
}

// The voices are stopped but kept, so the next enabling reuses them.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
