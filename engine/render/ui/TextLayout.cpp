/*
 * Turns UTF-8 text into glyph quads in a box and searches for a size at which the text fits.
 * Layout, Measure and FitSize first decode into the caller's TextBlock, then break lines over
 * those codepoints, since the line ranges are indices into them. They share one line breaker, so a
 * text breaks the same way when measured as when laid out at that size. Glyph advances, kerning
 * and font metrics are per unit of size and are multiplied by it here.
 */
#include "engine/render/ui/TextLayout.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

using Line = std::pair<std::size_t, std::size_t>;  // codepoints of the line, trailing spaces excluded

// Where the lines break: at newlines, and at the last space that keeps a
// line inside `width`.
void BreakLines(FontAtlas& atlas, FontRole role, float size, float width, const std::u32string& text,
                std::vector<Line>& lines) {
  lines.clear();
  std::size_t start = 0;
  // The test is <= so that text ending in a newline gets a last empty line: "a\n" gives {0,1} and
  // {2,2}. Empty text gives one empty line.
  while (start <= text.size()) {
    std::size_t stop = text.find(U'\n', start);
    if (stop == std::u32string::npos) stop = text.size();
    std::size_t lineStart = start;
    while (true) {
      std::size_t lastBreak = std::u32string::npos;
      float pen = 0.0f;
      std::size_t i = lineStart;
      for (; i < stop; ++i) {
        if (text[i] == U' ') lastBreak = i;
        pen += atlas.Glyph(role, text[i]).advance * size;
        if (i > lineStart) pen += atlas.Kerning(role, text[i - 1], text[i]) * size;
        // A space never triggers the break, so spaces may hang past the width. With every advance
        // 5 and width 30, "one two" reaches 35 at its last letter and breaks at index 3, giving
        // {0,3} and {4,7}.
        if (pen > width && text[i] != U' ' && lastBreak != std::u32string::npos) break;
      }
      if (i >= stop) {
        lines.push_back({lineStart, stop});
        break;
      }
      lines.push_back({lineStart, lastBreak});
      // Starting past the space guarantees progress; the spaces after it are dropped too, so a
      // wrapped line never begins with one.
      lineStart = lastBreak + 1;
      while (lineStart < stop && text[lineStart] == U' ') ++lineStart;
    }
    start = stop + 1;
  }
  // Centring and right alignment use the trimmed width. A line of spaces alone becomes empty but
  // still counts in the height.
  for (Line& l : lines) {
    while (l.second > l.first && text[l.second - 1] == U' ') --l.second;
  }
}
// One line takes ascent minus descent, and each further one adds a line height. With ascent 0.8,
// descent -0.2, line height 1.2 and size 10, three lines take 10 + 24 = 34.
float BlockHeight(const FontMetrics& m, float size, std::size_t lines) {
  if (lines == 0) return 0.0f;
  return (m.ascent - m.descent) * size + static_cast<float>(lines - 1) * m.lineHeight() * size;
}

// Of codepoints already decoded into `scratch.codepoints`.
TextExtent MeasureDecoded(FontAtlas& atlas, FontRole role, float size, float wrapWidth, TextBlock& scratch) {
  const std::u32string& text = scratch.codepoints;
  BreakLines(atlas, role, size, wrapWidth, text, scratch.lines);
  TextExtent e;
  e.lines = scratch.lines.size();
  for (const Line& l : scratch.lines) {
    const std::u32string_view view(text.data() + l.first, l.second - l.first);
    e.width = std::max(e.width, TextLayout::Advance(atlas, role, size, view));
  }
  e.height = BlockHeight(atlas.metrics(role), size, e.lines);
  return e;
}

// Rounding in the sums of advances must not make a text that fits fail.
constexpr float kFitSlack = 1e-3f;
}  // namespace

bool TextExtent::FitsIn(const Rect& box) const {
  return width <= box.width() + kFitSlack && height <= box.height() + kFitSlack;
}

std::u32string TextLayout::Decode(std::string_view utf8) {
  std::u32string out;
  Decode(utf8, out);
  return out;
}

void TextLayout::Decode(std::string_view utf8, std::u32string& out) {
  out.clear();
  // The step is taken in the body, because a character covers one to four bytes. For C3 A9 the
  // lead gives 3 and one byte to follow, and (3 << 6) | 0x29 is U+00E9.
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07u;
    } else {
      // A continuation byte with no lead, or a byte of 0xF8 and above, costs one replacement each.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A lead byte without all its continuation bytes is one bad character;
    // what follows it is read afresh.
    std::size_t k = 1;
    for (; k <= static_cast<std::size_t>(extra); ++k) {
      if (i + k >= utf8.size()) break;
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) break;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // For E2 82 41, k stops at 2: one replacement is written, two bytes are skipped and the 'A' is
    // decoded next.
    if (k <= static_cast<std::size_t>(extra)) {
      out.push_back(kReplacement);
      i += k;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

// Scales once at the end, while BreakLines scales each term, so the two sums may differ by
// rounding.
float TextLayout::Advance(FontAtlas& atlas, FontRole role, float size, std::u32string_view line) {
  float pen = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) pen += atlas.Kerning(role, line[i - 1], line[i]);
    pen += atlas.Glyph(role, line[i]).advance;
  }
  return pen * size;
}

void TextLayout::Layout(FontAtlas& atlas, FontRole role, float size, const Rect& box, TextAlignment alignment,
                        std::string_view utf8, TextBlock& out) {
  // Cleared before the early return, so that an empty text leaves no quads of the previous one
  // behind.
  out.quads.clear();
  out.lineWidths.clear();
  out.baselines.clear();
  out.lines.clear();
  if (utf8.empty() || size <= 0.0f) return;
  Decode(utf8, out.codepoints);
  const std::u32string& text = out.codepoints;
  std::vector<Line>& lines = out.lines;
  BreakLines(atlas, role, size, box.width(), text, lines);

  const FontMetrics m = atlas.metrics(role);
  const float lineHeight = m.lineHeight() * size;
  const float blockHeight = BlockHeight(m, size, lines.size());
  // With y up, `top` is the upper edge of the block. A block of 34 centred in a box from 0 to 100
  // has its top at 67; with ascent 8 and line height 12 its baselines are 59, 47 and 35.
  float top = box.max.y;
  if (alignment.vertical == VerticalAlign::Middle) {
    top = box.center().y + blockHeight * 0.5f;
  } else if (alignment.vertical == VerticalAlign::Bottom) {
    top = box.min.y + blockHeight;
  }

  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    const std::u32string_view view(text.data() + line.first, line.second - line.first);
    const float width = Advance(atlas, role, size, view);
    float pen = box.min.x;
    if (alignment.horizontal == HorizontalAlign::Center) {
      pen = box.center().x - width * 0.5f;
    } else if (alignment.horizontal == HorizontalAlign::Right) {
      pen = box.max.x - width;
    }
    const float baseline = top - m.ascent * size - static_cast<float>(n) * lineHeight;
    out.lineWidths.push_back(width);
    out.baselines.push_back(baseline);
    for (std::size_t i = 0; i < view.size(); ++i) {
      if (i > 0) pen += atlas.Kerning(role, view[i - 1], view[i]) * size;
      const GlyphInfo& g = atlas.Glyph(role, view[i]);
      // A glyph that is not baked gets no quad, but the pen still moves on and leaves its gap.
      if (g.baked) {
        const Vector2 origin(pen, baseline);
        out.quads.push_back({origin + g.planeMin * size, origin + g.planeMax * size, g.uvMin, g.uvMax});
      }
      pen += g.advance * size;
    }
  }
}

// Overwrites the codepoints and lines in `scratch`; its quads, line widths and baselines are left
// as they were.
TextExtent TextLayout::Measure(FontAtlas& atlas, FontRole role, float size, const Rect& box,
                               std::string_view utf8, TextBlock& scratch) {
  if (utf8.empty() || size <= 0.0f) return {};
  Decode(utf8, scratch.codepoints);
  return MeasureDecoded(atlas, role, size, box.width(), scratch);
}

float TextLayout::FitSize(FontAtlas& atlas, FontRole role, float size, float minSize, const Rect& box,
                          std::string_view utf8, TextBlock& scratch) {
  if (utf8.empty() || size <= 0.0f || box.width() <= 0.0f || box.height() <= 0.0f) return size;
  // A minimum above `size` is lowered to it, so the result never exceeds the size asked for.
  minSize = std::clamp(minSize, 0.0f, size);
  Decode(utf8, scratch.codepoints);
  TextExtent over = MeasureDecoded(atlas, role, size, box.width(), scratch);
  if (over.FitsIn(box)) return size;
  // Widths and heights shrink in proportion to the size, and a smaller size
  // wraps into no more lines, so the overflow's ratio lands on a size that
  // fits at the first try; the loop only mops up rounding.
  float fails = size;
  for (int step = 0; step < 8; ++step) {
    float ratio = box.height() / over.height;
    // A text of spaces alone has no width to divide by. For a 200 by 50 box and a 250 by 48 text
    // at size 40, the ratio is 0.8 and the guess about 31.97.
    if (over.width > 0.0f) ratio = std::min(ratio, box.width() / over.width);
    float guess = fails * ratio * 0.999f;
    if (guess <= minSize) break;
    // Makes sure that the size shrinks at every step; the negated test also catches a NaN.
    if (!(guess < fails)) guess = 0.5f * (minSize + fails);
    const TextExtent e = MeasureDecoded(atlas, role, guess, box.width(), scratch);
    if (e.FitsIn(box)) return guess;
    fails = guess;
    over = e;
  }
  return minSize;
}

float TextLayout::DrawnSize(FontAtlas& atlas, const Text& text, const RectPlacement& placement,
                            TextBlock& scratch) {
  // Only the vertical scale counts, without its sign, so a mirrored widget keeps a positive size.
  const float scale = std::abs(placement.scale.y);
  const float size = text.fontSize * scale;
  if (!text.bestFit) return size;
  return FitSize(atlas, text.font, size, text.minSize * scale, placement.canvasRect(), text.text, scratch);
}

}  // namespace engine
