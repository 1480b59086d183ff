/*
 * Finds the strip's panel and coin label by path and, on every frame, writes the saved balance and
 * fits the label's scale to it; SetShouldShow switches the panel.
 */
#include "ui/MenuTopBar.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Text.hpp"
#include "persistence/SaveData.hpp"
#include "ui/UiFormat.hpp"

void MenuTopBar::Configure(const engine::JsonValue& json) {
  panelName_ = json["panel"].AsString(panelName_);
  coinsName_ = json["coinsTxt"].AsString(coinsName_);
}

void MenuTopBar::Awake() {
  // A panel already set is kept; the path is searched only for a missing one.
  if (!panel) {
    if (engine::Transform* t = transform().Find(panelName_)) panel = &t->sceneObject();
  }
  if (!coinsTxt) {
    if (engine::Transform* t = transform().Find(coinsName_))
      coinsTxt = t->sceneObject().GetComponent<engine::Text>();
  }
}

void MenuTopBar::SetShouldShow(bool showTopBar) {
  if (panel) panel->SetActive(showTopBar);
}

// The limit itself still counts as short: 1000000 is drawn at 1.0, 1000001 at 0.9.
float MenuTopBar::CoinsScale(int balance) { return balance > kLongBalance ? kLongBalanceScale : 1.0f; }

void MenuTopBar::Update() {
  if (!coinsTxt) return;
  const int balance = SaveData::Coins();
  UiFormat::WritePlain(*coinsTxt, balance);
  // Only on a change: a moved transform makes the physics queries re-check.
  const float s = CoinsScale(balance);
  const engine::Vector3 scale(s, s, 1.0f);
  if (coinsTxt->transform().localScale() != scale) coinsTxt->transform().SetLocalScale(scale);
}
