#pragma once
// Places a text's glyphs in a box: UTF-8 in, one quad per visible glyph out,
// in the box's units with y up. Lines break at '\n' and, where a line would
// run past the box's width, at the last space before it; a word wider than
// the box stays whole on a line of its own. Lines are aligned one by one;
// the block as a whole takes the vertical alignment, and may overflow the box.
#include "engine/render/ui/FontAtlas.hpp"
#include "engine/widgets/Rect.hpp"
#include "engine/widgets/Text.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GlyphQuad {
  Vector2 min{0.0f};
  Vector2 max{0.0f};
  Vector2 uvMin{0.0f};
  Vector2 uvMax{0.0f};
};

struct TextBlock {
  std::vector<GlyphQuad> quads;
  std::vector<float> lineWidths;  // pen advance of each line, trailing spaces left out
  std::vector<float> baselines;   // y of each line's baseline
};

class TextLayout {
 public:
  // Codepoints of UTF-8 text; a malformed sequence becomes U+FFFD.
  static std::u32string Decode(std::string_view utf8);

  // Pen advance of one line at `size` units to the em, kerning included.
  static float Advance(FontAtlas& atlas, FontRole role, float size, std::u32string_view line);

  static void Layout(FontAtlas& atlas, FontRole role, float size, const Rect& box,
                     TextAlignment alignment, std::string_view utf8, TextBlock& out);
};

}  // namespace engine
