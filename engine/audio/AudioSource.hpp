#pragma once
#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound player on a scene object: one clip with loop, pitch, volume and
// mute, plus one-shots played over it. Playback runs on the audio backend;
// on the silent backend it advances with game time in the source's frame
// step. A source whose object leaves the active hierarchy stops.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  // Copies the settings, not the playback.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // A different clip stops what was playing and rewinds.
  void SetClip(AudioClipPtr clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // A factor on the volume for how far the listener is (0..1, clamped),
  // kept apart so that fading by distance never loses the volume set.
  float attenuation() const { return attenuation_; }
  void SetAttenuation(float attenuation);
  bool playOnAwake = false;

  // The clip from its start, even when it was playing. A named clip that
  // the library did not have on waking is looked for again.
  void Play();
  // Pause keeps the place of the clip and of its one-shots; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot and rewinds.
  void Stop();
  // Plays `clip` over the source at volume × volumeScale, without changing
  // the source's clip; several may sound at once.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  // The clip or a one-shot is playing (not paused).
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  // How many one-shots sound now.
  int playingOneShots() const;

  // Fields "clip" (a name in the clip library), "loop", "pitch", "volume",
  // "mute", "playOnAwake".
  void Configure(const JsonValue& json) override;

  // One-shots beyond this many replace the oldest.
  static constexpr std::size_t kMaxOneShots = 8;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct OneShot {
    AudioBackend::Voice voice = 0;
    float volumeScale = 1.0f;
  };

  AudioBackend::Voice MainVoice();
  float Gain(float scale) const { return mute_ ? 0.0f : volume_ * attenuation_ * scale; }
  void ApplyGain();
  void ReleaseVoices();

  AudioClipPtr clip_;
  std::string clipName_;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool mute_ = false;
  float attenuation_ = 1.0f;

  // In place: the first one-shots of a run must not reach the heap.
  std::span<OneShot> Shots() { return {oneShots_.data(), oneShotCount_}; }
  std::span<const OneShot> Shots() const { return {oneShots_.data(), oneShotCount_}; }

  AudioBackend::Voice voice_ = 0;
  std::array<OneShot, kMaxOneShots> oneShots_{};
  std::size_t oneShotCount_ = 0;
  std::size_t nextOneShot_ = 0;
};

}  // namespace engine
