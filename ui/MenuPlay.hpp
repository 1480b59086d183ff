#pragma once
#include "ui/IMenu.hpp"

#include <limits>
#include <string>

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine
class GamePlayer;

// The in-run HUD: score, coins and the coin-sprint gauge, the pause button,
// the 3-2-1 countdown that ends a pause, and the prompts of the tutorial
// tiles. It pauses the run whenever a dialog opens. Its frame step runs
// whatever the game state.
class MenuPlay final : public engine::ComponentOf<MenuPlay, IMenu> {
 public:
  static constexpr float kCountdownStep = 0.7f;
  static constexpr float kDigitHold = 0.5f;
  static constexpr float kDigitFade = 0.18f;
  // The pause button shows once the run has covered this much.
  static constexpr int kPauseShowDistance = 20;
  // The jump prompts wait until this much of their cell has been ridden.
  static constexpr float kJumpPromptTimer = 0.35f;
  // The arrow slides this far a frame towards its place.
  static constexpr float kArrowSpeed = 10.0f;
  static constexpr float kArrowFadeRate = 5.0f;
  // A second super boost press this soon after an accepted one is a bounce.
  static constexpr double kSuperBoostRepeat = 0.3;

  engine::Text* _scoreText = nullptr;
  engine::Text* _coinText = nullptr;
  engine::Slider* StaminaBarPanel = nullptr;
  engine::Button* pauseButton = nullptr;
  engine::Text* ResumeCountdownLabelText = nullptr;
  engine::SceneObject* tutorial = nullptr;
  engine::SceneObject* tutorialPanel = nullptr;
  engine::Text* tutorialUIText = nullptr;
  engine::Image* tutArrowImage = nullptr;
  // Seconds the closing prompt still shows, over the life of the HUD.
  float endTutorialTime = 2.0f;
  GamePlayer* m_PlayerObject = nullptr;
  // The consumable buttons, where the layout has them.
  engine::Button* superBoostButton = nullptr;
  engine::Button* deathRocketButton = nullptr;
  // Game time of the last accepted super boost press. Game time, not the
  // wall clock: a run replayed faster or slower than it was played, or on a
  // slower device, must take the same presses.
  double lastClick = -std::numeric_limits<double>::infinity();

  void Show() override;
  void OnBackButtonPressed() override { PauseButtonOnClick(); }

  void PauseButtonOnClick();
  void UpdateCoinDisplay();
  void ShowPause();
  // Starts WaitForPauseResume on the HUD.
  void StartResumeCountdown();
  bool IsCountingDown();
  // The countdown given up: the run stays paused.
  void StopResumeCountdown();
  // Each spends one of the saved stock: a super boost level for this run,
  // or the death rocket at the next crash.
  void SuperBoostButtonOnClick();
  void DeathRocketButtonOnClick();

  // Shows the prompt arrow turned by `angle` (Euler degrees), sliding in
  // from `offset` to its place and fading in; an arrow already up is left
  // as it is.
  void ShowTutArrow(const engine::Vector3& angle, const engine::Vector3& offset);

  // Fields naming the widgets' objects below the HUD: "scoreText",
  // "coinText", "staminaBar", "pauseButton", "countdownText", "tutorial",
  // "tutorialPanel", "tutorialText", "tutorialArrow", "superBoostButton",
  // "deathRocketButton".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine WaitForPauseResume();
  engine::Routine FadeNumber();
  void SetCountdownDigit(const char* digit);
  void UpdateTutorial();
  void SetTutorialText(const char* text);
  void HideArrow();
  void PlaceArrow(const engine::Vector3& offset);
  engine::Routine MoveArrow(engine::Vector3 offset);
  engine::Routine AlphaArrow();

  engine::RoutineId countdown_;
  engine::RoutineId digitFade_;
  engine::RoutineId arrowSlide_;
  engine::RoutineId arrowFade_;

  struct Names {
    std::string score = "ScoreText", coins = "CoinText", stamina = "StaminaBar", pause = "PauseButton",
                countdown = "CountdownText", tutorial = "Tutorial", tutorialPanel = "TutorialPanel",
                tutorialText = "TutorialText", arrow = "TutorialArrow", superBoost = "SuperBoostButton",
                deathRocket = "DeathRocketButton";
  } names_;
};
