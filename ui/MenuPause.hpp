#pragma once
#include "ui/IMenu.hpp"

#include <string>

namespace engine {
class Button;
}
class GamePlayer;

// Pushed over the HUD when a run is paused: freezes the run and its sounds,
// resumes through the HUD's countdown, or leaves the run after a question.
class MenuPause final : public engine::ComponentOf<MenuPause, IMenu> {
 public:
  bool m_Animating = false;
  GamePlayer* m_PlayerObject = nullptr;
  // A panel inside the pause menu that the resume action closes first.
  engine::SceneObject* notEnoughCoinsMenu = nullptr;
  engine::Button* resumeButton = nullptr;
  engine::Button* mainMenuButton = nullptr;
  engine::Button* optionsButton = nullptr;

  void Show() override;
  void OnBackButtonPressed() override { BackButtonOnClick(); }

  void BackButtonOnClick();
  void MainMenuButtonOnClick();
  void OptionsButtonOnClick();
  // A resume waiting out its hide is called off: the menu stays up.
  void CancelResume();

  // Fields naming the widgets' objects below the screen: "resumeButton",
  // "mainMenuButton", "optionsButton", "notEnoughCoinsMenu".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine HideThenResume();
  engine::Routine HideThenLeave();

  engine::RoutineId resume_;

  struct Names {
    std::string resume = "ResumeButton", mainMenu = "MainMenuButton", options = "OptionsButton",
                coins = "NotEnoughCoins";
  } names_;
};
