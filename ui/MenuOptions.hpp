#pragma once
#include "ui/IMenu.hpp"

#include "core/KeyBindings.hpp"

#include <array>
#include <optional>
#include <string>

namespace engine {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace engine

// The player's options, over the main menu or the pause menu: the music and
// sound volumes, the swipe sensitivity, haptics, reduced motion, relaxed
// speed, larger text, and the keys. Every change is in force and saved at
// once. A key row, tapped, waits for the next key and binds it; tapped again
// it stops waiting. While it waits every key is the binding, the back key too.
class MenuOptions final : public engine::ComponentOf<MenuOptions, IMenu> {
 public:
  static constexpr const char* kWaitingText = "Press a key";

  engine::Slider* musicSlider = nullptr;
  engine::Slider* soundSlider = nullptr;
  engine::Slider* sensitivitySlider = nullptr;
  engine::Toggle* hapticsToggle = nullptr;
  engine::Toggle* reducedMotionToggle = nullptr;
  engine::Toggle* relaxedSpeedToggle = nullptr;
  engine::Toggle* largerTextToggle = nullptr;
  // In the order of KeyBindings::kAll.
  std::array<engine::Button*, KeyBindings::kActions> keyButtons{};
  engine::Button* resetKeysButton = nullptr;
  engine::Button* backButton = nullptr;

  void Show() override;
  void Hide() override;
  void OnBackButtonPressed() override;

  // The action whose key row waits for a key, if any.
  std::optional<KeyAction> waitingFor() const { return waiting_; }
  bool CapturesKeys() const override { return waiting_.has_value(); }
  void KeyButtonOnClick(KeyAction action);
  void ResetKeysOnClick();
  void BackButtonOnClick();
  // What the key row of the action says.
  std::string KeyRowText(KeyAction action) const;

  // Fields naming the widgets' objects below the screen: "musicSlider",
  // "soundSlider", "sensitivitySlider", "hapticsToggle", "reducedMotionToggle",
  // "relaxedSpeedToggle", "largerTextToggle", "resetKeysButton", "backButton";
  // the key rows are "Key" + the action's name ("KeyLeft", ...).
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowValues();
  void ShowKeys();
  void Changed();

  std::optional<KeyAction> waiting_;

  struct Names {
    std::string music = "MusicSlider", sound = "SoundSlider", sensitivity = "SensitivitySlider",
                haptics = "HapticsToggle", reducedMotion = "ReducedMotionToggle",
                relaxedSpeed = "RelaxedSpeedToggle", largerText = "LargerTextToggle",
                resetKeys = "ResetKeysButton", back = "BackButton";
  } names_;
};
