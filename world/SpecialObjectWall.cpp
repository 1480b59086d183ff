#include "world/SpecialObjectWall.hpp"

#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"

void SpecialObjectWall::StartSpecialObject() {
  // A sprint that starts while the last wall is still up gets a fresh pair,
  // so the old hide cannot cut the new wall short.
  routines().StopAll();
  routines().Start(Detach());
  routines().Start(ClearAndHide());
}

engine::Routine SpecialObjectWall::Detach() {
  // The cell it was put in moves on or goes back to the pool; the wall stays
  // where it stands in the world.
  float counter = 0.0f;
  while (counter < DetachLimit) {
    transform().SetParent(nullptr, /*worldPositionStays=*/true);
    counter += DetachRate * engine::Time::deltaTime;
    co_await engine::EndOfFrame{};
  }
}

engine::Routine SpecialObjectWall::ClearAndHide() {
  co_await engine::WaitForSeconds{ClearDelay};
  if (track_) track_->RemoveObstaclesPastSpecial(transform().position());
  co_await engine::WaitForSeconds{HideDelay};
  sceneObject().SetActive(false);
}
