/*
 * Keeps voice state in slots and hands out the slot number plus one, so 0 is not a voice. Calls
 * look the voice up through Find, which gives null for an unknown or destroyed one; setters then
 * do nothing and getters give a default. Play, Pause and Stop only switch the state. Time runs in
 * Advance, so the caller must step each voice for its clip to progress or end.
 */
#include "engine/audio/SilentAudioBackend.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AudioBackend::Voice SilentAudioBackend::CreateVoice() {
  Voice voice;
  if (!free_.empty()) {
    voice = free_.back();
    free_.pop_back();
  } else {
    voices_.emplace_back();
    voice = static_cast<Voice>(voices_.size());
  }
  voices_[voice - 1] = State_{};
  voices_[voice - 1].live = true;
  return voice;
}

void SilentAudioBackend::DestroyVoice(Voice voice) {
  State_* v = Find(voice);
  // Destroying a voice twice in a row ends here; otherwise its slot would enter free_ twice and
  // two later sounds would share it.
  if (!v) return;
  *v = State_{};
  free_.push_back(voice);
}

SilentAudioBackend::State_* SilentAudioBackend::Find(Voice voice) {
  if (voice == 0 || voice > voices_.size()) return nullptr;
  State_& v = voices_[voice - 1];
  return v.live ? &v : nullptr;
}

const SilentAudioBackend::State_* SilentAudioBackend::Find(Voice voice) const {
  if (voice == 0 || voice > voices_.size()) return nullptr;
  const State_& v = voices_[voice - 1];
  return v.live ? &v : nullptr;
}

void SilentAudioBackend::SetClip(Voice voice, const AudioClipPtr& clip) {
  State_* v = Find(voice);
  if (!v) return;
  v->clip = clip;
  // Loop, pitch and gain outlive a change of clip, but Play must be called again.
  v->state = VoiceState::Stopped;
  v->time = 0.0f;
}

void SilentAudioBackend::Play(Voice voice) {
  State_* v = Find(voice);
  // Like a device: a voice without sound data has nothing to play.
  if (!v || !v->clip || v->clip->frameCount() == 0) return;
  // The time is left alone, so a paused voice resumes where it was.
  v->state = VoiceState::Playing;
}

void SilentAudioBackend::Pause(Voice voice) {
  State_* v = Find(voice);
  if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SilentAudioBackend::Stop(Voice voice) {
  State_* v = Find(voice);
  if (!v) return;
  v->state = VoiceState::Stopped;
  v->time = 0.0f;
}

void SilentAudioBackend::SetLoop(Voice voice, bool loop) {
  if (State_* v = Find(voice)) v->loop = loop;
}

void SilentAudioBackend::SetPitch(Voice voice, float pitch) {
  if (State_* v = Find(voice)) v->pitch = pitch;
}

void SilentAudioBackend::SetGain(Voice voice, float gain) {
  if (State_* v = Find(voice)) v->gain = gain;
}

void SilentAudioBackend::SetTime(Voice voice, float seconds) {
  State_* v = Find(voice);
  if (!v || !v->clip) return;
  v->time = std::clamp(seconds, 0.0f, v->clip->length());
}

VoiceState SilentAudioBackend::State(Voice voice) const {
  const State_* v = Find(voice);
  return v ? v->state : VoiceState::Stopped;
}

float SilentAudioBackend::Time(Voice voice) const {
  const State_* v = Find(voice);
  return v ? v->time : 0.0f;
}

float SilentAudioBackend::Pitch(Voice voice) const {
  const State_* v = Find(voice);
  return v ? v->pitch : 1.0f;
}

float SilentAudioBackend::Gain(Voice voice) const {
  const State_* v = Find(voice);
  return v ? v->gain : 0.0f;
}

void SilentAudioBackend::Advance(Voice voice, float dt) {
  State_* v = Find(voice);
  if (!v || v->state != VoiceState::Playing || dt <= 0.0f) return;
  // Play refuses a voice without a clip and SetClip stops it, so a playing voice has one.
  const float length = v->clip->length();
  // A negative pitch does not play backwards here, as on most devices.
  v->time += dt * std::max(v->pitch, 0.0f);
  if (v->time < length) return;
  if (v->loop) {
    // Keeps the overshoot: a 2 s clip at 1.9 with dt 0.3 and pitch 2 reaches 2.5 and goes on from
    // 0.5.
    v->time = std::fmod(v->time, length);
  } else {
    v->state = VoiceState::Stopped;
    v->time = 0.0f;
  }
}

}  // namespace engine
