/*
 * Turns a JSON entry into the fields of a shape and lists the shape in its scene's ShapeSet while
 * it is live. The name table serves both directions, parsing and printing. OnEnable and OnDisable
 * must stay paired, since the set keeps a raw pointer to the shape.
 */
#include "engine/scene/ShapeRenderer.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/ShapeSet.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
// A new ShapeKind needs a row here and a larger array size; without one it cannot be parsed and
// its name prints as "box".
constexpr std::array<std::pair<ShapeKind, const char*>, 11> kShapeNames{{
    {ShapeKind::Box, "box"},
    {ShapeKind::RoundedBox, "rounded_box"},
    {ShapeKind::Cylinder, "cylinder"},
    {ShapeKind::Cone, "cone"},
    {ShapeKind::Sphere, "sphere"},
    {ShapeKind::Capsule, "capsule"},
    {ShapeKind::Wedge, "wedge"},
    {ShapeKind::Torus, "torus"},
    {ShapeKind::Disc, "disc"},
    {ShapeKind::Plane, "plane"},
    {ShapeKind::QuarterPipe, "quarter_pipe"},
}};
}  // namespace

// Leaves *out untouched when the name is unknown.
bool ParseShapeKind(std::string_view name, ShapeKind* out) {
  for (const auto& [kind, text] : kShapeNames) {
    if (name == text) {
      *out = kind;
      return true;
    }
  }
  return false;
}

const char* ShapeKindName(ShapeKind kind) {
  for (const auto& [k, text] : kShapeNames) {
    if (k == kind) return text;
  }
  return "box";
}

void ShapeRenderer::Configure(const JsonValue& json) {
  // A missing shape reads as "box", while the fields below fall back to their current values.
  const std::string name = json["shape"].AsString("box");
  if (!ParseShapeKind(name, &shape)) {
    Log::Warning("Shape at {}: unknown shape \"{}\", drawn as a box", json.Path(), name);
    shape = ShapeKind::Box;
  }
  size = ReadVector3(json["size"], size);
  offset = ReadVector3(json["offset"], offset);
  rotation = ReadVector3(json["rotation"], rotation);
  color = ReadColor(json["color"], color);
  roundness = json["roundness"].AsFloat(roundness);
  castsShadow = json["shadow"].AsBool(castsShadow);
}

void ShapeRenderer::OnEnable() { scene().Extension<ShapeSet>().Add(*this); }

void ShapeRenderer::OnDisable() { scene().Extension<ShapeSet>().Remove(*this); }

}  // namespace engine
