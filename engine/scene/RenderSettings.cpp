/*
 * Turns sky materials in JSON into a scene's light and fog numbers, either straight into the
 * fields or as a list of optional numbers kept for later. Loading configures two scratch settings
 * and compares them to find what the material sets; applying writes just those numbers, with no
 * file or JSON work. Both halves rely on one shared order of the numbers.
 */
#include "engine/scene/RenderSettings.hpp"

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/Resources.hpp"

#include <string>

namespace engine {

void RenderSettings::Configure(const JsonValue& material) {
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

// An entry's position here is its index in Material::numbers, so LoadMaterial and Apply must use
// the same order. A new field needs an entry here, a line in Configure and room in kNumbers; a
// list shorter than kNumbers would end in null pointers, which the loops dereference.
std::array<float*, RenderSettings::kNumbers> RenderSettings::Numbers() {
  return {&skyTop.x,        &skyTop.y,        &skyTop.z,        &skyHorizon.x,   &skyHorizon.y,
          &skyHorizon.z,    &sunDirection.x,  &sunDirection.y,  &sunDirection.z, &sunColor.x,
          &sunColor.y,      &sunColor.z,      &ambientSky.x,    &ambientSky.y,   &ambientSky.z,
          &ambientGround.x, &ambientGround.y, &ambientGround.z, &bands.x,        &bands.y,
          &bands.z,         &fogStart,        &fogEnd};
}

std::optional<RenderSettings::Material> RenderSettings::LoadMaterial(std::string_view path) {
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return std::nullopt;
  std::string error;
  const std::optional<JsonValue> json = JsonValue::Parse(*text, &error);
  if (!json) {
    Log::Error("Sky material {}: {}", path, error);
    return std::nullopt;
  }
  // Each number is read on its own with the old value as its fallback, so
  // configuring two settings that differ in every number tells the numbers
  // the material sets (the same in both) from those it keeps.
  RenderSettings zeros, ones;
  for (float* n : zeros.Numbers()) *n = 0.0f;
  for (float* n : ones.Numbers()) *n = 1.0f;
  zeros.Configure(*json);
  ones.Configure(*json);
  Material material;
  const auto a = zeros.Numbers(), b = ones.Numbers();
  for (std::size_t i = 0; i < kNumbers; ++i) {
    // With "fogStart": 60 both sides read 60, which is stored; without it they stay 0 and 1,
    // differ, and the entry stays empty.
    if (*a[i] == *b[i]) material.numbers[i] = *a[i];
  }
  return material;
}

void RenderSettings::Apply(const Material& material) {
  const auto numbers = Numbers();
  for (std::size_t i = 0; i < kNumbers; ++i) {
    if (material.numbers[i]) *numbers[i] = *material.numbers[i];
  }
}

bool RenderSettings::ApplyMaterial(std::string_view path) {
  const std::optional<Material> material = LoadMaterial(path);
  if (!material) return false;
  Apply(*material);
  return true;
}

}  // namespace engine
