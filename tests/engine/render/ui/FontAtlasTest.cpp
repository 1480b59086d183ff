#include "engine/render/ui/FontAtlas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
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

// A file that is missing, empty or too short to be a font is refused with a
// warning, never read past its end.
TEST(FontAtlasTest, AFileThatIsNoFontIsRefused) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pedalosaur-font-test";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c :
       {Case{"empty.ttf", ""}, Case{"short.ttf", "OTTO"}, Case{"text.ttf", std::string(64, 'x')}}) {
    std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    FontAtlas atlas;
    EXPECT_FALSE(atlas.AddFace(FontRole::Body, (dir / c.name).string())) << c.name;
    EXPECT_EQ(atlas.faceCount(FontRole::Body), 0u) << c.name;
  }
  FontAtlas atlas;
  EXPECT_FALSE(atlas.AddFace(FontRole::Body, (dir / "missing.ttf").string()));
  std::filesystem::remove_all(dir);
}

// The bitmap holds only the rows glyphs have reached, and a blank one under
// the lowest for the texture filter to sample.
TEST(FontAtlasTest, TheBitmapHoldsTheRowsDownToTheLowestGlyphAndABlankOne) {
  FontAtlas atlas;
  ASSERT_TRUE(atlas.AddDefaultFaces(PEDALOSAUR_FONT_DIR));
  EXPECT_EQ(atlas.rows(), 0);
  int lowest = 0;
  for (char32_t c = U'A'; c <= U'Z'; ++c) {
    const engine::GlyphInfo& g = atlas.Glyph(FontRole::Title, c);
    ASSERT_TRUE(g.baked);
    lowest = std::max(lowest, static_cast<int>(std::lround(g.uvMax.y * FontAtlas::kHeight)));
  }
  EXPECT_EQ(atlas.rows(), lowest + 1);
  EXPECT_LT(atlas.rows(), FontAtlas::kHeight / 4);
  ASSERT_EQ(atlas.pixels().size(), static_cast<std::size_t>(atlas.rows()) * FontAtlas::kWidth);
  const auto blank = atlas.pixels().begin() + static_cast<std::ptrdiff_t>(lowest) * FontAtlas::kWidth;
  EXPECT_TRUE(std::all_of(blank, atlas.pixels().end(), [](std::uint8_t v) { return v == 0; }));
}

}  // namespace
