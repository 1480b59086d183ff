/*
 * Reads a text's settings from JSON and applies a size scale that all texts share. The size from
 * the layout is kept apart in `layoutFontSize` and `fontSize` is derived from it, so repeated
 * scale changes do not compound. SetSizeScale changes the shared factor alone; a live text keeps
 * its size until ApplySizeScale or Configure runs on it.
 */
#include "engine/widgets/Text.hpp"

#include "engine/base/Log.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {
using H = HorizontalAlign;
using V = VerticalAlign;
constexpr std::array<std::pair<const char*, TextAlignment>, 9> kAlignments{{
    {"top_left", {H::Left, V::Top}},
    {"top", {H::Center, V::Top}},
    {"top_right", {H::Right, V::Top}},
    {"left", {H::Left, V::Middle}},
    {"center", {H::Center, V::Middle}},
    {"right", {H::Right, V::Middle}},
    {"bottom_left", {H::Left, V::Bottom}},
    {"bottom", {H::Center, V::Bottom}},
    {"bottom_right", {H::Right, V::Bottom}},
}};
}  // namespace

bool ParseFontRole(std::string_view name, FontRole* out) {
  if (name == "title") {
    *out = FontRole::Title;
  } else if (name == "body") {
    *out = FontRole::Body;
  } else {
    return false;
  }
  return true;
}

// Names must match exactly, case included; otherwise `out` is left untouched.
bool ParseTextAlignment(std::string_view name, TextAlignment* out) {
  for (const auto& [text, alignment] : kAlignments) {
    if (name == text) {
      *out = alignment;
      return true;
    }
  }
  return false;
}

// Zero, negative, infinite and NaN scales all become 1.
void Text::SetSizeScale(float scale) { s_sizeScale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f; }

// Catches up with a scale set after Configure: a layout size of 32 at 1.5 gives 48, however often
// it is applied.
void Text::Awake() {
  Graphic::Awake();
  // At 1 a size set by hand stays as it is.
  if (s_sizeScale != 1.0f) ApplySizeScale();
}

void Text::Configure(const JsonValue& json) {
  Graphic::Configure(json);
  text = json["text"].AsString(text);
  const JsonValue role = json["font"];
  if (!role.IsMissing() && !ParseFontRole(role.AsString(), &font)) {
    Log::Warning("Text at {}: unknown font role \"{}\", using body", json.Path(), role.AsString());
    font = FontRole::Body;
  }
  layoutFontSize = json["fontSize"].AsFloat(layoutFontSize);
  fontSize = layoutFontSize * s_sizeScale;
  bestFit = json["bestFit"].AsBool(bestFit);
  minSize = json["minSize"].AsFloat(minSize);
  const JsonValue align = json["alignment"];
  if (!align.IsMissing() && !ParseTextAlignment(align.AsString(), &alignment)) {
    Log::Warning("Text at {}: unknown alignment \"{}\", centred", json.Path(), align.AsString());
    // The member defaults make this centre and middle.
    alignment = {};
  }
}

}  // namespace engine
