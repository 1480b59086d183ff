#pragma once
#include "ui/IMenu.hpp"

#include <array>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class IdleDinosaursManager;

// The character select: one dinosaur on display with its name, description
// and price; locked ones are bought with coins, owned ones chosen to ride.
// The back key is ignored here; the back and play buttons leave.
class MenuDinosaursSelect final : public engine::ComponentOf<MenuDinosaursSelect, IMenu> {
 public:
  static constexpr int kDinosaurCount = 8;
  static constexpr engine::Vector3 kModelPosition{-1.8f, 0.018f, -6.1f};
  static constexpr engine::Vector3 kModelRotation{0.0f, 260.0f, 0.0f};
  // Screens narrower than this see less to the sides: there the dinosaur on
  // display is drawn smaller and nearer the middle, by the ratio of the
  // shapes, so that it fills the same part of the frame as on this one.
  static constexpr float kFramedAspect = 9.0f / 16.0f;
  // How far right of kModelPosition, across the camera's view, it stands on
  // that shape: the widest dinosaurs keep clear of the left edge.
  static constexpr float kModelShift = 0.08f;

  // Where the dinosaur on display stands, and its scale, on a screen of
  // width over height `aspect`, seen from the character-select camera pose.
  static engine::Vector3 ModelPositionFor(float aspect);
  static float ModelScaleFor(float aspect);

  // The roster, by dinosaur number.
  static const std::array<std::string, kDinosaurCount>& Names();
  static const std::array<std::string, kDinosaurCount>& Descriptions();
  static constexpr std::array<int, kDinosaurCount> kPrices{0,      10000,  25000,  75000,
                                                           150000, 300000, 500000, 750000};

  std::array<std::string, kDinosaurCount> dinosaurNames = Names();
  std::array<std::string, kDinosaurCount> descriptionArray = Descriptions();
  std::array<int, kDinosaurCount> dinosaurCoinsValues = kPrices;
  // Loaded from saved data at every show.
  std::array<bool, kDinosaurCount> unlockedStatusArray{};
  // The dinosaur on display.
  int prevCharSelected = -1;

  engine::SceneObject* Dinosaur = nullptr;
  IdleDinosaursManager* DinosaursManager = nullptr;
  engine::SceneObject* dinosaurHolder = nullptr;
  // Shown while the dinosaur on display is the one that rides.
  engine::SceneObject* selected = nullptr;
  std::array<engine::Image*, kDinosaurCount> tickImages{};
  std::array<engine::Button*, kDinosaurCount> characterButtons{};
  engine::SceneObject* CharacterScroll = nullptr;
  // Restarted (deactivated and activated) to replay its effect.
  engine::SceneObject* selectParticleSystem = nullptr;
  engine::SceneObject* mainPanel = nullptr;
  engine::Vector3 origMainPanelPos{0.0f};
  engine::Button* _BackButton = nullptr;
  engine::Button* _EquipButton = nullptr;
  engine::Button* _buyBtn = nullptr;
  engine::Text* _nameTxt = nullptr;
  engine::Text* _dinosaurDescription = nullptr;
  engine::Text* _costTxt = nullptr;
  bool m_Animating = false;

  MenuDinosaursSelect() = default;
  // Copies carry the roster and the names, and find their own objects.
  MenuDinosaursSelect(const MenuDinosaursSelect& other);

  void Show() override;
  void OnBackButtonPressed() override {}
  void StartCameraTransition() override;

  void Character1OnPress() { CharacterOnPress(0); }
  void Character2OnPress() { CharacterOnPress(1); }
  void Character3OnPress() { CharacterOnPress(2); }
  void Character4OnPress() { CharacterOnPress(3); }
  void Character5OnPress() { CharacterOnPress(4); }
  void Character6OnPress() { CharacterOnPress(5); }
  void Character7OnPress() { CharacterOnPress(6); }
  void Character8OnPress() { CharacterOnPress(7); }
  void BuyClick();
  void EquipOnPress();
  void BackButtonOnClick();

  // Shows dinosaur `id`: its model (rebuilt only when another one was on
  // display), the buy button, texts and tick.
  void MakeCharacter(int id, int costume);

  // Fields naming the objects below the screen: "backButton", "equipButton",
  // "buyButton", "nameText", "descriptionText", "selected",
  // "characterScroll", "characterButtons" (8 names; each button's "Tick"
  // child is its tick image), "mainPanel", "dinosaurHolder",
  // "selectParticles".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  // A window or phone turned to another shape re-frames the dinosaur.
  void Update() override;

 private:
  void PlaceModel();
  void CharacterOnPress(int n);
  void SetBuyButton(bool unlocked, int price);
  void DestroyModel();
  engine::Routine HideThen(void (MenuDinosaursSelect::*follow)());
  void PlayAfterHide();
  void MainMenuAfterHide();

  float placedAspect_ = 0.0f;
  engine::SceneObject* buyPrice_ = nullptr;
  engine::SceneObject* buySymbol_ = nullptr;
  engine::SceneObject* buySelectImage_ = nullptr;

  struct Names {
    std::string back = "BackButton", equip = "EquipButton", buy = "BuyButton", name = "NameText",
                description = "DescriptionText", selected = "Selected", scroll = "CharacterScroll",
                mainPanel = "MainPanel", holder = "DinosaurHolder", particles = "SelectParticles";
    std::array<std::string, kDinosaurCount> characters{"Character1", "Character2", "Character3",
                                                       "Character4", "Character5", "Character6",
                                                       "Character7", "Character8"};
  } names_;
};
