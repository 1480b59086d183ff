#pragma once
#include "engine/audio/AudioBackend.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Voices on the default OpenAL device: one AL source per voice, one AL
// buffer per clip (uploaded on first use, freed once no source holds the
// clip). Only the desktop target opens it, and only when a device opens;
// headless runs and tests stay on the silent backend.
class OpenAlAudioBackend final : public AudioBackend {
 public:
  // Null (logged) when no device or context can be opened.
  static std::unique_ptr<OpenAlAudioBackend> Open();
  // A device that plays into memory instead of a sound card (stereo float
  // at `sampleRate`), where the implementation offers one; null otherwise.
  // Time moves only by Render, so what it plays can be checked exactly.
  static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate);
  // Loopback devices: mixes the next `frames` sample frames into `stereo`
  // (two floats a frame). False for a device that plays to a sound card.
  bool Render(std::vector<float>& stereo, int frames);
  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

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

  void Advance(Voice /*voice*/, float /*dt*/) override {}

  const char* name() const override { return "openal"; }

 private:
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned int id = 0;
  };
  struct VoiceData {
    unsigned int source = 0;
    AudioClipPtr clip;
    float pitch = 1.0f;
    float gain = 1.0f;
  };

  OpenAlAudioBackend(void* device, void* context) : device_(device), context_(context) {}
  unsigned int BufferFor(const AudioClipPtr& clip);
  void ReleaseUnusedBuffers();

  void* device_;
  void* context_;
  // The loopback device's mixer; null for a sound card.
  void* renderFunction_ = nullptr;
  std::unordered_map<Voice, VoiceData> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  Voice next_ = 1;
};

}  // namespace engine
