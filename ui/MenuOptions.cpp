/*
 * Shows the game options and puts each change into effect at once: most listeners set a TempData
 * value and call Changed, which saves and applies it. Key rows revolve around waiting_: a press on
 * a row sets it, and Update binds the next key that goes down to that action and clears it. Show,
 * Hide, the back button and the key reset end the wait as well. ShowValues fills the widgets
 * without notifying, so opening the screen does not save anything.
 */
#include "ui/MenuOptions.hpp"

#include "core/GameConstants.hpp"
#include "core/GameOptions.hpp"
#include "core/TempData.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "ui/LargerText.hpp"
#include "ui/NMenuManager.hpp"

#include <algorithm>

namespace {

// The object name of an action's row is "Key" followed by the action's name. Configure has no
// field for these, so a layout must follow the pattern.
std::string RowName(KeyAction action) { return "Key" + std::string(KeyBindings::Name(action)); }

// A null button gives a null label, so a row the layout lacks can be passed in.
engine::Text* LabelOf(engine::Button* button) {
  return button ? engine::Widgets::Find<engine::Text>(button->sceneObject(), "Label") : nullptr;
}

// The first key that went down this frame.
engine::KeyCode KeyDownNow() {
  // The scan runs in order of key code, so of two keys pressed in the same frame the one with the
  // lower code wins.
  for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k) {
    const auto key = static_cast<engine::KeyCode>(k);
    if (engine::Input::GetKeyDown(key)) return key;
  }
  return engine::KeyCode::None;
}

}  // namespace

void MenuOptions::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  names_.music = json["musicSlider"].AsString(names_.music);
  names_.sound = json["soundSlider"].AsString(names_.sound);
  names_.sensitivity = json["sensitivitySlider"].AsString(names_.sensitivity);
  names_.haptics = json["hapticsToggle"].AsString(names_.haptics);
  names_.reducedMotion = json["reducedMotionToggle"].AsString(names_.reducedMotion);
  names_.relaxedSpeed = json["relaxedSpeedToggle"].AsString(names_.relaxedSpeed);
  names_.largerText = json["largerTextToggle"].AsString(names_.largerText);
  names_.resetKeys = json["resetKeysButton"].AsString(names_.resetKeys);
  names_.back = json["backButton"].AsString(names_.back);
}

void MenuOptions::Awake() {
  IMenu::Awake();
  const engine::SceneObject& root = sceneObject();
  using engine::Widgets;
  if (!musicSlider) musicSlider = Widgets::Find<engine::Slider>(root, names_.music);
  if (!soundSlider) soundSlider = Widgets::Find<engine::Slider>(root, names_.sound);
  if (!sensitivitySlider) sensitivitySlider = Widgets::Find<engine::Slider>(root, names_.sensitivity);
  if (!hapticsToggle) hapticsToggle = Widgets::Find<engine::Toggle>(root, names_.haptics);
  if (!reducedMotionToggle) reducedMotionToggle = Widgets::Find<engine::Toggle>(root, names_.reducedMotion);
  if (!relaxedSpeedToggle) relaxedSpeedToggle = Widgets::Find<engine::Toggle>(root, names_.relaxedSpeed);
  if (!largerTextToggle) largerTextToggle = Widgets::Find<engine::Toggle>(root, names_.largerText);
  // The index ties a button to its action: keyButtons[i] belongs to kAll[i] here, in Start and in
  // ShowKeys.
  for (std::size_t i = 0; i < KeyBindings::kActions; ++i) {
    if (!keyButtons[i]) keyButtons[i] = Widgets::Find<engine::Button>(root, RowName(KeyBindings::kAll[i]));
  }
  if (!resetKeysButton) resetKeysButton = Widgets::Find<engine::Button>(root, names_.resetKeys);
  if (!backButton) backButton = Widgets::Find<engine::Button>(root, names_.back);
}

void MenuOptions::Start() {
  if (musicSlider)
    musicSlider->onValueChanged.AddListener([this](float v) {
      TempData::OptionMusicVolume = v;
      Changed();
    });
  if (soundSlider)
    soundSlider->onValueChanged.AddListener([this](float v) {
      TempData::OptionSoundVolume = v;
      Changed();
    });
  if (sensitivitySlider)
    sensitivitySlider->onValueChanged.AddListener([this](float v) {
      // The rider reads 0 as an option not loaded yet; the lowest it takes
      // is what the end of the bar means.
      TempData::OptionSensitivity = std::max(v, GameConstants::SensitivityLowest);
      Changed();
    });
  // Haptics live in the save data rather than in TempData, so this one does without Changed.
  if (hapticsToggle) hapticsToggle->onValueChanged.AddListener([](bool on) { SaveData::SetHaptics(on); });
  if (reducedMotionToggle)
    reducedMotionToggle->onValueChanged.AddListener([this](bool on) {
      TempData::OptionReducedMotion = on;
      Changed();
    });
  if (relaxedSpeedToggle)
    relaxedSpeedToggle->onValueChanged.AddListener([this](bool on) {
      TempData::OptionRelaxedSpeed = on;
      Changed();
    });
  if (largerTextToggle)
    largerTextToggle->onValueChanged.AddListener([this](bool on) {
      TempData::OptionLargerText = on;
      Changed();
    });
  for (std::size_t i = 0; i < KeyBindings::kActions; ++i) {
    // The action is copied into the listener, since the loop index is gone by the time of a click.
    const KeyAction action = KeyBindings::kAll[i];
    if (keyButtons[i]) keyButtons[i]->onClick.AddListener([this, action] { KeyButtonOnClick(action); });
  }
  if (resetKeysButton) resetKeysButton->onClick.AddListener([this] { ResetKeysOnClick(); });
  if (backButton) backButton->onClick.AddListener([this] { BackButtonOnClick(); });
}

void MenuOptions::Show() {
  // Cleared before ShowValues, which writes the key rows and would otherwise show one as still
  // waiting.
  waiting_.reset();
  ShowValues();
  IMenu::Show();
}

void MenuOptions::Hide() {
  waiting_.reset();
  // A kill of the app after the screen closes keeps what was chosen.
  SaveData::SaveAll();
  IMenu::Hide();
}

// While a row waits for a key, the back press does not close the screen, as that key may be the
// one to bind. The on-screen button clears the wait before it comes here.
void MenuOptions::OnBackButtonPressed() {
  if (waiting_ || AnyHideWaiting()) return;
  if (NMenuManager* manager = NMenuManager::Instance()) manager->PopMenu();
}

void MenuOptions::BackButtonOnClick() {
  // A finger on Back is no key to bind: the wait ends and the screen goes.
  waiting_.reset();
  OnBackButtonPressed();
}

// The options are read afresh at each show, so values changed elsewhere appear too.
void MenuOptions::ShowValues() {
  if (musicSlider) musicSlider->SetValueWithoutNotify(TempData::OptionMusicVolume);
  if (soundSlider) soundSlider->SetValueWithoutNotify(TempData::OptionSoundVolume);
  if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(TempData::OptionSensitivity);
  if (hapticsToggle) hapticsToggle->SetIsOnWithoutNotify(SaveData::Haptics());
  if (reducedMotionToggle) reducedMotionToggle->SetIsOnWithoutNotify(TempData::OptionReducedMotion);
  if (relaxedSpeedToggle) {
    relaxedSpeedToggle->SetIsOnWithoutNotify(TempData::OptionRelaxedSpeed);
    // A run keeps the speed it began with: switched mid-run it would go to
    // the other best score.
    relaxedSpeedToggle->interactable = TempData::GameState == GameState::MainMenu;
  }
  if (largerTextToggle) largerTextToggle->SetIsOnWithoutNotify(TempData::OptionLargerText);
  ShowKeys();
}

void MenuOptions::ShowKeys() {
  for (std::size_t i = 0; i < KeyBindings::kActions; ++i) {
    if (engine::Text* label = LabelOf(keyButtons[i])) label->SetText(KeyRowText(KeyBindings::kAll[i]));
  }
}

std::string MenuOptions::KeyRowText(KeyAction action) const {
  const std::string name(KeyBindings::Name(action));
  // An empty waiting_ equals no action, so without a wait each row shows its bound key.
  if (waiting_ == action) return name + ": " + kWaitingText;
  return name + ": " + KeyBindings::Text(action);
}

// Runs for each change a listener reports, so dragging a slider can save many times. The manager
// applies the options; without one, only the text size is applied here.
void MenuOptions::Changed() {
  GameOptions::Save();
  if (NMenuManager* manager = NMenuManager::Instance()) {
    manager->ApplyOptions();
  } else {
    LargerText::Apply(scene(), TempData::OptionLargerText);
  }
}

// Pressing the waiting row again cancels the wait, and pressing another moves it there, so at most
// one row waits. The rows are all rewritten because two of them may have changed.
void MenuOptions::KeyButtonOnClick(KeyAction action) {
  waiting_ = waiting_ == action ? std::nullopt : std::optional<KeyAction>(action);
  ShowKeys();
}

void MenuOptions::ResetKeysOnClick() {
  // A wait left open would bind the next key over the defaults just restored.
  waiting_.reset();
  KeyBindings::ResetDefaults();
  KeyBindings::Save();
  ShowKeys();
}

// Polls for a key only while a row waits and the panel shows. The action is read from waiting_
// before the reset, and the reset comes before ShowKeys, so the row shows its new key instead of
// the waiting text.
void MenuOptions::Update() {
  if (!waiting_ || !IsPanelShowing()) return;
  const engine::KeyCode key = KeyDownNow();
  if (key == engine::KeyCode::None) return;
  KeyBindings::Bind(*waiting_, key);
  KeyBindings::Save();
  waiting_.reset();
  ShowKeys();
}
