/*
 * Runs the main menu: it finds its widgets by name, wires their presses and stands the current
 * dinosaur's model in front of the camera. Awake fills the widget pointers and the roster that
 * Show relies on, while Start only adds the listeners. Show builds the model and Hide destroys it,
 * with createdCharacter telling whether Show has already done its part. The characters and options
 * buttons go through HideThen, which blocks further presses for the length of a tween before it
 * opens the next screen; the two play buttons skip that wait and end in Play.
 */
#include "ui/MenuMain2.hpp"

#include "core/CutsceneCameraTransform.hpp"
#include "core/DailyRide.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/UtcClock.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "track/GameManager.hpp"
#include "ui/AlertBox.hpp"
#include "ui/IMenuAudio.hpp"
#include "ui/IdleDinosaursManager.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/UiFormat.hpp"

// Each field falls back to the name already held, so a layout lists only the names that differ
// from the defaults. Awake reads these names, so they have to be set before it runs.
void MenuMain2::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  names_.play = json["playButton"].AsString(names_.play);
  names_.characters = json["charactersButton"].AsString(names_.characters);
  names_.options = json["optionsButton"].AsString(names_.options);
  names_.daily = json["dailyButton"].AsString(names_.daily);
  names_.dailyInfo = json["dailyInfo"].AsString(names_.dailyInfo);
  names_.sound = json["soundToggle"].AsString(names_.sound);
  names_.bottom = json["bottomPanel"].AsString(names_.bottom);
}

// Each lookup fills only an empty field, so a pointer set beforehand is kept. The rest of the
// class tests the pointers before use, which lets a layout leave a widget out.
void MenuMain2::Awake() {
  IMenu::Awake();
  const engine::SceneObject& root = sceneObject();
  if (!playButton) playButton = engine::Widgets::Find<engine::Button>(root, names_.play);
  if (!charactersButton) charactersButton = engine::Widgets::Find<engine::Button>(root, names_.characters);
  if (!optionsButton) optionsButton = engine::Widgets::Find<engine::Button>(root, names_.options);
  if (!dailyButton) dailyButton = engine::Widgets::Find<engine::Button>(root, names_.daily);
  if (!dailyInfo) dailyInfo = engine::Widgets::Find<engine::Text>(root, names_.dailyInfo);
  if (!SoundToggle) SoundToggle = engine::Widgets::Find<engine::Toggle>(root, names_.sound);
  if (!bottomPanel) bottomPanel = engine::Widgets::Find(root, names_.bottom);
  // Before any start: the menu manager shows this screen from its own.
  if (!DinosaursManager)
    DinosaursManager = scene().FindObjectOfType<IdleDinosaursManager>(/*includeInactive=*/true);
}

void MenuMain2::Start() {
  if (playButton) playButton->onClick.AddListener([this] { TapToPlayOnClick(); });
  if (charactersButton) charactersButton->onClick.AddListener([this] { CharactersButtonOnClick(); });
  if (optionsButton) optionsButton->onClick.AddListener([this] { OptionsButtonOnClick(); });
  if (dailyButton) dailyButton->onClick.AddListener([this] { DailyRideOnClick(); });
  if (SoundToggle) SoundToggle->onValueChanged.AddListener([this](bool on) { Sound_OnToggle(on); });
}

void MenuMain2::Show() {
  NMenuManager* manager = NMenuManager::Instance();
  // With no manager or no audio the expression below comes out as not muted, so the toggle shows
  // on.
  IMenuAudio* audio = manager ? manager->audio : nullptr;
  // Showing the saved setting must not act on it again.
  if (SoundToggle) SoundToggle->SetIsOnWithoutNotify(!(audio && audio->MusicMuted()));
  // A second Show without a Hide in between keeps the model that stands. The flag is set even if
  // no model could be made, so a failed load is tried again only after a Hide.
  if (!createdCharacter) CreateCharacterModels();
  createdCharacter = true;
  StartCameraTransition();
  IMenu::Show();
  if (bottomPanel) bottomPanel->SetActive(SaveData::CompletedTutorial());
  ShowDailyInfo();
}

// Joins today's UTC date, a middle dot and one of three states. The tutorial is tested first, so a
// best score is looked up only once it is done, and a best of 0 reads as not ridden.
void MenuMain2::ShowDailyInfo() {
  if (!dailyInfo) return;
  const engine::CivilDate today = engine::UtcClock::Today();
  std::string info = today.ToString() + " \u00b7 ";
  if (!SaveData::CompletedTutorial()) {
    info += "Tutorial first";
  } else if (const int best = DailyRide::BestOn(today); best > 0) {
    info += "Best " + UiFormat::N0(best);
  } else {
    info += "Not ridden yet";
  }
  dailyInfo->SetText(std::move(info));
}

// Clearing the flag makes the next Show read the current character again, so a dinosaur chosen in
// the meantime appears.
void MenuMain2::Hide() {
  createdCharacter = false;
  DestroyModel();
  IMenu::Hide();
}

// Nulling the pointer lets this run twice in a row, as when Play has removed the model before Hide
// is called.
void MenuMain2::DestroyModel() {
  if (m_PetObject) scene().Destroy(*m_PetObject);
  m_PetObject = nullptr;
}

// The old model goes first, so at most one stands. A missing roster, record or template just
// leaves the place empty.
void MenuMain2::CreateCharacterModels() {
  DestroyModel();
  if (!DinosaursManager) return;
  BMXCharacterAssetData* record = DinosaursManager->GetCharacter(SaveData::CurrentCharacter(), 0);
  if (!record) return;
  // The clearing has to come before the load, or it could drop the record just loaded. A record
  // that is already loaded skips both.
  if (!record->IsLoaded()) {
    // Only the model on display stays in memory.
    DinosaursManager->ClearCharacters();
    record->Load();
  }
  // Asked again because the load may have failed.
  const engine::Template* model = record->IsLoaded() ? record->ObjectData() : nullptr;
  if (!model) return;
  m_PetObject = &scene().Instantiate(*model);
  m_PetObject->transform().SetPosition(kModelPosition);
  m_PetObject->transform().SetLocalEulerAngles(kModelRotation);
}

void MenuMain2::StartCameraTransition() {
  if (GameManager* game = GameManager::Instance()) {
    game->ApplyInstantCameraTransform(CutsceneCameraTransform::KESTA_MAINMENU(), /*deferred=*/true);
  }
}

void MenuMain2::TapToPlayOnClick() {
  // Only from the menus: a run started around them (a test harness, a bot)
  // leaves this screen up, and a swipe across it is no tap to play.
  if (m_Animating || AnyHideWaiting() || TempData::GameState != GameState::MainMenu) return;
  Play();
}

// The ride is armed before Play, so it is set by the time the run starts. Until the tutorial is
// done this button does the same as tap to play.
void MenuMain2::DailyRideOnClick() {
  if (m_Animating || AnyHideWaiting() || TempData::GameState != GameState::MainMenu) return;
  // The tutorial's track is its own, whatever the seed: the day's ride waits
  // until it is done.
  if (SaveData::CompletedTutorial()) DailyRide::Arm(engine::UtcClock::Today());
  Play();
}

void MenuMain2::Play() {
  DestroyModel();
  if (NMenuManager* manager = NMenuManager::Instance()) manager->PlayGame();
}

// Holds the same three conditions as TapToPlayOnClick, plus what a press on the button itself
// needs. Change the two together, or this would promise a tap that the click then ignores.
bool MenuMain2::TakesTap() const {
  return playButton && playButton->interactable && playButton->sceneObject().activeInHierarchy() &&
         IsPanelShowing() && !m_Animating && !AnyHideWaiting() && TempData::GameState == GameState::MainMenu;
}

void MenuMain2::CharactersButtonOnClick() {
  if (m_Animating || AnyHideWaiting()) return;
  routines().Start(HideThen(&MenuMain2::OpenDinosaurSelect));
}

void MenuMain2::OptionsButtonOnClick() {
  if (m_Animating || AnyHideWaiting()) return;
  routines().Start(HideThen(&MenuMain2::OpenOptions));
}

void MenuMain2::OpenOptions() {
  if (NMenuManager* manager = NMenuManager::Instance()) manager->DisplayOptionsMenu();
}

void MenuMain2::OpenDinosaurSelect() {
  if (NMenuManager* manager = NMenuManager::Instance()) manager->DisplayDinosaurSelect();
}

// The inner braces end the life of the HideWait before the follow-up is called, and m_Animating is
// cleared by then too, so the next screen does not open under this one's block. Presses during the
// wait are dropped by the callers' checks, so a double tap opens one screen.
engine::Routine MenuMain2::HideThen(void (MenuMain2::*follow)()) {
  m_Animating = true;
  {
    const HideWait wait;
    co_await engine::WaitForSeconds{TWEEN_POSITION_TIME};
  }
  m_Animating = false;
  (this->*follow)();
}

// The toggle is on for sound while the calls take a muted flag, so on becomes false. Obstacles are
// muted through the game manager, and still follow the toggle when there is no menu audio.
void MenuMain2::Sound_OnToggle(bool isOn) {
  const bool muted = !isOn;
  NMenuManager* manager = NMenuManager::Instance();
  if (manager && manager->audio) {
    manager->audio->MuteSFX(muted, false);
    manager->audio->MuteMusic(muted, false);
  }
  if (GameManager* game = GameManager::Instance()) game->MuteObstacles(muted);
}

// The data is saved before the question, so it is written whatever the answer. The callback
// captures nothing and looks the manager up when answered, so it does not depend on this screen
// still being there.
void MenuMain2::OnBackButtonPressed() {
  // Where there is no quitting (a web page) there is nothing to ask.
  if (AlertBox::IsShowingDialog() || !engine::Application::canQuit()) return;
  SaveData::SaveAll();
  AlertBox::Show(kQuitTitle, kQuitMessage, MessageBoxType::YES_NO, [](MessageBoxResponse r) {
    if (r != MessageBoxResponse::YES) return;
    // Whatever lies on the main menu by now goes too: the answer was quit.
    if (NMenuManager* manager = NMenuManager::Instance()) manager->QuitGame();
  });
}
