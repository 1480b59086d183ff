/*
 * Common behaviour that a menu screen inherits: finding its panel, switching it on and off, and
 * pointing the shared top strip at the screen being shown. Awake resolves the panel and strip that
 * Show, Hide and ResetTopBar then use, and each of those tolerates a missing one. Show ends in
 * ResetTopBar, so the strip follows the screen shown last.
 */
#include "ui/IMenu.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/WidgetSystem.hpp"
#include "ui/MenuTopBar.hpp"
#include "ui/NMenuManager.hpp"

// References are found again by the copy when it wakes.
IMenu::IMenu(const IMenu& other)
    : engine::Component(other),
      showTopBar(other.showTopBar),
      ShouldPlayMusic(other.ShouldPlayMusic),
      panelName_(other.panelName_) {}

void IMenu::Configure(const engine::JsonValue& json) {
  showTopBar = json["showTopBar"].AsBool(showTopBar);
  ShouldPlayMusic = json["ShouldPlayMusic"].AsBool(ShouldPlayMusic);
  panelName_ = json["Panel"].AsString(panelName_);
}

void IMenu::Awake() {
  // A panel that is already set wins over the name lookup.
  if (!Panel) Panel = FindChild(panelName_);
  if (!topBar) topBar = scene().FindObjectOfType<MenuTopBar>(/*includeInactive=*/true);
  if (Panel) Panel->SetActive(false);
}

engine::SceneObject* IMenu::FindChild(const std::string& path) const {
  engine::Transform* t = transform().Find(path);
  return t ? &t->sceneObject() : nullptr;
}

void IMenu::Show() {
  if (Panel) Panel->SetActive(true);
  ResetTopBar();
}

void IMenu::Hide() {
  if (Panel) Panel->SetActive(false);
}

void IMenu::ResetTopBar() {
  if (!topBar) return;
  topBar->SetShouldShow(showTopBar);
  topBar->SetMenu(this);
}

void IMenu::OnBackButtonPressed() {
  if (NMenuManager* manager = NMenuManager::Instance()) manager->PopMenu();
  engine::Log::Warning("IMenu: OnBackButtonPressed Not Implemented!!!");
}

// Reads the panel's own flag, so an inactive parent does not make this false; PressButton tests
// the whole hierarchy instead.
bool IMenu::IsPanelShowing() const { return Panel && Panel->activeSelf(); }

void IMenu::PressButton(engine::Button* button) {
  if (!button || !button->sceneObject().activeInHierarchy()) return;
  scene().Extension<engine::WidgetSystem>().Press(*button, nullptr);
}
