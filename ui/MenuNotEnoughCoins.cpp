/*
 * Runs the popup that tells how many coins are missing, with a close button and an optional video
 * button. Show sets the text and starts a short routine, during which closing is ignored. After
 * that the close button and the back action share one path, through the menu manager or, without
 * one, straight to Hide.
 */
#include "ui/MenuNotEnoughCoins.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/VideoRewardHelper.hpp"

// The plain Show() passes 0, which leaves the text empty.
std::string MenuNotEnoughCoins::NeedsCoinsMessage(int cost) {
  if (cost == 0) return {};
  return "you need " + std::to_string(cost) + " more coins";
}

void MenuNotEnoughCoins::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  names_.message = json["needsCoinsTxt"].AsString(names_.message);
  names_.close = json["closeButton"].AsString(names_.close);
  names_.video = json["videoButton"].AsString(names_.video);
}

void MenuNotEnoughCoins::Awake() {
  IMenu::Awake();
  const engine::SceneObject& root = sceneObject();
  using engine::Widgets;
  if (!needsCoinsTxt) needsCoinsTxt = Widgets::Find<engine::Text>(root, names_.message);
  if (!closeButton) closeButton = Widgets::Find<engine::Button>(root, names_.close);
  if (!videoButton) videoButton = Widgets::Find<engine::Button>(root, names_.video);
}

void MenuNotEnoughCoins::Start() {
  if (closeButton) closeButton->onClick.AddListener([this] { OnBackButtonPressed(); });
  if (videoButton) {
    videoButton->onClick.AddListener([] {
      if (VideoRewardHelper* helper = VideoRewardHelper::Instance()) helper->WatchVideoCoins();
    });
  }
}

void MenuNotEnoughCoins::Show(int cost) {
  IMenu::Show();
  if (needsCoinsTxt) needsCoinsTxt->SetText(NeedsCoinsMessage(cost));
  // A timer left from an earlier show would clear m_Animating before the new 0.3 seconds are over,
  // so it is stopped first.
  routines().StopAll();
  routines().Start(ShowRoutine());
}

engine::Routine MenuNotEnoughCoins::ShowRoutine() {
  m_Animating = true;
  co_await engine::WaitForSeconds{kOpeningSeconds};
  m_Animating = false;
}

void MenuNotEnoughCoins::OnBackButtonPressed() {
  if (m_Animating) return;
  routines().StopAll();
  if (NMenuManager* manager = NMenuManager::Instance()) {
    manager->HideNotEnoughCoinsMenu();
  } else {
    Hide();
  }
}
