#include "ui/NMenuManager.hpp"

#include "core/DrawingSettings.hpp"
#include "core/GameOptions.hpp"
#include "core/KeyBindings.hpp"
#include "core/TempData.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/scene/Scene.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/PlayerPowerups.hpp"
#include "services/AdManager.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/GameManager.hpp"
#include "track/TrkSegmentManager.hpp"
#include "ui/AlertBox.hpp"
#include "ui/GameOverPopUp.hpp"
#include "ui/IMenu.hpp"
#include "ui/IMenuAudio.hpp"
#include "ui/LargerText.hpp"
#include "ui/MenuDinosaursSelect.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/MenuNotEnoughCoins.hpp"
#include "ui/MenuOptions.hpp"
#include "ui/MenuPause.hpp"
#include "ui/MenuPlay.hpp"
#include "ui/RevivePopUp.hpp"

namespace {

void FollowPauseInAnimation() {
  if (GamePlayer* player = GamePlayer::Instance()) player->PauseOrResumeAnimation();
}

// The HUD's coin count follows the run's pickups from the run's start.
void ListenToCoins(NMenuManager& menus) {
  GamePlayer* player = GamePlayer::Instance();
  if (player && player->playerPowerups) player->playerPowerups->SetCoinDisplay(&menus);
}

}  // namespace

// A copy carries no screens and no stack: it finds its own when it wakes.
NMenuManager::NMenuManager(const NMenuManager& other)
    : engine::ComponentOf<NMenuManager, IMenuManager>(other), IMenuManagerHooks(other), ICoinDisplay(other) {}

NMenuManager::~NMenuManager() = default;

void NMenuManager::Awake() {
  s_manager = this;
  DrawingSettings::DetectDimensions();
  FindScreens();
  BMXEnvironmentManager::Instance().Initialise();
}

void NMenuManager::FindScreens() {
  engine::Scene& s = scene();
  if (!m_MenuMain2) m_MenuMain2 = s.FindObjectOfType<MenuMain2>(/*includeInactive=*/true);
  if (!m_MenuPause) m_MenuPause = s.FindObjectOfType<MenuPause>(/*includeInactive=*/true);
  if (!m_MenuPlay) m_MenuPlay = s.FindObjectOfType<MenuPlay>(/*includeInactive=*/true);
  if (!m_GameOverPopUp) m_GameOverPopUp = s.FindObjectOfType<GameOverPopUp>(/*includeInactive=*/true);
  if (!m_RevivePopUp) m_RevivePopUp = s.FindObjectOfType<RevivePopUp>(/*includeInactive=*/true);
  if (!m_MenuNotEnoughCoins)
    m_MenuNotEnoughCoins = s.FindObjectOfType<MenuNotEnoughCoins>(/*includeInactive=*/true);
  if (!m_MenuDinosaursSelect)
    m_MenuDinosaursSelect = s.FindObjectOfType<MenuDinosaursSelect>(/*includeInactive=*/true);
  if (!m_MenuOptions) m_MenuOptions = s.FindObjectOfType<MenuOptions>(/*includeInactive=*/true);
}

void NMenuManager::Start() {
  focused_ = engine::Application::focused();
  LoadGameData();
  DisplayMainMenu();
}

void NMenuManager::OnDestroy() {
  if (TrkSegmentManager::LockHost() == this) TrkSegmentManager::SetLockHost(nullptr);
  if (GamePlayer* player = GamePlayer::Instance(); player && &player->menus() == this) {
    player->SetMenuHooks(nullptr);
  }
  if (s_manager == this) s_manager = nullptr;
}

bool NMenuManager::BackKeyDown() { return KeyBindings::Down(KeyAction::Back); }

bool NMenuManager::MainKeyDown() {
  return engine::Input::GetKeyDown(engine::KeyCode::Return) ||
         engine::Input::GetKeyDown(engine::KeyCode::Space);
}

bool NMenuManager::KeysBlocked() {
  // A dialog lies over every screen: the key is its answer alone, so that
  // dismissing "leave the run?" does not also resume the run beneath it.
  // The box steps after the manager, so the dialog is still up here in the
  // frame its Escape comes. An advert covers the game as a phone's own
  // would. A hide wait is about to change the top screen; a key now would
  // act on the screen that is going.
  return AlertBox::IsShowingDialog() || AdManager::IsAdShowing() || IMenu::AnyHideWaiting();
}

void NMenuManager::TellStoreTrouble() {
  if (storeNoticeShown_) return;
  switch (SaveData::StoreNotice()) {
    case engine::StoreNotice::None:
      return;
    case engine::StoreNotice::CannotSave:
      AlertBox::Show("Can't save", "Progress can't be saved on this device until the game is restarted.");
      break;
    case engine::StoreNotice::SetAside:
      AlertBox::Show("Save unreadable",
                     "The saved progress could not be read. It was kept aside, and a new game began.");
      break;
  }
  storeNoticeShown_ = true;
}

void NMenuManager::Update() {
  TellStoreTrouble();
  // Without focus, on every frame: a run that starts or comes back meanwhile
  // (a hide wait's play, a revive) pauses too.
  const bool focused = engine::Application::focused();
  if (focused != focused_ || !focused) {
    focused_ = focused;
    OnApplicationFocus(focused);
  }
  const bool back = BackKeyDown();
  const bool main = MainKeyDown();
  if ((!back && !main) || KeysBlocked()) return;
  IMenu* top = TopMenu();
  if (!top || top->CapturesKeys()) return;
  if (back) {
    top->OnBackButtonPressed();
  } else {
    top->OnMainButtonPressed();
  }
}

void NMenuManager::OnApplicationFocus(bool focused) {
  if (focused || !m_MenuPlay) return;
  IMenu* top = TopMenu();
  if (top == m_MenuPause && m_MenuPause) {
    // A resume on its way would start the countdown with nobody there.
    m_MenuPause->CancelResume();
    return;
  }
  if (top != m_MenuPlay) return;
  if (m_MenuPlay->IsCountingDown()) {
    // Still paused: back to the pause menu, whose resume counts down anew.
    m_MenuPlay->StopResumeCountdown();
    DisplayPauseMenu();
    return;
  }
  m_MenuPlay->PauseButtonOnClick();
}

// ---------------------------------------------------------------------------
// The stack

void NMenuManager::PushMenu(IMenu* menu) {
  SaveData::SaveCoins();
  // A kill of the app after a push keeps what the push saved.
  SaveData::SaveAll();
  if (!menu) return;
  if (IMenu* top = TopMenu()) {
    if (top == menu) return;
    top->Hide();
  }
  MenuStack.push_back(menu);
  if (PushObserver) PushObserver->OnPushed(*menu);
  ShowMenu(menu);
}

void NMenuManager::PopMenu(bool showNextMenu) {
  if (MenuStack.empty()) return;
  IMenu* top = MenuStack.back();
  MenuStack.pop_back();
  top->Hide();
  if (!showNextMenu) return;
  if (MenuStack.empty()) {
    if (engine::Application::canQuit()) {
      engine::Application::Quit();
    } else {
      // A page cannot quit: an empty stack would leave nothing to press.
      DisplayMainMenu();
    }
    return;
  }
  ShowMenu(MenuStack.back());
}

void NMenuManager::QuitGame() {
  if (!engine::Application::canQuit()) return;
  HideAndClear();
  engine::Application::Quit();
}

void NMenuManager::HideAndClear() {
  while (!MenuStack.empty()) {
    IMenu* top = MenuStack.back();
    MenuStack.pop_back();
    top->Hide();
  }
}

void NMenuManager::ShowMenu(IMenu* menu) {
  if (!menu) return;
  menu->Show();
  if (!audio) return;
  if (menu->ShouldPlayMusic) {
    audio->ResumeMusic();
  } else {
    audio->PauseMusic();
  }
}

void NMenuManager::ClearToMainMenu() { DisplayMainMenu(); }

// A screen left showing under the main menu would draw over it.
void NMenuManager::DisplayMainMenu() {
  HideAndClear();
  PushMenu(m_MenuMain2);
}

void NMenuManager::DisplayPlayMenu() {
  TempData::IsPaused = false;
  FollowPauseInAnimation();
  PushMenu(m_MenuPlay);
}

void NMenuManager::DisplayPauseMenu() {
  TempData::IsPaused = true;
  FollowPauseInAnimation();
  PushMenu(m_MenuPause);
}

void NMenuManager::DisplayLevelEndMenu() { PushMenu(m_GameOverPopUp); }

void NMenuManager::DisplayDinosaurSelect() { PushMenu(m_MenuDinosaursSelect); }

void NMenuManager::OpenResurrectionMenu() { PushMenu(m_RevivePopUp); }

void NMenuManager::DisplayOptionsMenu() { PushMenu(m_MenuOptions); }

void NMenuManager::DisplayNotEnoughCoinsMenu(int cost) {
  // Another kind of screen in this field takes no cost and is shown without the amount.
  if (auto* coins = dynamic_cast<MenuNotEnoughCoins*>(m_MenuNotEnoughCoins)) {
    coins->Show(cost);
  } else if (m_MenuNotEnoughCoins) {
    m_MenuNotEnoughCoins->Show();
  }
}

void NMenuManager::HideNotEnoughCoinsMenu() {
  if (m_MenuNotEnoughCoins) m_MenuNotEnoughCoins->Hide();
  // The screen beneath was neither popped nor pushed and gets no new Show(), so its top bar is
  // reset directly.
  if (IMenu* top = TopMenu()) top->ResetTopBar();
}

// ---------------------------------------------------------------------------
// The game flow

void NMenuManager::PlayGame() {
  LoadGameData();
  // The run starts before the HUD is pushed, because MenuPlay::Show() reads its state, distance
  // and coins.
  if (GameManager* game = GameManager::Instance()) game->StartNewGame();
  ListenToCoins(*this);
  DisplayPlayMenu();
}

void NMenuManager::RestartGame() {
  LoadGameData();
  if (GameManager* game = GameManager::Instance()) game->RunAgain();
  ListenToCoins(*this);
}

void NMenuManager::EndGame() {
  // A resume's countdown would set the run going again after it is over.
  if (m_MenuPlay) m_MenuPlay->StopResumeCountdown();
  if (GameManager* game = GameManager::Instance()) game->EndGame();
  TempData::GameState = GameState::MainMenu;
}

void NMenuManager::ResumeGame() {
  // Without this test PopMenu() would take off whatever screen is on top, or quit on the last one.
  if (!TempData::IsPaused) return;
  PopMenu();
  SetPlayResumeCountdown();
}

void NMenuManager::SetPlayResumeCountdown() {
  if (m_MenuPlay) {
    m_MenuPlay->StartResumeCountdown();
    return;
  }
  // No HUD to count down: the pause ends at once, as the countdown's end would.
  TempData::IsPaused = false;
  FollowPauseInAnimation();
  TempData::GameState = GameState::Playing;
  if (audio) audio->ResumeAll();
  if (GameManager* game = GameManager::Instance()) game->PauseObstacleAudio(false);
}

void NMenuManager::LoadGameData() {
  TempData::LoadSavedData();
  GameOptions::Load();
  ApplyOptions();
}

void NMenuManager::ApplyOptions() {
  if (audio) audio->ApplyVolumes();
  LargerText::Apply(scene(), TempData::OptionLargerText);
}

void NMenuManager::SaveGameData() { GameOptions::Save(); }

NMenuManager::PurchaseResult NMenuManager::CanSpendAmountAndPurchase(int moneyVal) {
  // A negative price would pay the player.
  if (moneyVal < 0) return PurchaseResult::NO_CURRENCY;
  const int balance = SaveData::Coins();
  // A balance equal to the price is enough: 100 coins buy an item for 100 and leave 0. On a
  // refusal the balance is untouched.
  if (balance < moneyVal) return PurchaseResult::NO_CURRENCY;
  SaveData::SetCoins(balance - moneyVal);
  return PurchaseResult::HAS_ENOUGH_COINS;
}

// ---------------------------------------------------------------------------
// The run's events

void NMenuManager::UpdateCoinDisplay() {
  if (m_MenuPlay) m_MenuPlay->UpdateCoinDisplay();
}

void NMenuManager::OnHideStartingConsumables() {
  if (m_MenuPlay) m_MenuPlay->ShowPause();
}

void NMenuManager::OpenResurrectionMenu(GamePlayer& player) {
  if (!m_RevivePopUp) {
    // Nobody to offer the revive to: it is declined.
    player.SendToDeathMenu();
    return;
  }
  OpenResurrectionMenu();
}

void NMenuManager::OnGameOverMenuShow() {
  ++gameOvers_;
  if (!m_GameOverPopUp) {
    HeadlessMenuManager::Instance().OnGameOverMenuShow();
    return;
  }
  PopMenu(false);
  DisplayLevelEndMenu();
}
