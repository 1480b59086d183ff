#pragma once
// The light and air of a scene: one sun, a sky that lights from above and
// the ground from below, and fog that fades into the sky's horizon. Game code
// sets them (a theme's colours, say) through its scene; the renderer reads
// them every frame.
#include "engine/base/Math.hpp"
#include "engine/scene/Scene.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

class JsonValue;

class RenderSettings final : public SceneExtension {
 public:
  explicit RenderSettings(Scene& /*scene*/) {}

  Vector3 skyTop{0.27f, 0.56f, 0.93f};
  Vector3 skyHorizon{0.74f, 0.88f, 0.97f};     // the fog's colour too
  Vector3 sunDirection{-0.35f, 0.8f, -0.45f};  // towards the sun; normalised when used
  Vector3 sunColor{0.62f, 0.58f, 0.5f};
  Vector3 ambientSky{0.5f, 0.54f, 0.62f};
  Vector3 ambientGround{0.42f, 0.38f, 0.34f};
  // Light levels of the sun's bands: facing away, edge-on, facing it.
  Vector3 bands{0.0f, 0.55f, 1.0f};
  float fogStart = 60.0f;  // distance from the camera
  float fogEnd = 230.0f;

  // A sky material: any of the fields above by name ("skyTop": [r, g, b],
  // "fogStart": 60, ...); the ones it leaves out keep their values.
  void Configure(const JsonValue& material);
  // The material at a resource path ("Materials/Sky"); false (logged) when it
  // is missing or not JSON, and nothing changes.
  bool ApplyMaterial(std::string_view path);

  // A sky material read once, to be applied often without reading or
  // allocating: for each number of the settings, the value it sets, or none
  // where it keeps what was there.
  static constexpr std::size_t kNumbers = 7 * 3 + 2;
  struct Material {
    std::array<std::optional<float>, kNumbers> numbers;
  };
  // Null (logged as ApplyMaterial logs) when missing or not JSON.
  static std::optional<Material> LoadMaterial(std::string_view path);
  void Apply(const Material& material);

 private:
  RenderSettings() = default;
  std::array<float*, kNumbers> Numbers();
};

}  // namespace engine
