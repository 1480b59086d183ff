#pragma once
#include "ui/IMenu.hpp"

#include <string>

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine
class GamePlayer;

// The in-run HUD: score, coins and the coin-sprint gauge, the pause button,
// and the 3-2-1 countdown that ends a pause. It pauses the run whenever a
// dialog opens. Its frame step runs whatever the game state.
class MenuPlay final : public engine::ComponentOf<MenuPlay, IMenu> {
 public:
  static constexpr float kCountdownStep = 0.7f;
  static constexpr float kDigitHold = 0.5f;
  static constexpr float kDigitFade = 0.18f;
  // The pause button shows once the run has covered this much.
  static constexpr int kPauseShowDistance = 20;

  engine::Text* _scoreText = nullptr;
  engine::Text* _coinText = nullptr;
  engine::Slider* StaminaBarPanel = nullptr;
  engine::Button* pauseButton = nullptr;
  engine::Text* ResumeCountdownLabelText = nullptr;
  GamePlayer* m_PlayerObject = nullptr;

  void Show() override;
  void OnBackButtonPressed() override { PauseButtonOnClick(); }

  void PauseButtonOnClick();
  void UpdateCoinDisplay();
  void ShowPause();
  // Starts WaitForPauseResume on the HUD.
  void StartResumeCountdown();
  bool IsCountingDown();

  // Fields naming the widgets' objects below the HUD: "scoreText",
  // "coinText", "staminaBar", "pauseButton", "countdownText".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine WaitForPauseResume();
  engine::Routine FadeNumber();
  void SetCountdownDigit(const char* digit);

  engine::RoutineId countdown_;
  engine::RoutineId digitFade_;

  struct Names {
    std::string score = "ScoreText", coins = "CoinText", stamina = "StaminaBar",
                pause = "PauseButton", countdown = "CountdownText";
  } names_;
};
