/*
 * Reads an obstacle model's default reactions by name, one ReadName call per field; the current
 * values change only through the Reset methods or direct assignment.
 */
#include "world/ObstacleOverride.hpp"

#include "engine/base/Log.hpp"

#include <optional>
#include <string>

namespace {
// Empty text leaves out untouched silently, an unknown name does so with a warning.
template <typename E, typename Parser>
void ReadName(const engine::JsonValue& value, Parser parse, E& out) {
  const std::string text = value.AsString();
  if (text.empty()) return;
  if (const std::optional<E> parsed = parse(text)) {
    out = *parsed;
  } else {
    engine::Log::Warning("ObstacleOverride at {}: unknown name \"{}\"", value.Path(), text);
  }
}
}  // namespace

void ObstacleOverride::Configure(const engine::JsonValue& json) {
  ReadName(json["animation"], ParseAnimationType, DefaultAnimationToPlay);
  ReadName(json["hitSound"], ParseHitSound, DefaultHitSoundToPlay);
  ReadName(json["idleSound"], ParseIdleSound, DefaultIdleSoundToPlay);
}
