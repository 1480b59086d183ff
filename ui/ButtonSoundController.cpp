/*
 * Plays the standard interface click when the button on the same object is pressed, unless its
 * configured type says otherwise. Configure picks the type, Start attaches to the button, and
 * OnClick reads the type at each press, so a later change takes effect.
 */
#include "ui/ButtonSoundController.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "services/GameAudioController.hpp"

#include <string>

void ButtonSoundController::Configure(const engine::JsonValue& json) {
  const engine::JsonValue type = json["ButtonType"];
  // A missing field, or one of another kind, keeps the current type without a warning.
  if (!type.IsNumber() && !type.IsString()) return;
  // Numbers become text so that 1, "1" and "BACK_BUTTON" all match the same row.
  const std::string given = type.IsString() ? type.AsString() : std::to_string(type.AsInt());
  struct Name {
    const char* name;
    const char* number;
    BUTTON_TYPE type;
  };
  for (const Name& n :
       {Name{"STANDARD_BUTTON", "0", BUTTON_TYPE::STANDARD_BUTTON},
        Name{"BACK_BUTTON", "1", BUTTON_TYPE::BACK_BUTTON}, Name{"NONE", "2", BUTTON_TYPE::NONE}}) {
    if (given == n.name || given == n.number) {
      ButtonType = n.type;
      return;
    }
  }
  engine::Log::Warning("ButtonSoundController: unknown button type \"{}\"", given);
}

void ButtonSoundController::Start() {
  if (engine::Button* button = GetComponent<engine::Button>())
    button->onClick.AddListener([this] { OnClick(); });
}

void ButtonSoundController::OnClick() const {
  if (ButtonType == BUTTON_TYPE::STANDARD_BUTTON) GameAudioController::PlayStandardUIClick();
}
