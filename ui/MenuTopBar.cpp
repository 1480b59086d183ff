#include "ui/MenuTopBar.hpp"

#include "engine/scene/SceneObject.hpp"
#include "persistence/SaveData.hpp"

namespace {

engine::SceneObject* FindPath(engine::Transform& from, const std::string& path) {
  engine::Transform* t = from.Find(path);
  return t ? &t->sceneObject() : nullptr;
}

}  // namespace

void MenuTopBar::Configure(const engine::JsonValue& json) {
  panelName_ = json["panel"].AsString(panelName_);
  coinsName_ = json["coinsTxt"].AsString(coinsName_);
}

void MenuTopBar::Awake() {
  if (!panel) panel = FindPath(transform(), panelName_);
  if (!coinsTxt) coinsTxt = FindPath(transform(), coinsName_);
}

void MenuTopBar::SetShouldShow(bool showTopBar) {
  if (panel) panel->SetActive(showTopBar);
}

std::string MenuTopBar::CoinsText(int balance) { return std::to_string(balance); }

float MenuTopBar::CoinsScale(int balance) { return balance > kLongBalance ? kLongBalanceScale : 1.0f; }

void MenuTopBar::Update() {
  const int balance = SaveData::Coins();
  if (coinsTxt) {
    const float s = CoinsScale(balance);
    coinsTxt->transform().SetLocalScale(engine::Vector3(s, s, 1.0f));
  }
}
