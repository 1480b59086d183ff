#pragma once
// The look of an object: one parametric mesh with a flat colour. Templates
// are built from these, which keeps every asset in text.
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <cstddef>
#include <string_view>

namespace engine {

class ShapeSet;

enum class ShapeKind {
  Box,
  RoundedBox,
  Cylinder,
  Cone,
  Sphere,  // ellipsoid when the size is uneven
  Capsule,
  Wedge,
  Torus,
  Disc,
  Plane,
  QuarterPipe,
};

bool ParseShapeKind(std::string_view name, ShapeKind* out);
const char* ShapeKindName(ShapeKind kind);

class ShapeRenderer final : public ComponentOf<ShapeRenderer> {
 public:
  ShapeKind shape = ShapeKind::Box;
  Vector3 size{1.0f};       // extent along each local axis
  Vector3 offset{0.0f};     // centre relative to the object
  Vector3 rotation{0.0f};   // Euler degrees, relative to the object
  Vector4 color{1.0f};      // linear RGBA; alpha < 1 draws transparent
  float roundness = 0.15f;  // rounded box corner radius; torus tube ratio
  bool castsShadow = true;

  void Configure(const JsonValue& json) override;

 protected:
  // Live shapes are listed in their scene's ShapeSet for the renderer.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ShapeSet;
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t setIndex_ = kNotListed;  // place in the scene's ShapeSet
};

}  // namespace engine
