#pragma once
#include "engine/scene/Component.hpp"

#include <string>

// The looping sound source on an obstacle model's root. Sound playback is
// not in the game yet: this holds the source's state (enabled, loop, volume,
// playing, paused) as the obstacle sets it, for the audio code to play from
// when it arrives.
class ObstacleAudioSource : public engine::ComponentOf<ObstacleAudioSource> {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1.0f;

  void Play() {
    playing_ = true;
    paused_ = false;
  }
  void Pause() { paused_ = playing_; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }

  // Fields "clip" (name), "loop" (bool), "volume" (0..1).
  void Configure(const engine::JsonValue& json) override;

 private:
  bool playing_ = false;
  bool paused_ = false;
};
