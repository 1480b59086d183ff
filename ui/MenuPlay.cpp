/*
 * Draws the state of the run from TempData on each frame and turns the HUD's presses into pauses
 * and spent consumables. Update writes the score and the gauge, asks for a pause when a dialog or
 * the Pause key calls for one, and then picks the tutorial prompt from the tile under the rider.
 * The way back from a pause is a routine that counts three digits, each with a fade routine of its
 * own, and only then sets the run going. The routine ids are kept so that a new countdown, fade or
 * slide replaces the one before it.
 */
#include "ui/MenuPlay.hpp"

#include "core/GameConstants.hpp"
#include "core/KeyBindings.hpp"
#include "core/TempData.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "track/GameManager.hpp"
#include "track/KitTile.hpp"
#include "track/stCell.hpp"
#include "ui/AlertBox.hpp"
#include "ui/IMenuAudio.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/UiFormat.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

void MenuPlay::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  names_.score = json["scoreText"].AsString(names_.score);
  names_.coins = json["coinText"].AsString(names_.coins);
  names_.stamina = json["staminaBar"].AsString(names_.stamina);
  names_.pause = json["pauseButton"].AsString(names_.pause);
  names_.countdown = json["countdownText"].AsString(names_.countdown);
  names_.tutorial = json["tutorial"].AsString(names_.tutorial);
  names_.tutorialPanel = json["tutorialPanel"].AsString(names_.tutorialPanel);
  names_.tutorialText = json["tutorialText"].AsString(names_.tutorialText);
  names_.arrow = json["tutorialArrow"].AsString(names_.arrow);
  names_.superBoost = json["superBoostButton"].AsString(names_.superBoost);
  names_.deathRocket = json["deathRocketButton"].AsString(names_.deathRocket);
}

void MenuPlay::Awake() {
  IMenu::Awake();
  const engine::SceneObject& root = sceneObject();
  // A widget already set is kept; the name is looked up only for a missing one.
  if (!_scoreText) _scoreText = engine::Widgets::Find<engine::Text>(root, names_.score);
  if (!_coinText) _coinText = engine::Widgets::Find<engine::Text>(root, names_.coins);
  if (!StaminaBarPanel) StaminaBarPanel = engine::Widgets::Find<engine::Slider>(root, names_.stamina);
  if (!pauseButton) pauseButton = engine::Widgets::Find<engine::Button>(root, names_.pause);
  if (!ResumeCountdownLabelText) {
    ResumeCountdownLabelText = engine::Widgets::Find<engine::Text>(root, names_.countdown);
  }
  if (!tutorial) tutorial = engine::Widgets::Find(root, names_.tutorial);
  if (!tutorialPanel) tutorialPanel = engine::Widgets::Find(root, names_.tutorialPanel);
  if (!tutorialUIText) tutorialUIText = engine::Widgets::Find<engine::Text>(root, names_.tutorialText);
  if (!tutArrowImage) tutArrowImage = engine::Widgets::Find<engine::Image>(root, names_.arrow);
  if (!superBoostButton) superBoostButton = engine::Widgets::Find<engine::Button>(root, names_.superBoost);
  if (!deathRocketButton) deathRocketButton = engine::Widgets::Find<engine::Button>(root, names_.deathRocket);
}

void MenuPlay::Start() {
  if (!m_PlayerObject) m_PlayerObject = scene().FindObjectOfType<GamePlayer>(/*includeInactive=*/true);
  if (pauseButton) pauseButton->onClick.AddListener([this] { PauseButtonOnClick(); });
  if (superBoostButton) superBoostButton->onClick.AddListener([this] { SuperBoostButtonOnClick(); });
  if (deathRocketButton) deathRocketButton->onClick.AddListener([this] { DeathRocketButtonOnClick(); });
}

// The press only raises the level; the boost itself waits for the request
// flag, which the press leaves alone.
void MenuPlay::SuperBoostButtonOnClick() {
  const double now = engine::Time::timeAsDouble();
  // The first press passes because lastClick starts at minus infinity. After one accepted at 10.0,
  // a press at 10.2 is dropped and one at 10.4 goes on to the stock test.
  if (now - lastClick <= kSuperBoostRepeat) return;
  const int stock = SaveData::SuperBoost();
  if (stock <= 0 || TempData::IsSuperBoosting) return;
  // Set only once the press is accepted, so refused presses do not lengthen the wait.
  lastClick = now;
  SaveData::SetSuperBoost(stock - 1);
  ++TempData::SuperBoostLevel;
}

void MenuPlay::DeathRocketButtonOnClick() {
  const int stock = SaveData::DeathRocket();
  // The flag is its own guard: while a rocket is armed, further presses spend nothing.
  if (stock < 1 || TempData::ShouldDeathRocket) return;
  SaveData::SetDeathRocket(stock - 1);
  TempData::ShouldDeathRocket = true;
}

void MenuPlay::Show() {
  IMenu::Show();
  UpdateCoinDisplay();
  // Coming back from the pause menu, GameState is still Pause, so the button stays as it is here
  // and WaitForPauseResume shows it after the last digit.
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
      const int level =
          std::clamp(SaveData::CoinBoost(), 0, static_cast<int>(SaveData::CoinBoostTimes.size()) - 1);
      // The clamp above keeps a saved level outside the table from indexing past it. The gauge is
      // a share of that level's time: 4 out of 10 gives 0.4.
      value = TempData::CoinSprintTime / SaveData::CoinBoostTimes[static_cast<std::size_t>(level)];
    } else if (TempData::CoinSprintValue != 0) {
      // The casts keep the fraction: 15 of 50 gives 0.3, where whole numbers would give 0. A zero
      // CoinSprintValue never gets here and leaves the gauge empty.
      value = static_cast<float>(TempData::GoodBadCount) / static_cast<float>(TempData::CoinSprintValue);
    }
    StaminaBarPanel->SetValueWithoutNotify(value);
  }
  // A dialog during a run pauses it, and so does the Pause key (a pad's Start).
  if (AlertBox::IsShowingDialog() || KeyBindings::Down(KeyAction::Pause)) {
    // Called on every frame a dialog is up. Once the pause menu has set GameState to Pause, the
    // test inside turns the repeats away.
    PauseButtonOnClick();
  }
  UpdateTutorial();
}

namespace {

bool EndsWith(const std::string& s, std::string_view end) {
  // The size test must come first: with a shorter name the subtraction would wrap round to a huge
  // position and compare would throw.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void SetShown(engine::SceneObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}

// The arrows of the prompts: turned to point the way, sliding in from the
// other side.
constexpr engine::Vector3 kLeftTurn{0.0f, 0.0f, 90.0f};
constexpr engine::Vector3 kLeftFrom{150.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kRightTurn{0.0f, 0.0f, -90.0f};
constexpr engine::Vector3 kRightFrom{-150.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kUpTurn{0.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kUpFrom{0.0f, -150.0f, 0.0f};

}  // namespace

void MenuPlay::SetTutorialText(const char* text) {
  // The rules ask for their text on every frame; the label is touched only when it differs.
  if (tutorialUIText && tutorialUIText->text != text) tutorialUIText->SetText(text);
}

void MenuPlay::HideArrow() {
  // ShowTutArrow leaves an active arrow alone, so this is also what lets a later prompt bring in a
  // new one.
  if (tutArrowImage) tutArrowImage->sceneObject().SetActive(false);
}

// Rules on the end of the tile's name, tested in this order on every frame
// the rider is on the tile. The prompt's objects are switched once, at the
// end, so that nothing under them is switched off and on within a frame.
void MenuPlay::UpdateTutorial() {
  // While the closing prompt has time left it takes the place of the tile rules. The frame that
  // uses up the time still shows it; the next one falls through to the tiles.
  if (TempData::ShowEndTutorial && endTutorialTime > 0.0f) {
    SetShown(tutorial, true);
    SetTutorialText("Great! Let's Keep Running!");
    endTutorialTime -= engine::Time::deltaTime;
    return;
  }
  bool showPrompt = false;
  bool showPanel = false;
  const stCell* cell = TempData::PlayerCurrentCell;
  // Without a cell or a definition there is no name, no rule applies, and both flags stay false.
  const std::string* name = cell && cell->TileDefinition ? &cell->TileDefinition->Name : nullptr;
  // Searching backwards from position 0 can match only at the start, so this asks whether the name
  // lacks the prefix.
  if (name && name->rfind("Tutorial", 0) != 0) {
    HideArrow();
  } else if (name) {
    showPrompt = showPanel = true;
    if (EndsWith(*name, "Introduction")) {
      SetTutorialText("Let's Run!");
    } else if (EndsWith(*name, "Swipe Left")) {
      SetTutorialText("Swipe Left To Move!");
      ShowTutArrow(kLeftTurn, kLeftFrom);
    } else if (EndsWith(*name, "Swipe Right")) {
      SetTutorialText("Swipe Right!");
      ShowTutArrow(kRightTurn, kRightFrom);
    } else if (EndsWith(*name, "Jumping") || EndsWith(*name, "Jumping 2")) {
      // Up to 0.35 on the timer both objects stay hidden; past it the prompt and its arrow come
      // in.
      if (TempData::PlayerTimer <= kJumpPromptTimer) {
        showPrompt = showPanel = false;
      } else {
        // A name ending in "Jumping 2" does not end in "Jumping", which is why the rule tests both
        // and why the second tile gets the short text.
        SetTutorialText(EndsWith(*name, "Jumping") ? "Swipe Up To\nJump!" : "Swipe Up!");
        ShowTutArrow(kUpTurn, kUpFrom);
      }
    } else if (EndsWith(*name, "Swipe Left 2")) {
      // The trailing 2 keeps this name from matching the earlier "Swipe Left" rule.
      SetTutorialText("Swipe Left!");
      ShowTutArrow(kLeftTurn, kLeftFrom);
    } else if (EndsWith(*name, "Coins")) {
      SetTutorialText("Collect Coins!");
      // From the next frame the gauge in Update follows CoinSprintTime instead of GoodBadCount.
      TempData::CoinSprintEnabled = true;
    } else if (EndsWith(*name, "End")) {
      SetTutorialText("Great! Let's Keep Running!");
      if (GameManager* game = GameManager::Instance()) game->DestroyAndCreate(true, true);
    } else if (name->find("FreeMove fill") != std::string::npos) {
      showPrompt = false;
    } else {
      // Any other tutorial tile keeps the prompt up with the text it last had, but without an
      // arrow.
      HideArrow();
    }
  }
  SetShown(tutorial, showPrompt);
  SetShown(tutorialPanel, showPanel);
}

void MenuPlay::ShowTutArrow(const engine::Vector3& angle, const engine::Vector3& offset) {
  if (!tutArrowImage) return;
  engine::SceneObject& arrow = tutArrowImage->sceneObject();
  // The rules call this on every frame of a tile; without the return the slide would start over
  // each time and never arrive.
  if (arrow.activeSelf()) return;
  arrow.SetActive(true);
  arrow.transform().SetLocalEulerAngles(angle);
  PlaceArrow(offset);
  // On the HUD, which outlives the prompt's objects being hidden; a new
  // showing replaces the slide and fade of the last one.
  routines().Stop(arrowSlide_);
  routines().Stop(arrowFade_);
  arrowSlide_ = routines().Start(MoveArrow(offset));
  arrowFade_ = routines().Start(AlphaArrow());
}

void MenuPlay::PlaceArrow(const engine::Vector3& offset) {
  // The image must be there: ShowTutArrow tests it before it places the arrow or starts the slide.
  engine::SceneObject& arrow = tutArrowImage->sceneObject();
  if (auto* rect = arrow.GetComponent<engine::RectTransform>()) {
    rect->position = engine::Vector2(offset.x, offset.y);
  } else {
    arrow.transform().SetLocalPosition(offset);
  }
}

// The offset is taken by value because the routine goes on changing it after the caller has
// returned.
engine::Routine MenuPlay::MoveArrow(engine::Vector3 offset) {
  while (true) {
    if (glm::dot(offset, offset) <= 0.01f) {
      PlaceArrow(engine::Vector3(0.0f));
      co_return;
    }
    for (int i = 0; i < 3; ++i) {
      float& c = offset[i];
      // Components near zero are left alone, so the idle axes do not jitter. From 150 the arrow is
      // placed at 140, 130 and so on, reaching 0 on the fifteenth step. The prompts' offsets are
      // whole multiples of kArrowSpeed and so land exactly on zero.
      if (c > 0.25f) {
        c -= kArrowSpeed;
      } else if (c < -0.25f) {
        c += kArrowSpeed;
      }
    }
    PlaceArrow(offset);
    co_await engine::EndOfFrame{};
  }
}

engine::Routine MenuPlay::AlphaArrow() {
  engine::Image* arrow = tutArrowImage;
  arrow->SetAlpha(0.0f);
  while (arrow->color.a < 1.0f) {
    // At 5 a second the fade takes 0.2 seconds. The option is read on each step, so a change takes
    // hold in the middle of a fade. The share divides the rate here but multiplies the duration in
    // FadeNumber, to the same effect.
    const float rate = TempData::OptionReducedMotion ? kArrowFadeRate / GameConstants::ReducedMotionFadeShare
                                                     : kArrowFadeRate;
    arrow->SetAlpha(arrow->color.a + rate * engine::Time::deltaTime);
    co_await engine::EndOfFrame{};
  }
  // The last step can overshoot, as from 0.96 by 0.08 to 1.04, so the end value is set outright.
  arrow->SetAlpha(1.0f);
}

void MenuPlay::PauseButtonOnClick() {
  GamePlayer* player = m_PlayerObject ? m_PlayerObject : GamePlayer::Instance();
  if (player && player->currentPlayerState() == PlayerState::Dead) return;
  // WaitForPauseResume sets Playing only after its last digit, so a press during the countdown
  // does nothing.
  if (TempData::GameState != GameState::Playing) return;
  if (NMenuManager* manager = NMenuManager::Instance()) manager->DisplayPauseMenu();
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
  // A second start replaces the first; two countdowns would write to the same label.
  routines().Stop(countdown_);
  countdown_ = routines().Start(WaitForPauseResume());
}

bool MenuPlay::IsCountingDown() { return routines().IsRunning(countdown_); }

void MenuPlay::StopResumeCountdown() {
  if (!IsCountingDown()) return;
  routines().Stop(countdown_);
  // The fade is a routine of its own and would outlive the countdown.
  routines().Stop(digitFade_);
  countdown_ = {};
  if (ResumeCountdownLabelText) ResumeCountdownLabelText->sceneObject().SetActive(false);
}

void MenuPlay::SetCountdownDigit(const char* digit) {
  if (ResumeCountdownLabelText) ResumeCountdownLabelText->SetText(digit);
  // The old digit's fade must not go on dimming the new digit.
  routines().Stop(digitFade_);
  digitFade_ = routines().Start(FadeNumber());
}

engine::Routine MenuPlay::WaitForPauseResume() {
  if (pauseButton) pauseButton->sceneObject().SetActive(false);
  if (ResumeCountdownLabelText) ResumeCountdownLabelText->sceneObject().SetActive(true);
  // Three steps of 0.7 seconds hold the run for about 2.1 seconds.
  for (const char* digit : {"3", "2", "1"}) {
    SetCountdownDigit(digit);
    co_await engine::WaitForSeconds{kCountdownStep};
  }
  if (ResumeCountdownLabelText) ResumeCountdownLabelText->sceneObject().SetActive(false);
  if (TempData::DistanceThisRun >= kPauseShowDistance) ShowPause();
  // Cleared before the animation call, the same order the menu manager uses, since the player's
  // animation is to follow the new value.
  TempData::IsPaused = false;
  GamePlayer* player = m_PlayerObject ? m_PlayerObject : GamePlayer::Instance();
  if (player) player->PauseOrResumeAnimation();
  TempData::GameState = GameState::Playing;
  NMenuManager* manager = NMenuManager::Instance();
  // With the obstacle call below, this undoes the silence that the pause menu's Show began.
  if (manager && manager->audio) manager->audio->ResumeAll();
  if (GameManager* game = GameManager::Instance()) game->PauseObstacleAudio(false);
}

engine::Routine MenuPlay::FadeNumber() {
  engine::Text* label = ResumeCountdownLabelText;
  if (!label) co_return;
  label->SetAlpha(1.0f);
  // Held for 0.5 seconds and faded over 0.18, a digit is gone at about 0.68, just before the next
  // one at 0.7.
  co_await engine::WaitForSeconds{kDigitHold};
  float alpha = 1.0f;
  while (alpha > 0.0f) {
    const float fade =
        TempData::OptionReducedMotion ? kDigitFade * GameConstants::ReducedMotionFadeShare : kDigitFade;
    // A frame of 0.045 seconds takes a quarter off at the full fade time of 0.18.
    alpha -= engine::Time::deltaTime / fade;
    label->SetAlpha(std::max(alpha, 0.0f));
    // Leaves at once when the digit is gone, without waiting another frame.
    if (alpha <= 0.0f) break;
    co_await engine::NextFrame{};
  }
}
