#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Rides every segment of the shipped level data with the autopilot, at each
// speed step the segment is allowed at, and reports those it cannot pass.
//
// Each ride is a run of the real game scene (headless, in-memory saved data)
// whose scheduler can lay nothing but the segment under test, between empty
// straights: a few to reach the speed, then the segment, then one more that
// the rider must reach alive, coming in from each lane in turn. The run speed is held at the step's speed (a
// boost carries it past the base speed's top). The tutorial segment is ridden
// once, as a new player rides it, and passes when the tutorial is completed.
struct RouteFailure {
  std::string segment;  // "Name (Location)"
  int step = 0;         // speed step; -1 for the tutorial's own ride
  float speed = 0.0f;   // run speed (cells per second) of the ride
  int lane = 1;         // the lane the rider came in: 0 left, 1 middle, 2 right
  std::string what;     // what ended the ride, and where
};

struct RouteReport {
  int segments = 0;
  int rides = 0;
  double gameSeconds = 0.0;
  std::vector<RouteFailure> failures;
  std::vector<std::string> problems;  // the check itself could not run

  // One line per failure: "SEGMENT, step N (speed S) from the LANE lane: WHAT".
  std::vector<std::string> Lines() const;
  nlohmann::json ToJson() const;
};

struct RouteCheckOptions {
  std::uint64_t seed = 1;
  // Only segments whose name contains this (empty: all).
  std::string only;
  // A segment file's text to ride instead of the shipped segments (a
  // candidate of the level-data generator), over the shipped tiles.
  std::string segmentsJson;
  // The autopilot's least time between two actions (0: none).
  float minActionGap = 0.0f;
};

RouteReport RunRouteCheck(const RouteCheckOptions& options);
