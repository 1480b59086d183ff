/*
 * Puts a panel on screen while the local advert provider is showing an advert, with a countdown
 * and a close button. Awake finds the parts by path and hides the panel, Start wires the button,
 * and Update polls the provider each frame, touching the widgets only when something changed.
 */
#include "services/HouseAdvert.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Text.hpp"
#include "services/AdManager.hpp"
#include "services/LocalAdProvider.hpp"

#include <cmath>

namespace {

engine::SceneObject* FindPath(const engine::SceneObject& root, const std::string& path) {
  engine::Transform* t = root.transform().Find(path);
  return t ? &t->sceneObject() : nullptr;
}

template <typename T>
T* FindPath(const engine::SceneObject& root, const std::string& path) {
  engine::SceneObject* o = FindPath(root, path);
  return o ? o->GetComponent<T>() : nullptr;
}

// Null when another kind of service is installed; the panel then stays hidden. Asked for at each
// use, since the service can be replaced.
LocalAdProvider* LocalService() { return dynamic_cast<LocalAdProvider*>(&AdManager::Service()); }

}  // namespace

// Only the paths are copied; the copy finds the parts under its own object in Awake.
HouseAdvert::HouseAdvert(const HouseAdvert& other) : ComponentOf<HouseAdvert>(other), names_(other.names_) {}

void HouseAdvert::Configure(const engine::JsonValue& json) {
  names_.panel = json["panel"].AsString(names_.panel);
  names_.countdown = json["countdown"].AsString(names_.countdown);
  names_.reward = json["reward"].AsString(names_.reward);
  names_.close = json["closeButton"].AsString(names_.close);
}

void HouseAdvert::Awake() {
  const engine::SceneObject& root = sceneObject();
  if (!Panel) Panel = FindPath(root, names_.panel);
  if (!CountdownText) CountdownText = FindPath<engine::Text>(root, names_.countdown);
  if (!RewardText) RewardText = FindPath<engine::Text>(root, names_.reward);
  if (!CloseButton) CloseButton = FindPath<engine::Button>(root, names_.close);
  if (Panel) Panel->SetActive(false);
}

void HouseAdvert::Start() {
  if (CloseButton) {
    // Captures nothing, so the listener holds no pointer to this component or to a provider.
    CloseButton->onClick.AddListener([] {
      if (LocalAdProvider* local = LocalService()) local->CloseShowingAd();
    });
  }
}

void HouseAdvert::Update() {
  if (!Panel) return;
  LocalAdProvider* local = LocalService();
  const bool showing = local && local->IsAdShowing();
  if (Panel->activeSelf() != showing) {
    Panel->SetActive(showing);
    if (showing && RewardText) RewardText->sceneObject().SetActive(local->showingIsRewarded());
    // No countdown of zero or more equals -1, so the next advert's first number is written even if
    // it matches the last one shown.
    shownSeconds_ = -1;
  }
  if (!showing || !CountdownText) return;
  // The text changes once a second, not every frame.
  const int seconds = static_cast<int>(std::ceil(local->showingSecondsLeft()));
  // Rounded up: 4.2 seconds left reads 5, and 0 appears only once no time remains.
  if (seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    CountdownText->SetText(std::to_string(seconds));
  }
}
