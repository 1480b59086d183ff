#pragma once
// Places a text's glyphs in a box: UTF-8 in, one quad per visible glyph out,
// in the box's units with y up. Lines break at '\n' and, where a line would
// run past the box's width, at the last space before it; a word wider than
// the box stays whole on a line of its own. Lines are aligned one by one;
// the block as a whole takes the vertical alignment, and may overflow the box
// unless it is laid out at the size `FitSize` finds.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/ui/FontAtlas.hpp"
#include "engine/widgets/Rect.hpp"
#include "engine/widgets/Text.hpp"

namespace engine {

struct GlyphQuad {
  Vector2 min{0.0f};
  Vector2 max{0.0f};
  Vector2 uvMin{0.0f};
  Vector2 uvMax{0.0f};
};

// Kept from text to text, so that a frame's layouts allocate nothing once
// the buffers have grown.
struct TextBlock {
  std::vector<GlyphQuad> quads;
  std::vector<float> lineWidths;  // pen advance of each line, trailing spaces left out
  std::vector<float> baselines;   // y of each line's baseline
  // Scratch: the codepoints, and where each line begins and ends in them.
  std::u32string codepoints;
  std::vector<std::pair<std::size_t, std::size_t>> lines;
};

// How much room a laid-out text takes: its widest line and the height of
// its block, ascent of the first line to descent of the last.
struct TextExtent {
  float width = 0.0f;
  float height = 0.0f;
  std::size_t lines = 0;

  bool FitsIn(const Rect& box) const;
};

class TextLayout {
 public:
  // Codepoints of UTF-8 text; a malformed sequence becomes U+FFFD.
  static std::u32string Decode(std::string_view utf8);
  static void Decode(std::string_view utf8, std::u32string& out);

  // Pen advance of one line at `size` units to the em, kerning included.
  static float Advance(FontAtlas& atlas, FontRole role, float size, std::u32string_view line);

  static void Layout(FontAtlas& atlas, FontRole role, float size, const Rect& box, TextAlignment alignment,
                     std::string_view utf8, TextBlock& out);

  // The room the text takes at `size`, wrapped to the box's width as Layout
  // wraps it. `scratch` keeps the work allocation-free once grown.
  static TextExtent Measure(FontAtlas& atlas, FontRole role, float size, const Rect& box,
                            std::string_view utf8, TextBlock& scratch);

  // The largest size up to `size` at which the text lies within the box;
  // `minSize` when even that does not fit, or `size` when the box is empty.
  static float FitSize(FontAtlas& atlas, FontRole role, float size, float minSize, const Rect& box,
                       std::string_view utf8, TextBlock& scratch);

  // The size a Text widget is drawn at in its placement: its font size in
  // canvas units, fitted to its box when it asks for that.
  static float DrawnSize(FontAtlas& atlas, const Text& text, const RectPlacement& placement,
                         TextBlock& scratch);
};

}  // namespace engine
