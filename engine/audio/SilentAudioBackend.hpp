#pragma once
#include "engine/audio/AudioBackend.hpp"

#include <vector>

namespace engine {

// Plays nothing but keeps every voice's state as a device would: time runs
// at the voice's pitch, a looping clip wraps, a finished one stops. Headless
// runs and tests use it, so what the game does with its sounds is checkable.
class SilentAudioBackend final : public AudioBackend {
 public:
  Voice CreateVoice() override;
  void DestroyVoice(Voice voice) override;

  void SetClip(Voice voice, const AudioClipPtr& clip) override;
  void Play(Voice voice) override;
  void Pause(Voice voice) override;
  void Stop(Voice voice) override;
  void SetLoop(Voice voice, bool loop) override;
  void SetPitch(Voice voice, float pitch) override;
  void SetGain(Voice voice, float gain) override;
  void SetTime(Voice voice, float seconds) override;

  VoiceState State(Voice voice) const override;
  float Time(Voice voice) const override;
  float Pitch(Voice voice) const override;
  float Gain(Voice voice) const override;

  void Advance(Voice voice, float dt) override;

  const char* name() const override { return "silent"; }

  std::size_t voiceCount() const { return voices_.size() - free_.size(); }

 private:
  struct State_ {
    AudioClipPtr clip;
    VoiceState state = VoiceState::Stopped;
    float time = 0.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    bool loop = false;
    bool live = false;
  };
  State_* Find(Voice voice);
  const State_* Find(Voice voice) const;

  // Voice v lives at v - 1: every source steps its voice each frame, so a
  // lookup is an index. Freed slots are reused.
  std::vector<State_> voices_;
  std::vector<Voice> free_;
};

}  // namespace engine
