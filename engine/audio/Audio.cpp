/*
 * Holds the one audio backend of the process and counts the voices living on it. Voices are
 * created and destroyed through here so that the count matches the backend, and a swap is refused
 * until it is back to zero, because a voice number means something only to the backend that issued
 * it.
 */
#include "engine/audio/Audio.hpp"

#include "engine/audio/OpenAlAudioBackend.hpp"
#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/base/Log.hpp"

namespace engine {

namespace {
struct State {
  std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
  int voices = 0;
};
// Built on the first call, so a silent backend is in place before any caller can ask for one.
State& GetState() {
  static State state;
  return state;
}
}  // namespace

AudioBackend& Audio::Backend() { return *GetState().backend; }

bool Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  State& s = GetState();
  if (s.voices > 0) {
    Log::Warning("Audio: the backend cannot change while {} voices play on it", s.voices);
    return false;
  }
  s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  return true;
}

bool Audio::OpenDevice() {
  if (GetState().voices > 0) {
    Log::Warning("Audio: the sound device is opened before any source plays, not after");
    return false;
  }
  // The voice count is tested before this, so a refused call never opens the sound device.
  std::unique_ptr<OpenAlAudioBackend> device = OpenAlAudioBackend::Open();
  if (!device) return false;
  return SetBackend(std::move(device));
}

bool Audio::IsSilent() { return dynamic_cast<SilentAudioBackend*>(GetState().backend.get()) != nullptr; }

AudioBackend::Voice Audio::CreateVoice() {
  ++GetState().voices;
  return GetState().backend->CreateVoice();
}

void Audio::DestroyVoice(AudioBackend::Voice voice) {
  State& s = GetState();
  s.backend->DestroyVoice(voice);
  --s.voices;
}

int Audio::liveVoices() { return GetState().voices; }

}  // namespace engine
