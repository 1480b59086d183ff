#pragma once
#include "ui/IMenu.hpp"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

// Tells the player how many coins a revive is short of. Shown over the
// screen on top without entering the menu stack; the menu manager hides it.
class MenuNotEnoughCoins final : public engine::ComponentOf<MenuNotEnoughCoins, IMenu> {
 public:
  // A close press this soon after the show is taken for a stray tap.
  static constexpr float kOpeningSeconds = 0.3f;

  bool m_Animating = false;
  engine::Text* needsCoinsTxt = nullptr;
  engine::Button* closeButton = nullptr;
  // Optional: a video button, answered by the video reward helper.
  engine::Button* videoButton = nullptr;

  void Show() override { Show(0); }
  void Show(int cost);
  // The close action.
  void OnBackButtonPressed() override;

  // "you need 70 more coins"; nothing for 0.
  static std::string NeedsCoinsMessage(int cost);

  // Fields naming the widgets' objects below the popup: "needsCoinsTxt",
  // "closeButton", "videoButton".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine ShowRoutine();

  struct Names {
    std::string message = "NeedsCoinsText", close = "CloseButton", video = "WatchVideoButton";
  } names_;
};
