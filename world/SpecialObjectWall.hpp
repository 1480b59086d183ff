#pragma once
#include "core/ITrackObstacles.hpp"
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

// The wall that opens a coin sprint. The game manager places it in the
// player's cell; the wall then stays where it was put while the cells move on,
// clears the track beyond itself and goes away.
class SpecialObjectWall : public engine::ComponentOf<SpecialObjectWall> {
 public:
  // The detach counter grows this much per second and stops the detaching at the limit.
  static constexpr float DetachRate = 120.0f;
  static constexpr float DetachLimit = 150.0f;
  static constexpr float ClearDelay = 0.5f;
  static constexpr float HideDelay = 2.5f;

  void StartSpecialObject();
  // The track it clears; the game manager hands itself over when it makes the wall.
  void SetTrack(ITrackObstacles* track) { track_ = track; }

 private:
  engine::Routine Detach();
  engine::Routine ClearAndHide();

  ITrackObstacles* track_ = nullptr;
};
