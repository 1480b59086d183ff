#pragma once
#include "player/RideRecord.hpp"
#include "player/RunEnd.hpp"

#include <cstddef>
#include <vector>

namespace engine {
class SceneObject;
}

// How the rides and runs of one controller ended, for the run summary. The
// ride's end is kept through a revive; the run's is set when the run is
// closed (or quit).
class RideLog {
 public:
  // A ride's end is noted in the middle of a frame; room for a few runs of
  // rides keeps that from allocating.
  void Reserve(std::size_t rides) { rides_.reserve(rides); }
  // A new run: nothing has ended yet.
  void StartRun();
  // Every end of a ride comes through here once, as it happens (a crash, a
  // drowning, the rocket running out, a quit): it notes the run's counters.
  // The hit object's pooled ancestor names the obstacle.
  void RecordRideEnd(RunEndReason reason, engine::SceneObject* hitObject);
  // The rocket's ride, recorded at the hit, ends later with what it earned.
  void UpdateLastRide();
  // The run ends as its last ride did; a closed run is also counted.
  void EndRun(bool closed);

  const RunEnd& rideEnd() const { return rideEnd_; }
  const RunEnd& runEnd() const { return runEnd_; }
  int runsClosed() const { return runsClosed_; }
  const std::vector<RideRecord>& rides() const { return rides_; }

 private:
  RunEnd rideEnd_;
  RunEnd runEnd_;
  int runsClosed_ = 0;
  std::vector<RideRecord> rides_;
};
