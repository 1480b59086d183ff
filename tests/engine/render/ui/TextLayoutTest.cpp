// Glyphs baked from the build's copies of the UI typefaces, and texts laid
// out with them; no GL.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ui/FontAtlas.hpp"
#include "engine/render/ui/TextLayout.hpp"

namespace {

using engine::FontAtlas;
using engine::FontRole;
using engine::HorizontalAlign;
using engine::Rect;
using engine::TextAlignment;
using engine::TextBlock;
using engine::TextExtent;
using engine::TextLayout;
using engine::VerticalAlign;

class TextLayoutTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas = new FontAtlas();
    loaded = atlas->AddDefaultFaces(PEDALOSAUR_FONT_DIR);
  }
  static void TearDownTestSuite() {
    delete atlas;
    atlas = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(loaded) << "the UI fonts are not in " << PEDALOSAUR_FONT_DIR; }

  static TextBlock Lay(const std::string& text, Rect box, TextAlignment align = {}, float size = 40.0f,
                       FontRole role = FontRole::Body) {
    TextBlock block;
    TextLayout::Layout(*atlas, role, size, box, align, text, block);
    return block;
  }

  static inline FontAtlas* atlas = nullptr;
  static inline bool loaded = false;
};

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesWhatIsMalformed) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  const Case cases[] = {
      {"1.5\xE2\x80\x93"
       "2.07 m",
       U"1.5\u20132.07 m"},
      {"caf\xC3\xA9", U"caf\u00e9"},
      {"\xF0\x9F\xA6\x96!", U"\U0001F996!"},
      // A stray continuation byte, a lead cut short by another character, a
      // lead at the very end: each one replacement, the rest read on.
      {"a\x80"
       "b",
       U"a\uFFFDb"},
      {"\xE2\x80z", U"\uFFFDz"},
      {"ok\xC3", U"ok\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLayout::Decode(c.in), c.out) << c.in;
}

// The roster's descriptions are full of en dashes: both roles draw them from
// their own face, not from the fallback, and the glyph has ink in the atlas.
TEST_F(TextLayoutTest, EnDashIsBakedFromTheRolesOwnFace) {
  for (FontRole role : {FontRole::Title, FontRole::Body}) {
    ASSERT_TRUE(atlas->Covers(role, U'\u2013'));
    const engine::GlyphInfo& dash = atlas->Glyph(role, U'\u2013');
    ASSERT_TRUE(dash.baked);
    EXPECT_EQ(dash.face, 0);
    EXPECT_GT(dash.advance, 0.3f);
    // Wider than tall, sitting above the baseline.
    EXPECT_GT(dash.planeMax.x - dash.planeMin.x, dash.planeMax.y - dash.planeMin.y);
    EXPECT_GT(dash.planeMin.y, -0.1f);
    const auto& px = atlas->pixels();
    int inside = 0;
    const int x0 = static_cast<int>(dash.uvMin.x * FontAtlas::kWidth);
    const int x1 = static_cast<int>(dash.uvMax.x * FontAtlas::kWidth);
    const int y0 = static_cast<int>(dash.uvMin.y * FontAtlas::kHeight);
    const int y1 = static_cast<int>(dash.uvMax.y * FontAtlas::kHeight);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) inside += px[static_cast<std::size_t>(y * FontAtlas::kWidth + x)] > 128;
    }
    EXPECT_GT(inside, 20);
  }
}

TEST_F(TextLayoutTest, GlyphsMissingFromAFaceComeFromTheFallbackAndUnknownOnesFromNone) {
  // Greek is in neither game face, but in the fallback.
  const engine::GlyphInfo& omega = atlas->Glyph(FontRole::Title, U'\u03A9');
  EXPECT_TRUE(omega.baked);
  EXPECT_EQ(omega.face, 1);
  // A private-use codepoint no face has: nothing drawn, nothing advanced.
  EXPECT_FALSE(atlas->Covers(FontRole::Body, U'\uE000'));
  EXPECT_FALSE(atlas->Glyph(FontRole::Body, U'\uE000').baked);
  EXPECT_EQ(Lay("\xEE\x80\x80", {{0, 0}, {200, 100}}).quads.size(), 0u);
  // A space takes room but has no quad.
  const TextBlock spaced = Lay("a b", {{0, 0}, {400, 100}});
  EXPECT_EQ(spaced.quads.size(), 2u);
  EXPECT_GT(spaced.lineWidths[0], TextLayout::Advance(*atlas, FontRole::Body, 40.0f, U"ab"));
}

TEST_F(TextLayoutTest, AdvanceGrowsWithSizeAndTheTitleFaceIsWider) {
  const float body = TextLayout::Advance(*atlas, FontRole::Body, 40.0f, U"Tap To Play");
  EXPECT_NEAR(TextLayout::Advance(*atlas, FontRole::Body, 80.0f, U"Tap To Play"), 2.0f * body, 1e-3f);
  EXPECT_GT(body, 100.0f);
  EXPECT_LT(body, 400.0f);
  EXPECT_GT(TextLayout::Advance(*atlas, FontRole::Title, 40.0f, U"Tap To Play"), body);
}

TEST_F(TextLayoutTest, AlignsEachLineInTheBox) {
  const Rect box{{100, 200}, {500, 400}};
  const float size = 40.0f;
  const engine::FontMetrics m = atlas->metrics(FontRole::Body);
  const float width = TextLayout::Advance(*atlas, FontRole::Body, size, U"Score");
  struct Case {
    TextAlignment align;
    float left;  // where the line's pen starts
    float baseline;
  };
  const Case cases[] = {
      {{HorizontalAlign::Left, VerticalAlign::Top}, 100.0f, 400.0f - m.ascent * size},
      // The line's ascent to descent centred on the box.
      {{HorizontalAlign::Center, VerticalAlign::Middle},
       300.0f - width / 2,
       300.0f - (m.ascent + m.descent) * size * 0.5f},
      {{HorizontalAlign::Right, VerticalAlign::Bottom}, 500.0f - width, 200.0f - m.descent * size},
  };
  const TextBlock reference = Lay("Score", box, {HorizontalAlign::Left, VerticalAlign::Top}, size);
  ASSERT_FALSE(reference.quads.empty());
  for (const Case& c : cases) {
    const TextBlock b = Lay("Score", box, c.align, size);
    ASSERT_EQ(b.quads.size(), reference.quads.size());
    ASSERT_EQ(b.baselines.size(), 1u);
    EXPECT_NEAR(b.lineWidths[0], width, 1e-3f);
    EXPECT_NEAR(b.baselines[0], c.baseline, 1e-3f);
    // Every glyph moves by the same amount as the pen.
    for (std::size_t i = 0; i < b.quads.size(); ++i) {
      EXPECT_NEAR(b.quads[i].min.x - reference.quads[i].min.x, c.left - 100.0f, 1e-3f);
      EXPECT_NEAR(b.quads[i].min.y - reference.quads[i].min.y, c.baseline - reference.baselines[0], 1e-3f);
    }
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesToTheBoxAndBreaksAtNewlines) {
  const float size = 40.0f;
  const float twoWords = TextLayout::Advance(*atlas, FontRole::Body, size, U"Swipe Up");
  const float threeWords = TextLayout::Advance(*atlas, FontRole::Body, size, U"Swipe Up To");
  const float lineHeight = atlas->metrics(FontRole::Body).lineHeight() * size;
  const Rect narrow{{0, 0}, {(twoWords + threeWords) / 2, 300}};

  const TextBlock wrapped = Lay("Swipe Up To Jump!", narrow, {HorizontalAlign::Left, VerticalAlign::Top});
  ASSERT_EQ(wrapped.lineWidths.size(), 2u);
  EXPECT_NEAR(wrapped.lineWidths[0], twoWords, 1e-3f);
  EXPECT_NEAR(wrapped.baselines[0] - wrapped.baselines[1], lineHeight, 1e-3f);
  // Both lines start at the left edge: the space at the break is dropped.
  EXPECT_NEAR(wrapped.lineWidths[1], TextLayout::Advance(*atlas, FontRole::Body, size, U"To Jump!"), 1e-3f);

  const TextBlock broken = Lay("Swipe Up To\nJump!", {{0, 0}, {2000, 300}});
  ASSERT_EQ(broken.lineWidths.size(), 2u);
  EXPECT_NEAR(broken.lineWidths[0], threeWords, 1e-3f);

  // One word wider than the box keeps its line, unbroken.
  const TextBlock wide = Lay("Pachycephalosaurus", {{0, 0}, {20, 100}});
  EXPECT_EQ(wide.lineWidths.size(), 1u);
  EXPECT_EQ(wide.quads.size(), 18u);

  // Centred lines each centre on their own width.
  const TextBlock centred = Lay("Swipe Up To Jump!", narrow);
  ASSERT_EQ(centred.quads.size(), wrapped.quads.size());
  const float boxMiddle = narrow.center().x;
  EXPECT_NEAR(centred.quads[0].min.x - wrapped.quads[0].min.x, boxMiddle - twoWords / 2, 1e-3f);
}

TEST_F(TextLayoutTest, FitSizeShrinksWhatOverflowsItsBoxAndNothingElse) {
  enum class Expect { Keeps, Shrinks, Floor };
  struct Case {
    const char* what;
    std::string text;
    Rect box;
    float size, minSize;
    FontRole role;
    Expect expect;
    bool singleLine;  // then the size found is the largest that fits
  };
  const std::string blurb =
      "Height - 6 - 8 meters (20 - 26 ft), weight - 5.3 - 8.8 tons, and a long crest on its "
      "head that it blew like a horn";
  // clang-format off
  const Case cases[] = {
      {"short name on a roster button", "T Rex", {{0, 0}, {112, 30}}, 14, 8, FontRole::Body, Expect::Keeps, true},
      {"long name on a roster button", "Pachycephalosaurus", {{0, 0}, {112, 30}}, 14, 8, FontRole::Body,
       Expect::Shrinks, true},
      {"long name as a title", "Pachycephalosaurus", {{0, 0}, {400, 72}}, 52, 12, FontRole::Title,
       Expect::Shrinks, true},
      {"number too tall for its strip", "300000", {{0, 0}, {400, 30}}, 40, 12, FontRole::Title,
       Expect::Shrinks, true},
      {"wrapped text taller than its box", blurb, {{0, 0}, {380, 60}}, 22, 8, FontRole::Body,
       Expect::Shrinks, false},
      {"too long even at the least size", blurb + " " + blurb, {{0, 0}, {60, 20}}, 22, 12, FontRole::Body,
       Expect::Floor, false},
      {"a box with no room leaves the size alone", "Pachycephalosaurus", {{0, 0}, {0, 30}}, 14, 8,
       FontRole::Body, Expect::Keeps, true},
  };
  // clang-format on
  TextBlock scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TextExtent before = TextLayout::Measure(*atlas, c.role, c.size, c.box, c.text, scratch);
    const float fitted = TextLayout::FitSize(*atlas, c.role, c.size, c.minSize, c.box, c.text, scratch);
    const TextExtent after = TextLayout::Measure(*atlas, c.role, fitted, c.box, c.text, scratch);
    switch (c.expect) {
      case Expect::Keeps:
        EXPECT_EQ(fitted, c.size);
        break;
      case Expect::Shrinks:
        EXPECT_FALSE(before.FitsIn(c.box));
        EXPECT_LT(fitted, c.size);
        EXPECT_GT(fitted, c.minSize);
        EXPECT_TRUE(after.FitsIn(c.box)) << after.width << "x" << after.height;
        if (c.singleLine) {
          EXPECT_FALSE(
              TextLayout::Measure(*atlas, c.role, fitted * 1.01f, c.box, c.text, scratch).FitsIn(c.box));
        }
        break;
      case Expect::Floor:
        EXPECT_EQ(fitted, c.minSize);
        EXPECT_FALSE(after.FitsIn(c.box));
        break;
    }
    if (c.singleLine) {
      EXPECT_EQ(after.lines, 1u);
    }
  }
}

// What the renderer draws a Text widget at: fitted inside its placement,
// with the placement's scale, unless the widget opts out.
TEST_F(TextLayoutTest, DrawnSizeFollowsTheWidgetsFitAndScale) {
  engine::Text label;
  label.text = "Pachycephalosaurus";
  label.fontSize = 14.0f;
  engine::RectPlacement placement;
  placement.local = {{-56, -15}, {56, 15}};
  TextBlock scratch;
  const float fitted = TextLayout::DrawnSize(*atlas, label, placement, scratch);
  EXPECT_LT(fitted, 14.0f);
  // Twice as large on a pulse: the box doubles with the text.
  placement.scale = {2.0f, 2.0f};
  EXPECT_NEAR(TextLayout::DrawnSize(*atlas, label, placement, scratch), 2.0f * fitted, 0.05f);
  label.bestFit = false;
  EXPECT_EQ(TextLayout::DrawnSize(*atlas, label, placement, scratch), 28.0f);
}

}  // namespace
