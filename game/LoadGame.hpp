#pragma once
#include "engine/base/Routine.hpp"
#include "engine/scene/Component.hpp"

#include <functional>

// The boot step: the first scene's only component. It notes the platform,
// waits half a second and loads the game scene.
class LoadGame : public engine::ComponentOf<LoadGame> {
 public:
  static constexpr float LoadDelay = 0.5f;

  // Loads the game scene; set by whoever runs the boot scene.
  std::function<void()> loadGameScene;
  // Work that makes the load quicker (reading its files, say), done in a
  // frame of the wait so that the loading frame itself stays short.
  std::function<void()> prepareGameScene;

  bool hasLoaded() const { return loaded_; }

 protected:
  void Start() override;

 private:
  engine::Routine LoadScene();
  engine::Routine PrepareScene();

  bool loaded_ = false;
};
