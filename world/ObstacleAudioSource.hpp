#pragma once
#include "engine/audio/AudioSource.hpp"

#include <string>
#include <string_view>

// The looping sound on an obstacle model's root: an engine audio source
// that keeps its loop through the model being hidden and shown (obstacles
// stand hidden until the rider comes near), pauses with the game, and
// fades with the rider's distance so that a pond far ahead is barely heard.
class ObstacleAudioSource final : public engine::ComponentOf<ObstacleAudioSource, engine::AudioSource> {
 public:
  // Full volume within minDistance of the rider, fading linearly to nothing
  // at maxDistance.
  float minDistance = 6.0f;
  float maxDistance = 60.0f;
  // Loops the game's clip of that name, or else the model's own (configured)
  // clip, so that a reused model never keeps its last obstacle's sound.
  void UseClip(std::string_view name);

  // Starts the loop from its beginning, unpaused. It sounds while the model
  // is shown and the source enabled, and comes back each time they are.
  void StartLoop();
  // Forgets the loop: nothing sounds until the next StartLoop.
  void StopLoop();
  void PauseLoop();
  // Carries on where the pause left it (from the start if the model was
  // hidden meanwhile); nothing when no loop was started.
  void ResumeLoop();

  bool loopStarted() const { return wanted_; }
  bool loopPaused() const { return paused_; }

  // The distance factor at `distance` from the listener.
  static float Rolloff(float distance, float minDistance, float maxDistance);

  // The source's fields (Configure of AudioSource) and "minDistance",
  // "maxDistance".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  // Fades by the rider's distance as it stands now.
  void Attenuate();

  std::string ownClip_;
  bool wanted_ = false;
  bool paused_ = false;
};
