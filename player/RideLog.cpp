/*
 * Turns the run's global counters into one record per ended ride. A ride's end is written to
 * rideEnd_ first and copied from there into the record and, in EndRun, into the run's end, so
 * RecordRideEnd has to come before the other two.
 */
#include "player/RideLog.hpp"

#include "core/TempData.hpp"
#include "engine/scene/SceneObject.hpp"
#include "world/PooledObject.hpp"

// The rides and the count of closed runs stay, so both span several runs.
void RideLog::StartRun() {
  rideEnd_ = RunEnd{};
  runEnd_ = RunEnd{};
}

void RideLog::RecordRideEnd(RunEndReason reason, engine::SceneObject* hitObject) {
  rideEnd_.reason = reason;
  rideEnd_.obstacle.clear();
  if (hitObject) {
    // The obstacle is the pooled object the hit collider belongs to.
    const engine::SceneObject* named = hitObject;
    // Starts at the hit object itself; with no pooled object up to the root, its own name stands.
    for (const engine::Transform* t = &hitObject->transform(); t; t = t->parent()) {
      if (t->sceneObject().GetComponent<PooledObject>()) {
        named = &t->sceneObject();
        break;
      }
    }
    rideEnd_.obstacle = named->name();
  }
  RideRecord ride;
  ride.distance = TempData::DistanceThisRun;
  ride.score = TempData::ScoreThisRun;
  ride.coins = TempData::CoinsCollectedOnRun;
  ride.end = rideEnd_;
  ride.revives = TempData::BoughtResurrectionsThisRun + TempData::FreeResurrectionsThisRun;
  ride.relaxed = TempData::RelaxedRun;
  rides_.push_back(ride);
}

void RideLog::UpdateLastRide() {
  if (rides_.empty()) return;
  RideRecord& ride = rides_.back();
  ride.distance = TempData::DistanceThisRun;
  ride.score = TempData::ScoreThisRun;
  ride.coins = TempData::CoinsCollectedOnRun;
}

void RideLog::EndRun(bool closed) {
  runEnd_ = rideEnd_;
  if (closed) ++runsClosed_;
}
