/*
 * Moves the options between saved data and the places the game reads them while running: TempData
 * for volumes, sensitivity and play flags, KeyBindings for keys. Load fills those, Save writes
 * them back, and Snapshot lists them as JSON.
 */
#include "core/GameOptions.hpp"

#include "core/KeyBindings.hpp"
#include "core/TempData.hpp"
#include "persistence/SaveData.hpp"

#include "engine/base/Format.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {
// As the saved data's summary does: the shortest text that reads back.
nlohmann::json Number(float value) {
  // JSON has no notation for NaN or infinity, so these become null.
  if (!std::isfinite(value)) return nullptr;
  // Going through text avoids the digits that widening a float to double brings out: 0.1f is
  // listed as 0.1, not 0.10000000149.
  return nlohmann::json::parse(fmt::format("{}", value));
}
}  // namespace

void GameOptions::Load() {
  TempData::OptionSensitivity = SaveData::Sensitivity();
  TempData::OptionSoundVolume = SaveData::Sound();
  TempData::OptionMusicVolume = SaveData::Music();
  TempData::OptionReducedMotion = SaveData::ReducedMotion();
  TempData::OptionRelaxedSpeed = SaveData::RelaxedSpeed();
  TempData::OptionLargerText = SaveData::LargerText();
  // Read for its warning: a bad value is set right at start-up, not at the first crash.
  SaveData::Haptics();
  KeyBindings::Load();
}

// Haptics is absent because TempData holds no copy of it to write back.
void GameOptions::Save() {
  SaveData::SetSensitivity(TempData::OptionSensitivity);
  SaveData::SetSound(TempData::OptionSoundVolume);
  SaveData::SetMusic(TempData::OptionMusicVolume);
  SaveData::SetReducedMotion(TempData::OptionReducedMotion);
  SaveData::SetRelaxedSpeed(TempData::OptionRelaxedSpeed);
  SaveData::SetLargerText(TempData::OptionLargerText);
  KeyBindings::Save();
}

nlohmann::json GameOptions::Snapshot() {
  nlohmann::json keys = nlohmann::json::object();
  // Keyed by the action's display name, not by the key it is saved under.
  for (KeyAction action : KeyBindings::kAll)
    keys[std::string(KeyBindings::Name(action))] = KeyBindings::Text(action);
  return {
      {"music", Number(TempData::OptionMusicVolume)},       {"sound", Number(TempData::OptionSoundVolume)},
      {"sensitivity", Number(TempData::OptionSensitivity)}, {"haptics", SaveData::Haptics()},
      {"reduced_motion", TempData::OptionReducedMotion},    {"relaxed_speed", TempData::OptionRelaxedSpeed},
      {"larger_text", TempData::OptionLargerText},          {"keys", keys},
  };
}
