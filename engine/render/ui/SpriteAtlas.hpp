#pragma once
// The UI's icons, drawn at start-up into one bitmap: shapes in white and
// greys with a dark outline, so that an image's colour tints them (a gold
// coin is the coin sprite in gold). Images ask for them by name. Being
// greys, a texel is two bytes: grey, then alpha.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.hpp"

namespace engine {

struct SpriteRegion {
  Vector2 uvMin{0.0f};  // v down the bitmap
  Vector2 uvMax{0.0f};
};

class SpriteAtlas {
 public:
  static constexpr int kCell = 128;  // pixels of one icon
  static constexpr int kColumns = 4;
  static constexpr int kRows = 2;
  static constexpr int kWidth = kCell * kColumns;
  static constexpr int kHeight = kCell * kRows;
  static constexpr int kChannels = 2;  // grey, alpha

  // "UI/Coin", "UI/Arrow" (pointing up), "UI/Pause", "UI/SoundOn",
  // "UI/SoundOff", "UI/Tick", "UI/Cross", "UI/Star".
  SpriteAtlas();

  // Null for a name it does not have.
  const SpriteRegion* Find(std::string_view name) const;
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Once the bitmap is on the GPU nothing reads it again: its quarter MB
  // goes back. Regions and names stay; pixels() is empty after this.
  void ReleasePixels() { std::vector<std::uint8_t>().swap(pixels_); }

 private:
  std::vector<std::string> names_;
  std::vector<SpriteRegion> regions_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
