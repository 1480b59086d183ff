/*
 * Plays clips through OpenAL by mapping voice numbers to AL sources and clip addresses to AL
 * buffers. Open and OpenLoopback make the context current before they construct the object,
 * because the AL calls in the methods act on the current context. Sample data moves in SetClip: it
 * detaches the old buffer, frees buffers whose clips are gone, then has BufferFor find or upload
 * the new one. A voice whose source is 0 stays in the map but makes no sound. Pitch and gain are
 * remembered as requested, while state and time are read back from OpenAL.
 */
#include "engine/audio/OpenAlAudioBackend.hpp"

#include "engine/base/Log.hpp"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL has no extension header and no loopback device.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }

// 16-bit PCM, mono or stereo: what every OpenAL implementation takes.
// Clips with more channels are folded down to mono.
std::vector<std::int16_t> ToPcm16(const AudioClip& clip, int* channelsOut) {
  const std::vector<float>& in = clip.samples();
  const int channels = clip.channels();
  const auto toPcm = [](float s) {
    // Clamping before scaling keeps a loud sample from wrapping in the 16-bit cast: 1.5 becomes
    // 32767 and -1.0 becomes -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  };
  std::vector<std::int16_t> out;
  if (channels <= 2) {
    out.reserve(in.size());
    for (float s : in) out.push_back(toPcm(s));
    *channelsOut = channels;
    return out;
  }
  const std::size_t frames = clip.frameCount();
  out.reserve(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c)
      sum += in[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    // The average cannot exceed the loudest channel: four channels at 1.0 sum to 4.0 and come out
    // as 1.0, unclipped.
    out.push_back(toPcm(sum / static_cast<float>(channels)));
  }
  *channelsOut = 1;
  return out;
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("Audio: no sound device; sounds stay silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    Log::Warning("Audio: the sound device opened but gave no context; sounds stay silent");
    // A context exists here when only making it current failed. It has to go before the device,
    // which OpenAL will not close while it still has contexts.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate) {
#ifndef ALC_SOFT_loopback
  (void)sampleRate;
  return nullptr;
#else
  // Asked of the null device, because no device is open yet.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  void* render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
  if (!openLoopback || !render) return nullptr;
  ALCdevice* device = openLoopback(nullptr);
  if (!device) return nullptr;
  // Pairs of key and value, ended by 0. Render sizes its buffer for this format, two floats a
  // frame, so the two must change together.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend(device, context));
  // Set only here; Render takes a null pointer as the sign of a device that plays to a sound card.
  backend->renderFunction_ = render;
  return backend;
#endif
}

bool OpenAlAudioBackend::Render(std::vector<float>& stereo, int frames) {
  if (!renderFunction_ || frames <= 0) return false;
  // Drops whatever the vector held: 512 frames leave exactly 1024 floats. The early return above
  // leaves it untouched.
  stereo.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
#ifdef ALC_SOFT_loopback
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFunction_)(Device(device_), stereo.data(), frames);
  return true;
#else
  return false;
#endif
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still holds.
  // The context is then released before it is destroyed, and the device is closed last.
  for (auto& [voice, data] : voices_) alDeleteSources(1, &data.source);
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(context_));
  alcCloseDevice(Device(device_));
}

AudioBackend::Voice OpenAlAudioBackend::CreateVoice() {
  VoiceData data;
  alGenSources(1, &data.source);
  if (alGetError() != AL_NO_ERROR) {
    // Out of hardware sources: the voice exists but stays silent.
    data.source = 0;
  } else {
    // Our sources are not placed in space: music and effects sound alike everywhere.
    alSourcei(data.source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Being relative to the listener, a zero offset puts the source at the listener wherever that
    // is.
    alSource3f(data.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  // Numbers count up from 1 instead of filling gaps, so the number of a destroyed voice finds
  // nothing in later lookups.
  const Voice voice = next_++;
  voices_.emplace(voice, std::move(data));
  return voice;
}

void OpenAlAudioBackend::DestroyVoice(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (it->second.source) {
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
  }
  voices_.erase(it);
  // Erasing the voice dropped its share of the clip. If that was the last one, the clip has
  // expired and this sweep frees its buffer, which the deleted source no longer holds.
  ReleaseUnusedBuffers();
}

// Gives the AL buffer for a clip, uploading it only when the map has none. The key is a bare
// address, which a new clip can reuse, so the weak pointer decides whether the entry still belongs
// to this clip. A refused upload gives 0, which as AL_BUFFER means no buffer.
unsigned int OpenAlAudioBackend::BufferFor(const AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.id;
    // Another clip now lives at this address; the old one is gone.
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  int channels = 1;
  const std::vector<std::int16_t> pcm = ToPcm16(*clip, &channels);
  ALuint id = 0;
  alGenBuffers(1, &id);
  // The size is in bytes: 100 stereo frames are 200 samples and 400 bytes.
  alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("Audio: the device refused the sound data of {}", clip->name());
    alDeleteBuffers(1, &id);
    // Nothing was stored in the map, so the next SetClip with this clip tries the upload again.
    return 0;
  }
  // The entry holds the clip weakly; a shared pointer here would keep every uploaded clip alive
  // and the sweep would find nothing to free.
  buffers_[clip.get()] = Buffer{clip, id};
  return id;
}

void OpenAlAudioBackend::ReleaseUnusedBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlAudioBackend::SetClip(Voice voice, const AudioClipPtr& clip) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  VoiceData& v = it->second;
  if (v.source) {
    // OpenAL rejects a buffer change on a playing or paused source, so the stop comes first.
    // Detaching then lets the sweep below delete the old buffer.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
  }
  // Must precede the sweep: replacing this pointer may drop the last share of the old clip, and
  // only then does its buffer count as unused.
  v.clip = clip;
  ReleaseUnusedBuffers();
  if (v.source && clip && clip->frameCount() > 0) {
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
  }
}

void OpenAlAudioBackend::Play(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.source || !it->second.clip) return;
  alSourcePlay(it->second.source);
}

void OpenAlAudioBackend::Pause(Voice voice) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && it->second.source) alSourcePause(it->second.source);
}

void OpenAlAudioBackend::Stop(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.source) return;
  alSourceStop(it->second.source);
  // Rewinding returns the source to its initial state at offset 0. State reports that as Stopped,
  // being neither playing nor paused.
  alSourceRewind(it->second.source);
}

void OpenAlAudioBackend::SetLoop(Voice voice, bool loop) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && it->second.source)
    alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::SetPitch(Voice voice, float pitch) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Kept as given, so Pitch answers what was set even where the source gets another value: 0 is
  // remembered as 0 but plays at 0.01.
  it->second.pitch = pitch;
  // OpenAL takes only positive pitches.
  if (it->second.source) alSourcef(it->second.source, AL_PITCH, std::max(pitch, 0.01f));
}

void OpenAlAudioBackend::SetGain(Voice voice, float gain) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.gain = gain;
  if (it->second.source) alSourcef(it->second.source, AL_GAIN, std::max(gain, 0.0f));
}

void OpenAlAudioBackend::SetTime(Voice voice, float seconds) {
  auto it = voices_.find(voice);
  // Without a clip there is no length to clamp against, so the call is dropped and the time is not
  // remembered for a later clip.
  if (it == voices_.end() || !it->second.source || !it->second.clip) return;
  alSourcef(it->second.source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, it->second.clip->length()));
}

VoiceState OpenAlAudioBackend::State(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.source) return VoiceState::Stopped;
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

float OpenAlAudioBackend::Time(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.source) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

float OpenAlAudioBackend::Pitch(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 1.0f : it->second.pitch;
}

float OpenAlAudioBackend::Gain(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.gain;
}

}  // namespace engine
