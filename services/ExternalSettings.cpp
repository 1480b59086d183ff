/*
 * Reads the advert unit identifiers from a JSON text resource into process-wide strings, clearing
 * the old values first so that a failed load leaves none of them behind.
 */
#include "services/ExternalSettings.hpp"

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Resources.hpp"

#include <optional>

bool ExternalSettings::Load(std::string_view path) {
  Reset();
  // Set before anything is read, so loaded() tells that a load was tried; only the return value
  // tells whether all four identifiers were found.
  s_loaded = true;
  const std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) return false;
  std::string error;
  const std::optional<engine::JsonValue> json = engine::JsonValue::Parse(*text, &error);
  if (!json || !json->IsObject()) {
    engine::Log::Error("Advert settings {}: {}", path, json ? "not a JSON object" : error);
    return false;
  }
  bool complete = true;
  // A key that is absent or not a string clears the result but does not stop the remaining reads.
  const auto read = [&](const char* key, std::string& out) {
    const engine::JsonValue value = (*json)[key];
    if (!value.IsString()) {
      engine::Log::Warning("Advert settings {}: no text for {}", path, key);
      complete = false;
      return;
    }
    out = value.AsString();
  };
  read("android_interstitial_id", android_interstitial_id);
  read("android_rewarded_id", android_rewarded_id);
  read("ios_interstitial_id", ios_interstitial_id);
  read("ios_rewarded_id", ios_rewarded_id);
  return complete;
}

void ExternalSettings::Reset() {
  android_interstitial_id.clear();
  android_rewarded_id.clear();
  ios_interstitial_id.clear();
  ios_rewarded_id.clear();
  s_loaded = false;
}
