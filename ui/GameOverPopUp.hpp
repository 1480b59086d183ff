#pragma once
#include "core/IRunExport.hpp"
#include "ui/IMenu.hpp"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

// Shown when a run has ended for good: counts the run's score, distance and
// coins up from zero, shows the balance from before the run, and leads to
// another run, home or the character select.
class GameOverPopUp final : public engine::ComponentOf<GameOverPopUp, IMenu> {
 public:
  // Who exports the last run; without one the export button stays hidden.
  static void SetRunExport(IRunExport* exporter) { s_runExport = exporter; }

  static constexpr float kTallyDelay = 0.4f;
  static constexpr float kTallySpeed = 1.5f;
  // The pause after a new best score, before the distance counts.
  static constexpr float kNewBestPause = 0.6f;

  engine::Text* ScoreValueText = nullptr;
  engine::Text* DistanceValueText = nullptr;
  engine::Text* CoinsValueText = nullptr;
  engine::Text* totalCoins = nullptr;
  // Optional: shown while a new best score is being celebrated.
  engine::SceneObject* newBestLabel = nullptr;
  // Optional: the best score of the run's own kind, and the mark of a relaxed run.
  engine::Text* bestValueText = nullptr;
  engine::SceneObject* relaxedLabel = nullptr;
  // Optional: shown after a daily ride, with its day and that day's best.
  engine::Text* dailyLabel = nullptr;
  engine::Button* playButton = nullptr;
  engine::Button* homeButton = nullptr;
  engine::Button* charactersButton = nullptr;

  void Show() override;
  void Hide() override;
  void OnBackButtonPressed() override { HomeButtonOnClick(); }
  void OnMainButtonPressed() override { PressButton(playButton); }

  // After a daily ride, the next run is the same day's ride again.
  void PlayButtonOnClick();
  void HomeButtonOnClick();
  void CharactersButton_OnClick();

  bool IsTallying();

  // "1,234" for 1234; a distance gets its unit: "1,234m".
  static std::string FormatCount(long long value);
  static std::string FormatDistance(long long value);

  // Fields naming the widgets' objects below the popup: "scoreText",
  // "distanceText", "coinsText", "totalCoinsText", "newBestLabel",
  // "bestText", "relaxedLabel", "dailyLabel", "playButton", "homeButton",
  // "charactersButton".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine ShowRoutine();
  engine::Routine TallyScores();
  void ShowFinalValues();
  void ShowDailyLabel();
  static void SetText(engine::Text* text, const std::string& value);

  engine::RoutineId show_;

  struct Names {
    std::string score = "ScoreValueText", distance = "DistanceValueText", coins = "CoinsValueText",
                total = "TotalCoinsText", newBest = "NewBestLabel", best = "BestValueText",
                relaxed = "RelaxedLabel", daily = "DailyLabel", play = "PlayButton", home = "HomeButton",
                characters = "CharactersButton", exportRun = "ExportButton";
  } names_;
  engine::Button* exportButton = nullptr;
  static inline IRunExport* s_runExport = nullptr;
};
