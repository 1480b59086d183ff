#pragma once
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <string>

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

// Makes a text throb in its pulse colour, with a particle effect, while the
// score multiplier lasts.
class TextPulse final : public engine::ComponentOf<TextPulse> {
 public:
  TextPulse() = default;
  TextPulse(const TextPulse& other);

  engine::Text* textMesh = nullptr;
  engine::Vector4 startColor{1.0f};
  engine::Vector4 pulseColor{1.0f};
  float pulse = 0.0f;
  engine::SceneObject* particles = nullptr;

  // Fields "pulseColor"; "textMesh" and "particles", names of objects at or
  // below this one (the text defaults to this object's own).
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::string textName_, particlesName_;
};
