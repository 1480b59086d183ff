/*
 * Runs two routines side by side: one takes preparation steps, one a frame, while the other waits
 * out LoadDelay and then loads the game scene.
 */
#include "game/LoadGame.hpp"

#include "engine/base/Log.hpp"

void LoadGame::Start() {
  engine::Log::Info("App tracking permission status is not checked on this platform");
  routines().Start(LoadScene());
  routines().Start(PrepareScene());
}

engine::Routine LoadGame::PrepareScene() {
  // Not in the first frame: the loading screen shows first.
  co_await engine::NextFrame{};
  while (prepareGameScene && !loaded_ && prepareGameScene()) co_await engine::NextFrame{};
}

engine::Routine LoadGame::LoadScene() {
  co_await engine::WaitForSeconds{LoadDelay};
  // Set before the load, so that PrepareScene takes no further step.
  loaded_ = true;
  if (loadGameScene) loadGameScene();
}
