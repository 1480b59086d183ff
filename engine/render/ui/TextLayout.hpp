#pragma once
// Places a text's glyphs in a box: UTF-8 in, one quad per visible glyph out,
// in the box's units with y up. Lines break at '\n' and, where a line would
// run past the box's width, at the last space before it; a word wider than
// the box stays whole on a line of its own. Lines are aligned one by one;
// the block as a whole takes the vertical alignment, and may overflow the box.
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

class TextLayout {
 public:
  // Codepoints of UTF-8 text; a malformed sequence becomes U+FFFD.
  static std::u32string Decode(std::string_view utf8);
  static void Decode(std::string_view utf8, std::u32string& out);

  // Pen advance of one line at `size` units to the em, kerning included.
  static float Advance(FontAtlas& atlas, FontRole role, float size, std::u32string_view line);

  static void Layout(FontAtlas& atlas, FontRole role, float size, const Rect& box,
                     TextAlignment alignment, std::string_view utf8, TextBlock& out);
};

}  // namespace engine
