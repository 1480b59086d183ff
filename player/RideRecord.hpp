#pragma once
#include "player/RunEnd.hpp"

// One ride of a run (a revive starts the next one), with the run's counters
// as they stood when it ended.
struct RideRecord {
  int distance = 0;
  float score = 0.0f;
  int coins = 0;
  RunEnd end;
  // Revives taken in the run before this ride ended.
  int revives = 0;
  // Ridden at the relaxed speed.
  bool relaxed = false;
};
