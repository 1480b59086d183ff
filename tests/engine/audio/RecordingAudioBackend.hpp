#pragma once
// A silent backend that also writes down every start of a voice: which clip,
// at what pitch and gain. Tests install it to see what would be heard.
#include "engine/audio/Audio.hpp"
#include "engine/audio/SilentAudioBackend.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace audio_test {

class RecordingAudioBackend final : public engine::AudioBackend {
 public:
  struct Start {
    Voice voice;
    std::string clip;
    float pitch;
    float gain;
  };

  Voice CreateVoice() override { return inner.CreateVoice(); }
  void DestroyVoice(Voice v) override {
    clips.erase(v);
    inner.DestroyVoice(v);
  }
  void SetClip(Voice v, const engine::AudioClipPtr& clip) override {
    clips[v] = clip ? clip->name() : std::string();
    inner.SetClip(v, clip);
  }
  void Play(Voice v) override {
    inner.Play(v);
    if (inner.State(v) == engine::VoiceState::Playing)
      starts.push_back({v, clips[v], inner.Pitch(v), inner.Gain(v)});
  }
  void Pause(Voice v) override { inner.Pause(v); }
  void Stop(Voice v) override { inner.Stop(v); }
  void SetLoop(Voice v, bool loop) override { inner.SetLoop(v, loop); }
  void SetPitch(Voice v, float pitch) override { inner.SetPitch(v, pitch); }
  void SetGain(Voice v, float gain) override { inner.SetGain(v, gain); }
  void SetTime(Voice v, float seconds) override { inner.SetTime(v, seconds); }
  engine::VoiceState State(Voice v) const override { return inner.State(v); }
  float Time(Voice v) const override { return inner.Time(v); }
  float Pitch(Voice v) const override { return inner.Pitch(v); }
  float Gain(Voice v) const override { return inner.Gain(v); }
  void Advance(Voice v, float dt) override { inner.Advance(v, dt); }
  const char* name() const override { return "recording"; }

  // The starts of one clip, in order.
  std::vector<Start> StartsOf(const std::string& clip) const {
    std::vector<Start> out;
    for (const Start& s : starts) {
      if (s.clip == clip) out.push_back(s);
    }
    return out;
  }

  engine::SilentAudioBackend inner;
  std::unordered_map<Voice, std::string> clips;
  std::vector<Start> starts;
};

// Installs a recording backend for the life of the object. Whatever holds
// voices (the scene) must be gone before it is destroyed.
class RecordingBackendScope {
 public:
  RecordingBackendScope() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    recorder = backend.get();
    EXPECT_TRUE(engine::Audio::SetBackend(std::move(backend)));
  }
  ~RecordingBackendScope() { EXPECT_TRUE(engine::Audio::SetBackend(nullptr)); }
  RecordingBackendScope(const RecordingBackendScope&) = delete;
  RecordingBackendScope& operator=(const RecordingBackendScope&) = delete;

  RecordingAudioBackend* recorder = nullptr;
};

// A clip of `seconds` of silence at 1000 samples a second.
inline engine::AudioClipPtr Clip(const std::string& name, float seconds) {
  return std::make_shared<const engine::AudioClip>(
      name, std::vector<float>(static_cast<std::size_t>(seconds * 1000.0f + 0.5f), 0.0f), 1000, 1);
}

}  // namespace audio_test
