#pragma once
// The live track's obstacles as the things on it see them; the game manager
// answers it.
#include "engine/base/Math.hpp"

class ITrackObstacles {
 public:
  virtual ~ITrackObstacles() = default;
  // Every obstacle beyond the given point along the track is taken away.
  virtual void RemoveObstaclesPastSpecial(const engine::Vector3& specialLocation) = 0;

 protected:
  ITrackObstacles() = default;
  ITrackObstacles(const ITrackObstacles&) = default;
  ITrackObstacles& operator=(const ITrackObstacles&) = default;
};
