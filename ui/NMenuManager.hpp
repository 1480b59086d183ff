#pragma once
#include "core/ExecutionOrder.hpp"
#include "core/IMenuManagerHooks.hpp"
#include "player/PowerupHooks.hpp"
#include "ui/IMenuManager.hpp"
#include "ui/IMenuObserver.hpp"

#include <functional>
#include <vector>

class IMenu;
class IMenuAudio;
class MenuMain2;
class MenuPause;
class MenuPlay;
class GamePlayer;

// Decides which screen is shown and connects the screens to the run. The
// screens form a stack: the top one is shown, the ones beneath are hidden and
// come back when it is popped. One instance, in the game scene, beside the
// screens it finds there.
//
// The popups and the character select are held as plain screens, so that a
// scene or a test may put others in their place. Without a revive popup a
// revive offer is declined; without a game-over popup the end of a run goes
// where it goes with no menus at all (HeadlessMenuManager).
class NMenuManager final : public engine::ComponentOf<NMenuManager, IMenuManager>,
                           public IMenuManagerHooks,
                           public ICoinDisplay {
 public:
  enum class PurchaseResult { HAS_ENOUGH_COINS = 0, NO_CURRENCY = 1 };

  NMenuManager() = default;
  NMenuManager(const NMenuManager& other);
  ~NMenuManager() override;

  static NMenuManager* Instance() { return s_manager; }

  // Top last.
  std::vector<IMenu*> MenuStack;

  IMenu* m_GameOverPopUp = nullptr;
  MenuMain2* m_MenuMain2 = nullptr;
  IMenu* m_MenuDinosaursSelect = nullptr;
  IMenu* m_MenuNotEnoughCoins = nullptr;
  MenuPause* m_MenuPause = nullptr;
  MenuPlay* m_MenuPlay = nullptr;
  IMenu* m_RevivePopUp = nullptr;
  IMenu* m_MenuOptions = nullptr;

  // The music and voices; none: silent. Not owned.
  IMenuAudio* audio = nullptr;

  IMenu* TopMenu() const { return MenuStack.empty() ? nullptr : MenuStack.back(); }

  void PushMenu(IMenu* menu);
  void PopMenu(bool showNextMenu);
  void PopMenu() override { PopMenu(true); }
  void ShowMenu(IMenu* menu);
  void ClearToMainMenu();

  void DisplayMainMenu() override;
  void DisplayPlayMenu() override;
  void DisplayPauseMenu() override;
  void DisplayLevelEndMenu() override;
  void DisplayDinosaurSelect() override;
  void DisplayNotEnoughCoinsMenu(int cost) override;
  void HideNotEnoughCoinsMenu() override;
  void OpenResurrectionMenu();
  // The options, over the main menu or the pause menu.
  void DisplayOptionsMenu();

  // The main menu's quit confirmed: every screen goes and the application
  // quits. Where the platform cannot quit, nothing changes.
  void QuitGame();

  void PlayGame();
  void RestartGame();
  void EndGame();
  void ResumeGame();
  void SetPlayResumeCountdown();

  // The saved options into the run state and the key table, applied at once.
  void LoadGameData();
  void SaveGameData();
  // The options in the run state reach the sound and the texts.
  void ApplyOptions();
  PurchaseResult CanSpendAmountAndPurchase(int moneyVal);

  // ---- What the run asks of the menus ----
  void UpdateCoinDisplay() override;
  void OnHideStartingConsumables() override;
  void OpenResurrectionMenu(GamePlayer& player) override;
  void OnResurrectionUsed() override {}
  void OnGameOverMenuShow() override;

  // Told of every screen that is pushed (not of a push of the screen already
  // on top), for a record of the way through the menus. None by default.
  static inline IMenuObserver* PushObserver = nullptr;

  // Game-over popups shown since the manager was made.
  int gameOvers() const { return gameOvers_; }

  // The platform's focus: losing it in a run pauses the run as the pause
  // button would. The frame step calls it when the focus changes.
  void OnApplicationFocus(bool focused);
  // One alert a game when saved progress is at risk (the store cannot save, or
  // the save was unreadable and set aside).
  void TellStoreTrouble();

  int executionOrder() const override { return ExecutionOrder::MenuManager; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FindScreens();
  // A back key (Escape, the phone's back button, or P unless rebound) went down this frame.
  static bool BackKeyDown();
  // Enter or Space went down this frame.
  static bool MainKeyDown();
  // Keys reach the screens only when nothing lies over them or is on its way
  // to replace them.
  static bool KeysBlocked();
  // Hides every screen on the stack, top first, and empties it.
  void HideAndClear();

  int gameOvers_ = 0;
  bool focused_ = true;
  // The store's trouble is told once a game, however often it recurs.
  bool storeNoticeShown_ = false;

  static inline NMenuManager* s_manager = nullptr;
};
