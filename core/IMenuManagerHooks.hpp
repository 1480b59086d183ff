#pragma once
// What the player controller asks of the menus. The menu manager implements
// it; where no menus are set (headless runs, fixtures) the controller uses
// HeadlessMenuManager, under which a run ends with its first ride: no revive
// is offered.
class GamePlayer;

class IMenuManagerHooks {
 public:
  virtual ~IMenuManagerHooks() = default;

  // Every frame once the run has covered 30 distance units: the HUD shows
  // its pause button.
  virtual void OnHideStartingConsumables() = 0;
  // The ride has ended and a revive may be bought: push the revive popup.
  // The popup answers with player.OnMenuResurrect() or player.SendToDeathMenu().
  virtual void OpenResurrectionMenu(GamePlayer& player) = 0;
  // A revive has taken effect.
  virtual void OnResurrectionUsed() = 0;
  // The run is over and saved: show the game-over popup.
  virtual void OnGameOverMenuShow() = 0;

 protected:
  IMenuManagerHooks() = default;
  IMenuManagerHooks(const IMenuManagerHooks&) = default;
  IMenuManagerHooks& operator=(const IMenuManagerHooks&) = default;
};

// No menus: the revive prompt is declined at once, and the game-over popup
// only does what every menu push does, saving the coin balance. It counts
// the runs it closed: with no one to start another, the first one over is
// the signal for a headless game to stop.
class HeadlessMenuManager final : public IMenuManagerHooks {
 public:
  void OnHideStartingConsumables() override {}
  void OpenResurrectionMenu(GamePlayer& player) override;
  void OnResurrectionUsed() override {}
  void OnGameOverMenuShow() override;

  int gameOvers() const { return gameOvers_; }
  // A fresh count, for a new game in the same process (tests).
  void ResetCount() { gameOvers_ = 0; }

  static HeadlessMenuManager& Instance();

 private:
  int gameOvers_ = 0;
};
