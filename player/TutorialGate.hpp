#pragma once
#include "player/Swipe.hpp"

#include <string>
#include <vector>

class KitTile;

// Swipes the tutorial lets through on the current tile.
struct SwipePermissions {
  bool left = false, right = false, jump = false;
  friend bool operator==(const SwipePermissions&, const SwipePermissions&) = default;
};

// The tutorial's hold on the rider, read from the current cell's tile name:
// the swipes it lets through, the slow-down before its action point, and the
// steps done in this run.
class TutorialGate {
 public:
  static SwipePermissions AllowedSwipes();
  // The run speed's factor on the current tile, given the last frame's.
  static float SpeedFactor(float current);
  // A swipe made on the current tile. A step it completes is done for this
  // run: the tile loses the name that teaches it.
  void StepDone(Swipe::SwipeDirection s);
  // Gives the tiles of the steps done their names back.
  void RestoreLessons();

 private:
  // The level data lives as long as the scene that loaded it.
  struct ClearedLesson {
    KitTile* tile;
    std::string name;
  };
  std::vector<ClearedLesson> cleared_;
};
