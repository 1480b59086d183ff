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
  // Work that makes the load quicker (reading its files, say), done a step
  // a frame during the wait so that no frame, the loading one included, is
  // long. Answers whether more steps are left; none run once loaded.
  std::function<bool()> prepareGameScene;

  bool hasLoaded() const { return loaded_; }

 protected:
  void Start() override;

 private:
  engine::Routine LoadScene();
  engine::Routine PrepareScene();

  bool loaded_ = false;
};
