/*
 * Keeps an obstacle's loop going across hiding, showing and pausing. wanted_ records that a loop
 * was asked for and paused_ that the game holds it; StartLoop, ResumeLoop and OnEnable consult
 * these together with the source's real state to decide whether to play.
 */
#include "world/ObstacleAudioSource.hpp"

#include "core/TempData.hpp"
#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/scene/Transform.hpp"

#include <algorithm>
#include <utility>

float ObstacleAudioSource::Rolloff(float distance, float near, float far) {
  if (distance <= near) return 1.0f;
  if (distance >= far) return 0.0f;
  // Halfway between 6 and 60, at 33, this gives 27 / 54 = 0.5. The returns above also catch near
  // equal to far, so the divisor is not zero.
  return (far - distance) / (far - near);
}

void ObstacleAudioSource::Configure(const engine::JsonValue& json) {
  engine::AudioSource::Configure(json);
  ownClip_ = json["clip"].AsString(ownClip_);
  minDistance = std::max(json["minDistance"].AsFloat(minDistance), 0.0f);
  maxDistance = std::max(json["maxDistance"].AsFloat(maxDistance), minDistance);
}

void ObstacleAudioSource::UseClip(std::string_view name) {
  engine::AudioClipPtr clip = engine::AudioClipLibrary::Find(name);
  if (!clip && !ownClip_.empty()) clip = engine::AudioClipLibrary::Find(ownClip_);
  // Set even when neither clip was found, so the previous clip is replaced by none.
  SetClip(std::move(clip));
}

void ObstacleAudioSource::Attenuate() {
  // The rider is the listener: the camera rides a few units behind it.
  const float distance = glm::distance(transform().position(), TempData::PlayerPosition);
  SetAttenuation(Rolloff(distance, minDistance, maxDistance));
}

void ObstacleAudioSource::StartLoop() {
  wanted_ = true;
  paused_ = false;
  // While hidden, only the wish is stored; OnEnable starts the sound later.
  if (!isActiveAndEnabled()) return;
  Attenuate();
  Play();
}

void ObstacleAudioSource::StopLoop() {
  wanted_ = false;
  paused_ = false;
  Stop();
}

void ObstacleAudioSource::PauseLoop() {
  if (!wanted_) return;
  paused_ = true;
  Pause();
}

void ObstacleAudioSource::ResumeLoop() {
  if (!wanted_ || !paused_) return;
  paused_ = false;
  if (!isActiveAndEnabled()) return;
  // A source still paused continues in place; one that was stopped meanwhile has to be played
  // anew.
  if (isPaused()) {
    UnPause();
  } else if (!isPlaying()) {
    Attenuate();
    Play();
  }
}

void ObstacleAudioSource::OnEnable() {
  engine::AudioSource::OnEnable();
  // Hiding the model stopped the loop; showing it again (or enabling the
  // source) brings it back unless the game is paused.
  if (wanted_ && !paused_ && !isPlaying()) {
    Attenuate();
    Play();
  }
}

void ObstacleAudioSource::Update() {
  if (wanted_) Attenuate();
  engine::AudioSource::Update();
}
