// The icons drawn at start-up: each one ink in its own cell with clear
// edges (so filtering never picks up a neighbour), grey and alpha a texel.
#include <gtest/gtest.h>

#include "engine/render/ui/SpriteAtlas.hpp"

namespace {

using engine::SpriteAtlas;

// Looks icons up by name, then turns each one's texture coordinates back into a texel corner and
// walks that cell, counting opaque texels and inked border ones.
TEST(SpriteAtlasTest, EveryIconHasInkInsideItsCellAndClearEdges) {
  const SpriteAtlas atlas;
  ASSERT_EQ(atlas.names().size(), 8u);
  for (const char* name : {"UI/Coin", "UI/Arrow", "UI/Pause", "UI/SoundOn", "UI/SoundOff"}) {
    EXPECT_NE(atlas.Find(name), nullptr) << name;
  }
  EXPECT_EQ(atlas.Find("UI/Nothing"), nullptr);

  const auto& px = atlas.pixels();
  for (const std::string& name : atlas.names()) {
    const engine::SpriteRegion& r = *atlas.Find(name);
    const int x0 = static_cast<int>(r.uvMin.x * SpriteAtlas::kWidth);
    const int y0 = static_cast<int>(r.uvMin.y * SpriteAtlas::kHeight);
    // The corner must fall on the cell grid, or the walk below would straddle two icons and its
    // counts mean nothing.
    ASSERT_EQ(x0 % SpriteAtlas::kCell, 0) << name;
    ASSERT_EQ(y0 % SpriteAtlas::kCell, 0) << name;
    int solid = 0, edge = 0;
    for (int y = 0; y < SpriteAtlas::kCell; ++y) {
      for (int x = 0; x < SpriteAtlas::kCell; ++x) {
        const std::size_t at =
            (static_cast<std::size_t>(y0 + y) * SpriteAtlas::kWidth + static_cast<std::size_t>(x0 + x)) *
            SpriteAtlas::kChannels;
        const bool border = x == 0 || y == 0 || x == SpriteAtlas::kCell - 1 || y == SpriteAtlas::kCell - 1;
        // The second byte of a texel is its alpha; only full opacity counts as solid, while any
        // trace of it spoils the border.
        if (px[at + 1] == 255) ++solid;
        if (border && px[at + 1] != 0) ++edge;
      }
    }
    // More than a tenth of the cell, rounded down.
    EXPECT_GT(solid, SpriteAtlas::kCell * SpriteAtlas::kCell / 10) << name;
    EXPECT_EQ(edge, 0) << name;
  }
}

}  // namespace
