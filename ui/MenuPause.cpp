/*
 * Turns the pause screen's buttons into three ways out: back to the run, on to the options, or out
 * to the main menu. Show quiets the sounds and sets GameState to Pause; nothing here sets it back
 * to Playing, which the HUD's countdown does at its end. Resuming and leaving run as routines that
 * sit out a hide time first, and m_Animating together with AnyHideWaiting keeps a second action
 * from starting meanwhile.
 */
#include "ui/MenuPause.hpp"

#include "core/TempData.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Widgets.hpp"
#include "player/GamePlayer.hpp"
#include "track/GameManager.hpp"
#include "ui/AlertBox.hpp"
#include "ui/IMenuAudio.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/NMenuManager.hpp"

void MenuPause::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  // The current name is the fallback, so a field left out keeps its default.
  names_.resume = json["resumeButton"].AsString(names_.resume);
  names_.mainMenu = json["mainMenuButton"].AsString(names_.mainMenu);
  names_.options = json["optionsButton"].AsString(names_.options);
  names_.coins = json["notEnoughCoinsMenu"].AsString(names_.coins);
}

void MenuPause::Awake() {
  IMenu::Awake();
  const engine::SceneObject& root = sceneObject();
  if (!resumeButton) resumeButton = engine::Widgets::Find<engine::Button>(root, names_.resume);
  if (!mainMenuButton) mainMenuButton = engine::Widgets::Find<engine::Button>(root, names_.mainMenu);
  if (!optionsButton) optionsButton = engine::Widgets::Find<engine::Button>(root, names_.options);
  if (!notEnoughCoinsMenu) notEnoughCoinsMenu = engine::Widgets::Find(root, names_.coins);
}

void MenuPause::Start() {
  if (!m_PlayerObject) m_PlayerObject = scene().FindObjectOfType<GamePlayer>(/*includeInactive=*/true);
  if (resumeButton) resumeButton->onClick.AddListener([this] { BackButtonOnClick(); });
  if (mainMenuButton) mainMenuButton->onClick.AddListener([this] { MainMenuButtonOnClick(); });
  if (optionsButton) optionsButton->onClick.AddListener([this] { OptionsButtonOnClick(); });
}

void MenuPause::Show() {
  IMenu::Show();
  TempData::GameState = GameState::Pause;
  NMenuManager* manager = NMenuManager::Instance();
  if (manager && manager->audio) manager->audio->PauseAll();
  if (GameManager* game = GameManager::Instance()) game->PauseObstacleAudio(true);
}

void MenuPause::BackButtonOnClick() {
  // An open panel uses up the press: the first closes it, and only a second starts the resume.
  if (notEnoughCoinsMenu && notEnoughCoinsMenu->activeInHierarchy()) {
    notEnoughCoinsMenu->SetActive(false);
    return;
  }
  if (m_Animating || AnyHideWaiting()) return;
  resume_ = routines().Start(HideThenResume());
}

void MenuPause::CancelResume() {
  if (!routines().IsRunning(resume_)) return;
  routines().Stop(resume_);
  resume_ = {};
  // The stopped routine never reaches its own line that clears this, and the buttons would stay
  // dead while it is true.
  m_Animating = false;
}

engine::Routine MenuPause::HideThenResume() {
  m_Animating = true;
  {
    // The inner block ends the wait before the menus change, so it is not held over PopMenu.
    const HideWait wait;
    co_await engine::WaitForSeconds{TWEEN_POSITION_TIME};
  }
  m_Animating = false;
  if (NMenuManager* manager = NMenuManager::Instance()) {
    // The pop comes first because the HUD's Show switches the countdown label off, which could
    // hide a countdown already begun.
    manager->PopMenu();
    manager->SetPlayResumeCountdown();
  }
}

void MenuPause::OptionsButtonOnClick() {
  // A resume on its way would pop the options instead of this menu.
  if (m_Animating || AnyHideWaiting()) return;
  if (NMenuManager* manager = NMenuManager::Instance()) manager->DisplayOptionsMenu();
}

void MenuPause::MainMenuButtonOnClick() {
  // A resume on its way would pop whatever the answer leads to.
  if (m_Animating || AnyHideWaiting()) return;
  AlertBox::Show(MenuMain2::kQuitTitle, MenuMain2::kQuitMessage, MessageBoxType::YES_NO,
                 [this](MessageBoxResponse r) {
                   // The answer comes later than the press, so the tests are made again.
                   if (r != MessageBoxResponse::YES || m_Animating || AnyHideWaiting()) return;
                   routines().Start(HideThenLeave());
                 });
}

engine::Routine MenuPause::HideThenLeave() {
  m_Animating = true;
  {
    const HideWait wait;
    co_await engine::WaitForSeconds{TWEEN_POSITION_TIME};
  }
  m_Animating = false;
  TempData::ResetData();
  // The menu is hidden but still on the stack, which DisplayMainMenu clears as a whole.
  IMenu::Hide();
  GamePlayer* player = m_PlayerObject ? m_PlayerObject : GamePlayer::Instance();
  if (player) player->KillPlayer(/*forceDeath=*/true, /*hitObject=*/nullptr, /*instantKill=*/false);
  if (NMenuManager* manager = NMenuManager::Instance()) {
    manager->EndGame();
    manager->DisplayMainMenu();
  }
}
