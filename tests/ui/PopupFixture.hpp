#pragma once
// The shipped game scene with its menus, popups and advert manager, over a
// local advert provider; a run started as the main menu's play button
// starts it. Menus the scene lacks are made bare (a panel, no widgets).
#include "player/PlayerFixture.hpp"

#include "engine/input/Input.hpp"
#include "engine/platform/Reachability.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "game/GameWiring.hpp"
#include "services/AdManager.hpp"
#include "services/LocalAdProvider.hpp"
#include "ui/AlertBox.hpp"
#include "ui/GameOverPopUp.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/MenuNotEnoughCoins.hpp"
#include "ui/MenuPlay.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/RevivePopUp.hpp"

#include <memory>
#include <string>
#include <vector>

class PopupFixture : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::Input::Reset();
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ads = std::make_shared<LocalAdProvider>(LocalAdProvider::Mode::Fill);
    AdManager::UseService(ads);
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    AdManager::UseService(nullptr);
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Input::Reset();
  }

  // The scene, the menus over it and the main menu up.
  void BootMenus() {
    Boot();
    if (HasFatalFailure()) return;
    AddAlertBox();
    hud = &Screen<MenuPlay>("HUD");
    main = &Screen<MenuMain2>("MainMenu");
    manager = scene.FindObjectOfType<NMenuManager>(/*includeInactive=*/true);
    if (!manager) manager = &scene.CreateObject("NMenuManager").AddComponent<NMenuManager>();
    WireGameScene(scene);
    Frames(1);
    gameOver = dynamic_cast<GameOverPopUp*>(manager->m_GameOverPopUp);
    revive = dynamic_cast<RevivePopUp*>(manager->m_RevivePopUp);
    notEnough = dynamic_cast<MenuNotEnoughCoins*>(manager->m_MenuNotEnoughCoins);
    ASSERT_TRUE(gameOver && revive && notEnough) << "the scene's popups";
    ASSERT_EQ(Stack(), (std::vector<IMenu*>{main}));
  }

  // The main menu's play: a run with the HUD on top, the rider under way on
  // an empty track.
  void PlayRun() {
    BootMenus();
    if (HasFatalFailure()) return;
    manager->PlayGame();
    ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 240));
    ClearTrack();
  }

  // A crash early in a cell (no grace after a revive there) and its sequence
  // played out: the revive popup is up.
  void CrashToRevive() {
    PlaceRider(1, 0.2f);
    player->KillPlayer(false, nullptr, false);
    ASSERT_TRUE(FramesUntil([&] { return manager->TopMenu() == revive; }, 200));
  }

  // Frames of `dt` adding up to `seconds`.
  void Seconds(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  // A frame in which the key goes down, and one where it comes up.
  void Key(engine::KeyCode key) {
    loop.pumpInput = [key] { engine::Input::Feed::KeyDown(key); };
    Frames(1);
    loop.pumpInput = [key] { engine::Input::Feed::KeyUp(key); };
    Frames(1);
    loop.pumpInput = {};
  }
  // The back key (Escape).
  void BackKey() { Key(engine::KeyCode::Escape); }

  bool Press(const std::string& name) { return engine::Widgets::PressByName(scene, name); }

  std::vector<IMenu*> Stack() const { return manager->MenuStack; }

  static std::string TextOf(const engine::Text* text) { return text ? text->text : "<none>"; }

  // A screen of the scene's kind with its panel; a stand-in for a layout
  // the scene does not have.
  template <typename T>
  T& Screen(const std::string& name) {
    if (T* existing = scene.FindObjectOfType<T>(/*includeInactive=*/true)) return *existing;
    engine::SceneObject& root = scene.CreateObject(name);
    scene.CreateObject("Panel", &root.transform());
    return root.AddComponent<T>();
  }

  std::shared_ptr<LocalAdProvider> ads;
  NMenuManager* manager = nullptr;
  MenuPlay* hud = nullptr;
  MenuMain2* main = nullptr;
  GameOverPopUp* gameOver = nullptr;
  RevivePopUp* revive = nullptr;
  MenuNotEnoughCoins* notEnough = nullptr;
  AlertBox* alert = nullptr;

 private:
  void AddAlertBox() {
    if ((alert = scene.FindObjectOfType<AlertBox>(/*includeInactive=*/true))) return;
    engine::SceneObject& root = scene.CreateObject("AlertBox");
    engine::SceneObject& panel = scene.CreateObject("PanelParent", &root.transform());
    for (const char* name : {"YesButton", "NoButton", "OkButton"}) {
      scene.CreateObject(name, &panel.transform()).AddComponent<engine::Button>();
    }
    for (const char* name : {"titleLabelText", "MainLabelText"}) {
      scene.CreateObject(name, &panel.transform()).AddComponent<engine::Text>();
    }
    alert = &root.AddComponent<AlertBox>();
  }
};
