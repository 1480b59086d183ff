#include "ui/MenuPlay.hpp"

#include "core/GameManager.hpp"
#include "core/TempData.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "ui/AlertBox.hpp"
#include "ui/IMenuAudio.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/UiFormat.hpp"

#include <algorithm>
#include <cmath>

void MenuPlay::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  names_.score = json["scoreText"].AsString(names_.score);
  names_.coins = json["coinText"].AsString(names_.coins);
  names_.stamina = json["staminaBar"].AsString(names_.stamina);
  names_.pause = json["pauseButton"].AsString(names_.pause);
  names_.countdown = json["countdownText"].AsString(names_.countdown);
}

void MenuPlay::Awake() {
  IMenu::Awake();
  const engine::SceneObject& root = sceneObject();
  if (!_scoreText) _scoreText = engine::Widgets::Find<engine::Text>(root, names_.score);
  if (!_coinText) _coinText = engine::Widgets::Find<engine::Text>(root, names_.coins);
  if (!StaminaBarPanel) StaminaBarPanel = engine::Widgets::Find<engine::Slider>(root, names_.stamina);
  if (!pauseButton) pauseButton = engine::Widgets::Find<engine::Button>(root, names_.pause);
  if (!ResumeCountdownLabelText) {
    ResumeCountdownLabelText = engine::Widgets::Find<engine::Text>(root, names_.countdown);
  }
}

void MenuPlay::Start() {
  if (!m_PlayerObject) m_PlayerObject = scene().FindObjectOfType<GamePlayer>(/*includeInactive=*/true);
  if (pauseButton) pauseButton->onClick.AddListener([this] { PauseButtonOnClick(); });
}

void MenuPlay::Show() {
  IMenu::Show();
  UpdateCoinDisplay();
  if (TempData::GameState == GameState::Playing && TempData::DistanceThisRun >= kPauseShowDistance) {
    ShowPause();
  }
  if (ResumeCountdownLabelText) ResumeCountdownLabelText->sceneObject().SetActive(false);
}

void MenuPlay::Update() {
  if (_scoreText) UiFormat::WriteN0(*_scoreText, TempData::ScoreThisRun);
  if (StaminaBarPanel) {
    float value = 0.0f;
    if (TempData::CoinSprintEnabled) {
      const int level = std::clamp(SaveData::CoinBoost(), 0,
                                   static_cast<int>(SaveData::CoinBoostTimes.size()) - 1);
      value = TempData::CoinSprintTime / SaveData::CoinBoostTimes[static_cast<std::size_t>(level)];
    } else if (TempData::CoinSprintValue != 0) {
      value = static_cast<float>(TempData::GoodBadCount) / static_cast<float>(TempData::CoinSprintValue);
    }
    StaminaBarPanel->SetValueWithoutNotify(value);
  }
  // A dialog during a run pauses it.
  if (AlertBox::IsShowingDialog()) PauseButtonOnClick();
}

void MenuPlay::PauseButtonOnClick() {
  GamePlayer* player = m_PlayerObject ? m_PlayerObject : GamePlayer::m_GamePlayer;
  if (player && player->currentPlayerState() == PlayerState::Dead) return;
  if (TempData::GameState != GameState::Playing) return;
  if (NMenuManager* manager = NMenuManager::Manager()) manager->DisplayPauseMenu();
}

void MenuPlay::UpdateCoinDisplay() {
  if (_coinText) UiFormat::WriteN0(*_coinText, TempData::CoinsCollectedOnRun);
}

void MenuPlay::ShowPause() {
  if (!pauseButton) return;
  engine::SceneObject& button = pauseButton->sceneObject();
  if (!button.activeInHierarchy()) button.SetActive(true);
}

void MenuPlay::StartResumeCountdown() {
  routines().Stop(countdown_);
  countdown_ = routines().Start(WaitForPauseResume());
}

bool MenuPlay::IsCountingDown() { return routines().IsRunning(countdown_); }

void MenuPlay::SetCountdownDigit(const char* digit) {
  if (ResumeCountdownLabelText) ResumeCountdownLabelText->SetText(digit);
  routines().Stop(digitFade_);
  digitFade_ = routines().Start(FadeNumber());
}

engine::Routine MenuPlay::WaitForPauseResume() {
  if (pauseButton) pauseButton->sceneObject().SetActive(false);
  if (ResumeCountdownLabelText) ResumeCountdownLabelText->sceneObject().SetActive(true);
  for (const char* digit : {"3", "2", "1"}) {
    SetCountdownDigit(digit);
    co_await engine::WaitForSeconds{kCountdownStep};
  }
  if (ResumeCountdownLabelText) ResumeCountdownLabelText->sceneObject().SetActive(false);
  if (TempData::DistanceThisRun >= kPauseShowDistance) ShowPause();
  TempData::IsPaused = false;
  GamePlayer* player = m_PlayerObject ? m_PlayerObject : GamePlayer::m_GamePlayer;
  if (player) player->PauseOrResumeAnimation();
  TempData::GameState = GameState::Playing;
  NMenuManager* manager = NMenuManager::Manager();
  if (manager && manager->audio) manager->audio->ResumeAll();
  if (GameManager* game = GameManager::Instance()) game->PauseObstacleAudio(false);
}

engine::Routine MenuPlay::FadeNumber() {
  engine::Text* label = ResumeCountdownLabelText;
  if (!label) co_return;
  label->SetAlpha(1.0f);
  co_await engine::WaitForSeconds{kDigitHold};
  float alpha = 1.0f;
  while (alpha > 0.0f) {
    alpha -= engine::Time::deltaTime / kDigitFade;
    label->SetAlpha(std::max(alpha, 0.0f));
    if (alpha <= 0.0f) break;
    co_await engine::NextFrame{};
  }
}
