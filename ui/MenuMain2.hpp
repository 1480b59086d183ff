#pragma once
#include "ui/IMenu.hpp"

#include <string>

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine
class IdleDinosaursManager;

// The screen at the bottom of the stack: the chosen dinosaur in front of the
// camera, tap to play, the day's ride, the characters button and the sound
// toggle. Its back key asks whether to quit.
class MenuMain2 final : public engine::ComponentOf<MenuMain2, IMenu> {
 public:
  static constexpr engine::Vector3 kModelPosition{-0.177f, 0.018f, -5.89f};
  static constexpr engine::Vector3 kModelRotation{0.0f, 260.0f, 0.0f};
  static constexpr const char* kQuitTitle = "Are You Sure?";
  static constexpr const char* kQuitMessage = "Are you sure you want to quit?";

  bool m_Animating = false;
  bool createdCharacter = false;
  engine::SceneObject* m_PetObject = nullptr;
  engine::Toggle* SoundToggle = nullptr;
  engine::SceneObject* bottomPanel = nullptr;
  engine::Button* playButton = nullptr;
  engine::Button* charactersButton = nullptr;
  engine::Button* optionsButton = nullptr;
  // The day's ride, with the date and the day's best under its title.
  engine::Button* dailyButton = nullptr;
  engine::Text* dailyInfo = nullptr;
  // The idle roster, found in the scene.
  IdleDinosaursManager* DinosaursManager = nullptr;

  void Show() override;
  void Hide() override;
  void OnBackButtonPressed() override;
  void OnMainButtonPressed() override { PressButton(playButton); }
  void StartCameraTransition() override;

  void TapToPlayOnClick();
  // A tap on play would start a run now: the screen is up, its button shows
  // and nothing animates.
  bool TakesTap() const;
  void CharactersButtonOnClick();
  void OptionsButtonOnClick();
  // Today's ride once the tutorial is done; until then the tutorial, which
  // every first run is.
  void DailyRideOnClick();
  void Sound_OnToggle(bool isOn);

  // Fields naming the widgets' objects below the screen: "playButton",
  // "charactersButton", "optionsButton", "dailyButton", "dailyInfo",
  // "soundToggle", "bottomPanel".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void CreateCharacterModels();
  void DestroyModel();
  engine::Routine HideThen(void (MenuMain2::*follow)());
  void OpenDinosaurSelect();
  void OpenOptions();
  void ShowDailyInfo();
  void Play();

  struct Names {
    std::string play = "TapToPlay", characters = "CharactersButton", options = "OptionsButton",
                daily = "DailyRideButton", dailyInfo = "DailyRideInfo", sound = "SoundToggle",
                bottom = "BottomPanel";
  } names_;
};
