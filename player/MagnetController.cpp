/*
 * Hangs a helmet object under this component's object and switches it on and off. Until Setup has
 * supplied a helmet, the show and hide calls change only the flags.
 */
#include "player/MagnetController.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

void MagnetController::Setup(engine::SceneObject* magnetHelmet, engine::SceneObject* /*bmxBoy*/) {
  MagnetHelmet = magnetHelmet;
  if (!MagnetHelmet) return;
  engine::Transform& helmet = MagnetHelmet->transform();
  helmet.SetParent(&transform(), /*worldPositionStays=*/false);
  helmet.SetLocalPosition(engine::Vector3(0.0f, kHelmetUp, kHelmetBack));
  SetHelmetVisible(false);
}

void MagnetController::RemapReferences(const engine::CloneMap& map) {
  // With no copy in the map the pointer stays as it was.
  if (engine::SceneObject* copy = map.Find(MagnetHelmet)) MagnetHelmet = copy;
}

void MagnetController::ShowMagnetHelmet() {
  isActive = true;
  isMagnetActive = true;
  SetHelmetVisible(true);
}

void MagnetController::HideMagnetHelmet() {
  // isActive keeps its value here; HideHelmet is the call that clears it.
  isMagnetActive = false;
  SetHelmetVisible(false);
}

void MagnetController::HideHelmet() {
  isActive = false;
  SetHelmetVisible(false);
}

void MagnetController::SetHelmetVisible(bool visible) {
  if (MagnetHelmet) MagnetHelmet->SetActive(visible);
}
