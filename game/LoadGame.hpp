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

  bool hasLoaded() const { return loaded_; }

 protected:
  void Start() override;

 private:
  engine::Routine LoadScene();

  bool loaded_ = false;
};
