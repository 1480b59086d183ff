/*
 * Runs the screen where the player browses eight dinosaurs, buys or selects one, and goes on to
 * play or back to the main menu. Show reads the unlock flags and the current character from the
 * save and hands over to MakeCharacter, which also serves the character buttons and the buy button
 * and brings model, texts, ticks and price into line. Leaving goes through HideThen, which waits,
 * removes the model and then calls the menu manager. A character's id is its index in every table
 * here.
 */
#include "ui/MenuDinosaursSelect.hpp"

#include "core/CutsceneCameraTransform.hpp"
#include "core/TempData.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "player/BMXCharacterAssetData.hpp"
#include "track/GameManager.hpp"
#include "ui/IMenuAudio.hpp"
#include "ui/IdleDinosaursManager.hpp"
#include "ui/NMenuManager.hpp"

#include <algorithm>
#include <string>

namespace {

bool InRange(int id) { return id >= 0 && id < MenuDinosaursSelect::kDinosaurCount; }

// A negative id would wrap to a huge index in this cast, so ids from outside pass InRange first.
std::size_t At(int id) { return static_cast<std::size_t>(id); }

}  // namespace

const std::array<std::string, MenuDinosaursSelect::kDinosaurCount>& MenuDinosaursSelect::Names() {
  static const std::array<std::string, kDinosaurCount> names{
      "Velociraptor",    "Triceratops",        "Dilophosaurus", "Spinosaurus",
      "Parasaurolophus", "Pachycephalosaurus", "Ankylosaurus",  "T Rex"};
  return names;
}

const std::array<std::string, MenuDinosaursSelect::kDinosaurCount>& MenuDinosaursSelect::Descriptions() {
  // A height line and a weight line. The ranges use en dashes where the
  // sources wrote them, plain hyphens elsewhere; keep them as they are.
  static const std::array<std::string, kDinosaurCount> descriptions = [] {
    // Rows follow the order of Names(), since both are indexed by character id.
    const char* const lines[kDinosaurCount][2] = {
        {"Height - 1.5–2.07 m(4.9–6.8 ft)", "Weight - 15–18.3 kg(33–40 lb)"},
        {"Height - 12.3–12.4 m(40.4–40.7 ft)", "Weight - 5.0 - 7.9 tons"},
        {"Height - 8–9 metres(26–30 ft)", "Weight - 5.5–9.9 tons"},
        {"Height - 15 metres(49 ft)", "Weight - 4 - 12 tons"},
        {"Height - 6 - 8 meters(20 - 26 ft)", "Weight - 5.3 - 8.8 tons"},
        {"Height - 7 meters(23 ft)", "Weight - 283 kg(624 lb)"},
        {"Height - 4.5 metres(14.8 ft)", "Weight - 370–450 kg(820–990 lb)"},
        {"Height - 10 – 11 metres(32 - 36 ft)", "Weight - 2.9 –3.9 tons"},
    };
    std::array<std::string, kDinosaurCount> joined;
    for (std::size_t i = 0; i < joined.size(); ++i) {
      joined[i] = std::string(lines[i][0]) + " \n " + lines[i][1];
    }
    return joined;
  }();
  return descriptions;
}

// The widget pointers, the model on display and the unlock flags are left out: Awake finds the
// widgets and Show reads the flags.
MenuDinosaursSelect::MenuDinosaursSelect(const MenuDinosaursSelect& other)
    : engine::ComponentOf<MenuDinosaursSelect, IMenu>(other),
      dinosaurNames(other.dinosaurNames),
      descriptionArray(other.descriptionArray),
      dinosaurCoinsValues(other.dinosaurCoinsValues),
      names_(other.names_) {}

void MenuDinosaursSelect::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  names_.back = json["backButton"].AsString(names_.back);
  names_.equip = json["equipButton"].AsString(names_.equip);
  names_.buy = json["buyButton"].AsString(names_.buy);
  names_.name = json["nameText"].AsString(names_.name);
  names_.description = json["descriptionText"].AsString(names_.description);
  names_.selected = json["selected"].AsString(names_.selected);
  names_.scroll = json["characterScroll"].AsString(names_.scroll);
  names_.mainPanel = json["mainPanel"].AsString(names_.mainPanel);
  names_.holder = json["dinosaurHolder"].AsString(names_.holder);
  names_.particles = json["selectParticles"].AsString(names_.particles);
  const engine::JsonValue buttons = json["characterButtons"];
  if (buttons.IsArray()) {
    // Bounded by both lengths: a list of three names replaces the first three and leaves the other
    // five, and extra entries are ignored.
    for (std::size_t i = 0; i < names_.characters.size() && i < buttons.size(); ++i) {
      names_.characters[i] = buttons[i].AsString(names_.characters[i]);
    }
  }
}

void MenuDinosaursSelect::Awake() {
  IMenu::Awake();
  const engine::SceneObject& root = sceneObject();
  _BackButton = engine::Widgets::Find<engine::Button>(root, names_.back);
  _EquipButton = engine::Widgets::Find<engine::Button>(root, names_.equip);
  _buyBtn = engine::Widgets::Find<engine::Button>(root, names_.buy);
  // The price, symbol and select image are looked up below the buy button itself, so their short
  // names need not be unique on the screen.
  if (_buyBtn) {
    const engine::SceneObject& buy = _buyBtn->sceneObject();
    buyPrice_ = engine::Widgets::Find(buy, "Text");
    buySymbol_ = engine::Widgets::Find(buy, "symbol");
    buySelectImage_ = engine::Widgets::Find(buy, "SelectImage");
    if (buyPrice_) _costTxt = buyPrice_->GetComponent<engine::Text>();
  }
  _nameTxt = engine::Widgets::Find<engine::Text>(root, names_.name);
  _dinosaurDescription = engine::Widgets::Find<engine::Text>(root, names_.description);
  selected = engine::Widgets::Find(root, names_.selected);
  CharacterScroll = engine::Widgets::Find(root, names_.scroll);
  mainPanel = engine::Widgets::Find(root, names_.mainPanel);
  dinosaurHolder = engine::Widgets::Find(root, names_.holder);
  selectParticleSystem = engine::Widgets::Find(root, names_.particles);
  for (std::size_t i = 0; i < names_.characters.size(); ++i) {
    characterButtons[i] = engine::Widgets::Find<engine::Button>(root, names_.characters[i]);
    if (!characterButtons[i]) continue;
    // Searched from its own button, because every character's tick has the same name.
    tickImages[i] = engine::Widgets::Find<engine::Image>(characterButtons[i]->sceneObject(), "Tick");
  }
  DinosaursManager = scene().FindObjectOfType<IdleDinosaursManager>(/*includeInactive=*/true);
}

void MenuDinosaursSelect::Start() {
  if (_BackButton) _BackButton->onClick.AddListener([this] { BackButtonOnClick(); });
  if (_EquipButton) _EquipButton->onClick.AddListener([this] { EquipOnPress(); });
  if (_buyBtn) _buyBtn->onClick.AddListener([this] { BuyClick(); });
  for (std::size_t i = 0; i < characterButtons.size(); ++i) {
    // A copy per pass, captured by value, so each listener keeps its own character id.
    const int n = static_cast<int>(i);
    if (characterButtons[i]) characterButtons[i]->onClick.AddListener([this, n] { CharacterOnPress(n); });
  }
  // The resting place is kept so that Show can offset from it; adding to the panel's current
  // position would push it further on each showing.
  if (mainPanel) origMainPanelPos = mainPanel->transform().localPosition();
}

void MenuDinosaursSelect::Show() {
  IMenu::Show();
  NMenuManager* manager = NMenuManager::Instance();
  if (manager && manager->audio) manager->audio->PlayMainMusic();
  // Must come before MakeCharacter, which picks the buy button's look from these flags.
  for (int i = 0; i < kDinosaurCount; ++i) unlockedStatusArray[At(i)] = SaveData::IsCharacterUnlocked(i);
  if (CharacterScroll) CharacterScroll->SetActive(true);
  const int current = SaveData::CurrentCharacter();
  // Set before MakeCharacter so that the id counts as unchanged: a model is built if none stands,
  // but the roster is not cleared.
  prevCharSelected = current;
  MakeCharacter(current, TempData::CurrentCharacterCostume);
  if (mainPanel) mainPanel->transform().SetLocalPosition(origMainPanelPos + RightOffset);
  StartCameraTransition();
}

void MenuDinosaursSelect::StartCameraTransition() {
  if (GameManager* game = GameManager::Instance()) {
    game->ApplyInstantCameraTransform(CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY(), /*deferred=*/true);
  }
}

// Only a preview: the saved character does not change until BuyClick.
void MenuDinosaursSelect::CharacterOnPress(int n) {
  MakeCharacter(n, 0);
  if (selectParticleSystem) {
    // Off and on again, so that the object is activated afresh even when an earlier press left it
    // active.
    selectParticleSystem->SetActive(false);
    selectParticleSystem->SetActive(true);
  }
}

// Brings the whole screen into line with one character. An id out of range changes nothing. The
// model is rebuilt only when the id changes or none stands, so the costume matters only then; the
// labels, ticks and buy button are refreshed on every call.
void MenuDinosaursSelect::MakeCharacter(int id, int costume) {
  if (!InRange(id)) return;
  // Marks the character stored in the save, while the ticks further down mark the one on display.
  if (selected) selected->SetActive(id == SaveData::CurrentCharacter());

  if (id != prevCharSelected || !Dinosaur) {
    DestroyModel();
    if (id != prevCharSelected) {
      // Only the dinosaur on display keeps its model in memory.
      if (DinosaursManager) DinosaursManager->ClearCharacters();
      prevCharSelected = id;
    }
    BMXCharacterAssetData* record = DinosaursManager ? DinosaursManager->GetCharacter(id, costume) : nullptr;
    // Loaded on demand and checked again afterwards: if loading fails, Dinosaur stays null, the
    // texts still update, and the next call for this character tries again.
    if (record && !record->IsLoaded()) record->Load();
    if (record && record->IsLoaded()) {
      engine::Transform* holder = dinosaurHolder ? &dinosaurHolder->transform() : nullptr;
      Dinosaur = &scene().Instantiate(*record->ObjectData(), holder);
      Dinosaur->transform().SetLocalEulerAngles(kModelRotation);
      PlaceModel();
    }
  }

  SetBuyButton(unlockedStatusArray[At(id)], dinosaurCoinsValues[At(id)]);
  if (_nameTxt) _nameTxt->SetText(dinosaurNames[At(id)]);
  if (_dinosaurDescription) _dinosaurDescription->SetText(descriptionArray[At(id)]);
  for (engine::Image* tick : tickImages) {
    if (tick) tick->sceneObject().SetActive(false);
  }
  if (engine::Image* tick = tickImages[At(id)]) tick->sceneObject().SetActive(true);
}

// One button has two faces: price and symbol while locked, the select image once owned. The price
// text is left alone when unlocked, as it is hidden then.
void MenuDinosaursSelect::SetBuyButton(bool unlocked, int price) {
  if (buyPrice_) buyPrice_->SetActive(!unlocked);
  if (buySymbol_) buySymbol_->SetActive(!unlocked);
  if (buySelectImage_) buySelectImage_->SetActive(unlocked);
  if (!unlocked && _costTxt) _costTxt->SetText(std::to_string(price));
}

// Buys the displayed character if it is locked, then makes it the current one; an owned character
// skips straight to the selection. With a balance of 500 and a price of 300, 200 remain; a balance
// equal to the price is enough and leaves 0. Too few coins returns before anything is saved or
// selected.
void MenuDinosaursSelect::BuyClick() {
  const int i = prevCharSelected;
  if (!InRange(i)) return;
  if (!unlockedStatusArray[At(i)]) {
    const int price = dinosaurCoinsValues[At(i)];
    const int balance = SaveData::Coins();
    if (balance < price) return;
    // A lower balance reaches the store at once.
    SaveData::SetCoins(balance - price);
    // Show's cached flag is updated along with the save, or MakeCharacter below would still draw
    // the price.
    unlockedStatusArray[At(i)] = true;
    SaveData::SetCharacterUnlocked(i, true);
    // Paid for: the dinosaur is on disk before anything else can go wrong.
    SaveData::SaveAll();
  }
  SaveData::SetCurrentCharacter(i);
  // The id is unchanged, so a standing model stays; this call refreshes the selected mark and the
  // button.
  MakeCharacter(i, 0);
}

// Leaves to play without saving the displayed character, which is BuyClick's job.
void MenuDinosaursSelect::EquipOnPress() {
  if (m_Animating || AnyHideWaiting()) return;
  routines().Start(HideThen(&MenuDinosaursSelect::PlayAfterHide));
}

void MenuDinosaursSelect::BackButtonOnClick() {
  if (DinosaursManager) DinosaursManager->ClearCharacters();
  if (m_Animating || AnyHideWaiting()) return;
  routines().Start(HideThen(&MenuDinosaursSelect::MainMenuAfterHide));
}

// The shared way out for both buttons; the member function passed in decides where it leads.
// m_Animating stays set until that call returns, so a second press on this screen cannot start
// another exit.
engine::Routine MenuDinosaursSelect::HideThen(void (MenuDinosaursSelect::*follow)()) {
  m_Animating = true;
  {
    // The inner scope ends the hold before the follow-up runs, so AnyHideWaiting no longer counts
    // this routine when the next screen takes over.
    const HideWait wait;
    co_await engine::WaitForSeconds{TWEEN_POSITION_TIME};
  }
  DestroyModel();
  (this->*follow)();
  m_Animating = false;
}

void MenuDinosaursSelect::PlayAfterHide() {
  NMenuManager* manager = NMenuManager::Instance();
  if (!manager) return;
  // This screen comes off the stack before the game starts.
  manager->PopMenu();
  manager->PlayGame();
}

void MenuDinosaursSelect::MainMenuAfterHide() {
  if (NMenuManager* manager = NMenuManager::Instance()) manager->ClearToMainMenu();
}

engine::Vector3 MenuDinosaursSelect::ModelPositionFor(float aspect) {
  // In the camera's view: across by the share of the width the shape loses,
  // so the dinosaur keeps its place in the frame, and never up or down, so it
  // keeps its feet on the ground.
  const CutsceneCameraTransform pose = CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY();
  const engine::Quaternion turn = engine::math::Euler(pose.CamRotation);
  // The inverse turn takes the offset from the camera into the camera's own axes, where x runs
  // across the frame. Only x is changed, and the turn then brings the result back to world space.
  engine::Vector3 view = glm::inverse(turn) * (kModelPosition - pose.CamPosition);
  // At the framed aspect or wider the scale is 1 and only the shift applies; at half that aspect
  // the shifted x is halved too, matching the model's size.
  view.x = (view.x + kModelShift) * ModelScaleFor(aspect);
  return pose.CamPosition + turn * view;
}

// The share of the framed width that is available, capped at 1. An aspect of half kFramedAspect
// gives 0.5, one twice as wide still gives 1, and zero or less falls back to 1 rather than
// collapsing the model.
float MenuDinosaursSelect::ModelScaleFor(float aspect) {
  return aspect > 0.0f ? std::min(aspect, kFramedAspect) / kFramedAspect : 1.0f;
}

void MenuDinosaursSelect::PlaceModel() {
  if (!Dinosaur) return;
  // Remembered so that Update can tell when the window's shape has changed.
  placedAspect_ = engine::Camera::aspect();
  Dinosaur->transform().SetPosition(ModelPositionFor(placedAspect_));
  Dinosaur->transform().SetLocalScale(engine::Vector3(ModelScaleFor(placedAspect_)));
}

void MenuDinosaursSelect::Update() {
  // An exact float comparison is enough, because the stored value is a plain copy of the same
  // reading.
  if (Dinosaur && engine::Camera::aspect() != placedAspect_) PlaceModel();
}

void MenuDinosaursSelect::DestroyModel() {
  if (Dinosaur) scene().Destroy(*Dinosaur);
  // MakeCharacter takes null to mean that a model is needed, and Update and PlaceModel skip their
  // work on it. It also lets this be called again with nothing standing.
  Dinosaur = nullptr;
}
