#pragma once
#include "engine/audio/AudioClip.hpp"

#include <cstdint>

namespace engine {

enum class VoiceState { Stopped, Playing, Paused };

// Where sources play: a set of voices, each one clip with its playback
// state. The source components are the only callers; game code talks to
// AudioSource. Voice 0 is never handed out.
class AudioBackend {
 public:
  using Voice = std::uint32_t;

  virtual ~AudioBackend() = default;

  virtual Voice CreateVoice() = 0;
  virtual void DestroyVoice(Voice voice) = 0;

  // A new clip stops the voice and rewinds it; null leaves it silent.
  virtual void SetClip(Voice voice, const AudioClipPtr& clip) = 0;
  // From the current time; a paused voice carries on where it was.
  virtual void Play(Voice voice) = 0;
  virtual void Pause(Voice voice) = 0;
  // Stops and rewinds.
  virtual void Stop(Voice voice) = 0;
  virtual void SetLoop(Voice voice, bool loop) = 0;
  virtual void SetPitch(Voice voice, float pitch) = 0;
  virtual void SetGain(Voice voice, float gain) = 0;
  virtual void SetTime(Voice voice, float seconds) = 0;

  virtual VoiceState State(Voice voice) const = 0;
  // Seconds into the clip.
  virtual float Time(Voice voice) const = 0;
  virtual float Pitch(Voice voice) const = 0;
  virtual float Gain(Voice voice) const = 0;

  // Moves a voice on by `dt` seconds of game time. A device plays by its own
  // clock and ignores it; the silent backend has no other clock.
  virtual void Advance(Voice voice, float dt) = 0;

  virtual const char* name() const = 0;

 protected:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = default;
  AudioBackend& operator=(const AudioBackend&) = default;
};

}  // namespace engine
