#pragma once
#include "ui/IMenu.hpp"

#include <memory>
#include <string>

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine
class GamePlayer;

// Offered after every death in a run: three seconds to pay coins for a
// revive, watch a rewarded video for one, or decline and see the game-over
// popup. The first outcome closes the offer; every routine still pending
// sees that and does nothing.
class RevivePopUp final : public engine::ComponentOf<RevivePopUp, IMenu> {
 public:
  static constexpr float kCountdownSeconds = 3.0f;
  static constexpr float kOpeningSeconds = 0.3f;
  // An empty bar would read as no bar at all.
  static constexpr float kEmptyBar = 0.0001f;

  int resurrectionCost = 100;
  bool m_Showing = false;
  bool m_Animating = false;
  float timeInCountdown = 0.0f;
  GamePlayer* m_GamePlayer = nullptr;
  engine::SceneObject* timer = nullptr;
  engine::Slider* timerSlider = nullptr;
  engine::Text* GemsCostText = nullptr;
  engine::Text* GemsCostText2 = nullptr;
  engine::Text* CurrentGemsText = nullptr;
  engine::Button* saveMeButton = nullptr;
  engine::Button* watchVideoButton = nullptr;
  engine::Button* declineButton = nullptr;

  RevivePopUp() = default;
  RevivePopUp(const RevivePopUp& other);
  ~RevivePopUp() override;

  void Show() override;
  void OnBackButtonPressed() override { BackButtonOnClick(); }
  // The revive itself, paid with coins.
  void OnMainButtonPressed() override { PressButton(saveMeButton); }

  void ButtonSaveMeOnClick();
  void WatchVidPressed();
  // The decline.
  void BackButtonOnClick();

  // Fields naming the widgets' objects below the popup: "timer",
  // "timerSlider", "costText", "costText2", "balanceText", "saveMeButton",
  // "watchVideoButton", "declineButton".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowRoutine();
  engine::Routine Countdown();
  engine::Routine PayWhenCovered();
  engine::Routine ReviveForVideo(int offer);
  // The countdown stands still while something lies over the offer.
  bool IsCovered() const;
  bool NotEnoughCoinsShowing() const;
  // Closes the offer with a revive: paid takes the price from the balance.
  void Revive(bool paid);
  GamePlayer* Player() const;

  // Which offer a video's reward belongs to: one that arrives after its
  // offer has closed must not revive a later death.
  int offer_ = 0;
  // The advert service may answer after the popup has gone.
  std::shared_ptr<RevivePopUp*> self_;

  struct Names {
    std::string timer = "Timer", slider = "TimerSlider", cost = "GemsCostText", cost2 = "GemsCostText2",
                balance = "CurrentGemsText", saveMe = "SaveMeButton", video = "WatchVideoButton",
                decline = "DeclineButton";
  } names_;
};
