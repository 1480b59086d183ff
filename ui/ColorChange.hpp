#pragma once
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <string>
#include <vector>

namespace engine {
class Graphic;
}

// Cycles a colour through a list, one eased transition after another, for
// as long as the component lives.
class ColorChange final : public engine::ComponentOf<ColorChange> {
 public:
  ColorChange() = default;
  ColorChange(const ColorChange& other);

  float changeDuration = 1.0f;
  // Not empty: an empty list leaves the cycle unstarted.
  std::vector<engine::Vector4> allowedColours;
  int colourIndex = 0;
  engine::Vector4 startColour{1.0f};
  engine::Vector4 currectColour{1.0f};
  engine::Vector4 targetColour{1.0f};
  // Tinted with the current colour every frame of the cycle, when set.
  engine::Graphic* target = nullptr;

  // Fields "changeDuration", "allowedColours" (colours), "target" (the name
  // of a widget at or below this object to tint).
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Cycle();
  std::string targetName_;
};
