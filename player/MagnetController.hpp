#pragma once
#include "engine/scene/Component.hpp"

namespace engine {
class SceneObject;
}

// The magnet helmet on the rider's model. The magnet's pull itself is the
// pickups' business (a positive MagnetTimeRemaining); this only shows and
// hides the helmet. The rider takes the scene's one, if any; the shipped
// scene has none, so no helmet shows.
class MagnetController : public engine::ComponentOf<MagnetController> {
 public:
  static constexpr float kHelmetUp = 0.25f;
  static constexpr float kHelmetBack = -0.1f;

  engine::SceneObject* MagnetHelmet = nullptr;
  bool isActive = false;
  bool isMagnetActive = false;

  // Hangs the helmet under this object, hidden. bmxBoy is the rider model
  // the helmet belongs to; the helmet follows this object, not the model.
  void Setup(engine::SceneObject* magnetHelmet, engine::SceneObject* bmxBoy);
  void ShowMagnetHelmet();
  // The magnet is off; the helmet goes too.
  void HideMagnetHelmet();
  // The helmet goes without touching the magnet flag.
  void HideHelmet();
  bool IsActive() const { return isActive; }
  bool IsMagnetActive() const { return isMagnetActive; }

  // A copied rider keeps its own helmet, not the original's.
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void SetHelmetVisible(bool visible);
};
