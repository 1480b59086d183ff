#include "engine/render/ui/FontAtlas.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::FontAtlas;
using engine::FontRole;

// The fallback face stands behind both roles: its file is held once, and
// both roles still draw from it what their own faces lack (Cyrillic here).
TEST(FontAtlasTest, AFaceFileBehindBothRolesIsHeldOnceAndServesBoth) {
  const std::string dir = std::string(PEDALOSAUR_FONT_DIR) + "/";
  FontAtlas atlas;
  ASSERT_TRUE(atlas.AddDefaultFaces(dir)) << "the UI fonts are not in " << dir;
  std::uintmax_t files = 0;
  for (const char* name : {"CherryBomb-Regular.otf", "Dosis-Bold.otf", "NotoSans-Bold.ttf"}) {
    files += std::filesystem::file_size(dir + name);
  }
  EXPECT_EQ(atlas.fontBytes(), files);

  for (FontRole role : {FontRole::Title, FontRole::Body}) {
    const engine::GlyphInfo& zhe = atlas.Glyph(role, U'\u0416');
    EXPECT_TRUE(zhe.baked);
    EXPECT_EQ(zhe.face, 1);
  }
}

}  // namespace
