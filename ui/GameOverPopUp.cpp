#include "ui/GameOverPopUp.hpp"

#include "core/DailyRide.hpp"
#include "core/TempData.hpp"
#include "engine/base/KitUtility.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/UiFormat.hpp"

#include <algorithm>

namespace {

// One step of a count: the whole part of max(1, step), so a small total
// still moves by one a frame.
long long CountStep(double step) { return static_cast<long long>(std::max(1.0, step)); }

// Score values are floats; the count works in whole units, dropping the
// fraction.
long long WholePart(float value) {
  if (!(value > 0.0f)) return 0;
  return static_cast<long long>(std::min(static_cast<double>(value), 1e15));
}

}  // namespace

std::string GameOverPopUp::FormatCount(long long value) { return UiFormat::N0(static_cast<double>(value)); }

std::string GameOverPopUp::FormatDistance(long long value) { return FormatCount(value) + "m"; }

void GameOverPopUp::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  names_.score = json["scoreText"].AsString(names_.score);
  names_.distance = json["distanceText"].AsString(names_.distance);
  names_.coins = json["coinsText"].AsString(names_.coins);
  names_.total = json["totalCoinsText"].AsString(names_.total);
  names_.newBest = json["newBestLabel"].AsString(names_.newBest);
  names_.best = json["bestText"].AsString(names_.best);
  names_.relaxed = json["relaxedLabel"].AsString(names_.relaxed);
  names_.daily = json["dailyLabel"].AsString(names_.daily);
  names_.play = json["playButton"].AsString(names_.play);
  names_.home = json["homeButton"].AsString(names_.home);
  names_.characters = json["charactersButton"].AsString(names_.characters);
}

void GameOverPopUp::Awake() {
  IMenu::Awake();
  const engine::SceneObject& root = sceneObject();
  using engine::Widgets;
  if (!ScoreValueText) ScoreValueText = Widgets::Find<engine::Text>(root, names_.score);
  if (!DistanceValueText) DistanceValueText = Widgets::Find<engine::Text>(root, names_.distance);
  if (!CoinsValueText) CoinsValueText = Widgets::Find<engine::Text>(root, names_.coins);
  if (!totalCoins) totalCoins = Widgets::Find<engine::Text>(root, names_.total);
  if (!newBestLabel) newBestLabel = Widgets::Find(root, names_.newBest);
  if (!bestValueText) bestValueText = Widgets::Find<engine::Text>(root, names_.best);
  if (!relaxedLabel) relaxedLabel = Widgets::Find(root, names_.relaxed);
  if (!dailyLabel) dailyLabel = Widgets::Find<engine::Text>(root, names_.daily);
  if (!playButton) playButton = Widgets::Find<engine::Button>(root, names_.play);
  if (!homeButton) homeButton = Widgets::Find<engine::Button>(root, names_.home);
  if (!charactersButton) charactersButton = Widgets::Find<engine::Button>(root, names_.characters);
  if (!exportButton) exportButton = Widgets::Find<engine::Button>(root, names_.exportRun);
}

void GameOverPopUp::Start() {
  if (playButton) playButton->onClick.AddListener([this] { PlayButtonOnClick(); });
  if (homeButton) homeButton->onClick.AddListener([this] { HomeButtonOnClick(); });
  if (charactersButton) charactersButton->onClick.AddListener([this] { CharactersButton_OnClick(); });
  if (exportButton) {
    exportButton->sceneObject().SetActive(s_runExport != nullptr);
    exportButton->onClick.AddListener([] {
      if (s_runExport) s_runExport->ExportLastRun();
    });
  }
}

void GameOverPopUp::SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void GameOverPopUp::Show() {
  // The coin strip is always up over the tally.
  showTopBar = true;
  SaveData::SetTotalRuns(SaveData::TotalRuns() + 1);
  IMenu::Show();
  SetText(ScoreValueText, "0");
  SetText(CoinsValueText, "0");
  SetText(DistanceValueText, "0m");
  if (newBestLabel) newBestLabel->SetActive(false);
  if (relaxedLabel) relaxedLabel->SetActive(TempData::RelaxedRun);
  // Saved at the end of the run, so it already counts this one.
  SetText(bestValueText, FormatCount(KitUtility::TruncateFloatToInt(
                             TempData::RelaxedRun ? SaveData::BestScoreRelaxed() : SaveData::BestScore())));
  ShowDailyLabel();
  routines().Stop(show_);
  show_ = routines().Start(ShowRoutine());
}

void GameOverPopUp::ShowDailyLabel() {
  if (!dailyLabel) return;
  const auto day = DailyRide::DayOfRun();
  dailyLabel->sceneObject().SetActive(day.has_value());
  if (!day) return;
  // The run's score is already kept: the best shown includes it.
  dailyLabel->SetText("DAILY RIDE " + day->ToString() + " \u00b7 BEST " +
                      FormatCount(DailyRide::BestOn(*day)));
}

void GameOverPopUp::Hide() {
  // A tally left running would mark the next run's game-over as already seen.
  routines().Stop(show_);
  show_ = {};
  IMenu::Hide();
}

bool GameOverPopUp::IsTallying() { return routines().IsRunning(show_); }

engine::Routine GameOverPopUp::ShowRoutine() {
  if (!TempData::HasSeenDeathScreenThisRun) {
    co_await TallyScores();
  } else {
    ShowFinalValues();
  }
}

void GameOverPopUp::ShowFinalValues() {
  SetText(ScoreValueText, FormatCount(WholePart(TempData::ScoreThisRun)));
  SetText(CoinsValueText, FormatCount(TempData::CoinsCollectedOnRun));
  SetText(DistanceValueText, FormatDistance(TempData::DistanceThisRun));
}

// Each wait for the end of a frame is one step; the frame time is that of
// the frame just gone.
engine::Routine GameOverPopUp::TallyScores() {
  co_await engine::WaitForSeconds{kTallyDelay};

  // The run's coins are already in the balance: show what it was before.
  SetText(totalCoins, FormatCount(static_cast<long long>(SaveData::Coins()) - TempData::CoinsCollectedOnRun));

  const long long score = WholePart(TempData::ScoreThisRun);
  long long shown = 0;
  while (shown < score) {
    shown += CountStep(static_cast<double>(TempData::ScoreThisRun) * engine::Time::deltaTime * kTallySpeed);
    // Close enough: the last step lands on the total rather than one short.
    if (shown > score - 2) shown = score;
    SetText(ScoreValueText, FormatCount(shown));
    co_await engine::EndOfFrame{};
  }

  if (TempData::HitHighscore) {
    if (newBestLabel) newBestLabel->SetActive(true);
    float counted = 0.0f;
    while (counted < kNewBestPause) {
      co_await engine::EndOfFrame{};
      if (TempData::GameState != GameState::Pause) counted += engine::Time::deltaTime;
    }
  }

  const long long distance = TempData::DistanceThisRun;
  shown = 0;
  while (shown < distance) {
    shown += CountStep(engine::Time::deltaTime * kTallySpeed * static_cast<double>(distance));
    shown = std::min(shown, distance);
    SetText(DistanceValueText, FormatDistance(shown));
    co_await engine::EndOfFrame{};
  }

  const long long coins = TempData::CoinsCollectedOnRun;
  shown = 0;
  while (shown < coins) {
    shown += CountStep(engine::Time::deltaTime * kTallySpeed * static_cast<double>(coins));
    shown = std::min(shown, coins);
    SetText(CoinsValueText, FormatCount(shown));
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
  }

  TempData::HasSeenDeathScreenThisRun = true;
}

// ---------------------------------------------------------------------------
// The ways on; each ends the run first.

void GameOverPopUp::PlayButtonOnClick() {
  NMenuManager* manager = NMenuManager::Instance();
  if (!manager) return;
  if (const auto day = DailyRide::DayOfRun()) DailyRide::Arm(*day);
  TempData::ResetData();
  manager->EndGame();
  // Back to the HUD before the new run starts, so the HUD is on top during it.
  manager->PopMenu();
  manager->RestartGame();
}

void GameOverPopUp::HomeButtonOnClick() {
  NMenuManager* manager = NMenuManager::Instance();
  if (!manager) return;
  manager->EndGame();
  manager->ClearToMainMenu();
}

void GameOverPopUp::CharactersButton_OnClick() {
  NMenuManager* manager = NMenuManager::Instance();
  if (!manager) return;
  // Without a character select the HUD would be left up between runs.
  if (!manager->m_MenuDinosaursSelect) {
    HomeButtonOnClick();
    return;
  }
  manager->EndGame();
  manager->PopMenu();
  manager->DisplayDinosaurSelect();
}
