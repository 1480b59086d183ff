#include "game/LoadGame.hpp"

#include "engine/base/Log.hpp"

void LoadGame::Start() {
  engine::Log::Info("App tracking permission status is not checked on this platform");
  routines().Start(LoadScene());
}

engine::Routine LoadGame::LoadScene() {
  co_await engine::WaitForSeconds{LoadDelay};
  loaded_ = true;
  if (loadGameScene) loadGameScene();
}
