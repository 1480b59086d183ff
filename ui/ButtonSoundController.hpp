#pragma once
#include "engine/scene/Component.hpp"

// The click a button makes. It listens to the button on its own object.
class ButtonSoundController final : public engine::ComponentOf<ButtonSoundController> {
 public:
  enum class BUTTON_TYPE { STANDARD_BUTTON = 0, BACK_BUTTON = 1, NONE = 2 };

  BUTTON_TYPE ButtonType = BUTTON_TYPE::STANDARD_BUTTON;

  // The click action: only standard buttons make the standard click.
  void OnClick() const;

  // Field "ButtonType": "STANDARD_BUTTON", "BACK_BUTTON" or "NONE" (or 0, 1, 2).
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Start() override;
};
