/*
 * Overwrites a scene's light and fog values from JSON, either passed in directly or loaded as a
 * resource by path.
 */
#include "engine/scene/RenderSettings.hpp"

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/Resources.hpp"

#include <string>

namespace engine {

void RenderSettings::Configure(const JsonValue& material) {
  // Each current value is its own fallback, so materials stack: applying {"fogStart": 40} to the
  // defaults changes fogStart and leaves fogEnd at 230.
  skyTop = ReadVector3(material["skyTop"], skyTop);
  skyHorizon = ReadVector3(material["skyHorizon"], skyHorizon);
  sunDirection = ReadVector3(material["sunDirection"], sunDirection);
  sunColor = ReadVector3(material["sunColor"], sunColor);
  ambientSky = ReadVector3(material["ambientSky"], ambientSky);
  ambientGround = ReadVector3(material["ambientGround"], ambientGround);
  bands = ReadVector3(material["bands"], bands);
  fogStart = material["fogStart"].AsFloat(fogStart);
  fogEnd = material["fogEnd"].AsFloat(fogEnd);
}

bool RenderSettings::ApplyMaterial(std::string_view path) {
  const std::optional<std::string> text = Resources::LoadText(path);
  // LoadText has already logged the reason, so only parse errors are logged here.
  if (!text) return false;
  std::string error;
  const std::optional<JsonValue> material = JsonValue::Parse(*text, &error);
  if (!material) {
    Log::Error("Sky material {}: {}", path, error);
    return false;
  }
  // Reached only after the whole text has parsed, so a syntax error cannot leave the settings half
  // changed.
  Configure(*material);
  return true;
}

}  // namespace engine
