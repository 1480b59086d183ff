#pragma once
// Signed-distance glyphs of the UI's typefaces in one single-channel atlas,
// baked on first use: one bitmap serves every size, and a text shown once
// costs only its own glyphs at start-up. Each font role has faces in order
// of preference; a glyph the first face lacks comes from the next.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/widgets/Text.hpp"

namespace engine {

struct GlyphInfo {
  bool baked = false;  // false: no face has it, or the atlas is full; nothing to draw
  // Around the pen on the baseline, in ems, y up; includes the distance field's margin.
  Vector2 planeMin{0.0f};
  Vector2 planeMax{0.0f};
  Vector2 uvMin{0.0f};  // texture coordinates, v down the bitmap
  Vector2 uvMax{0.0f};
  float advance = 0.0f;  // ems
  int face = -1;         // which face of the role drew it
};

struct FontMetrics {
  float ascent = 0.8f;  // ems above the baseline
  float descent = -0.2f;
  float lineGap = 0.0f;
  float lineHeight() const { return ascent - descent + lineGap; }
};

class FontAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 1024;
  // Glyphs are baked this many pixels to the em, with a margin of the
  // distance field around them; a texel's value 128 is the outline and
  // every `kDistanceScale` steps are one baked pixel.
  static constexpr float kBakeEm = 40.0f;
  static constexpr int kPadding = 5;
  static constexpr float kOnEdge = 128.0f;
  static constexpr float kDistanceScale = 128.0f / static_cast<float>(kPadding);

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // False (logged) when the file cannot be read or is no font. A file that
  // serves several roles (the fallback face) is read and held once.
  bool AddFace(FontRole role, const std::string& path);
  std::size_t faceCount(FontRole role) const;
  // Bytes of font files held for baking.
  std::size_t fontBytes() const;

  // Hands back the font files, the bitmap and the glyphs: once nothing
  // draws text any more. No face is left, so nothing is baked after it.
  void Release();

  // The title and body faces of this game's look, from `directory`; false
  // when a role has no face at all.
  bool AddDefaultFaces(const std::string& directory);

  // Some face of the role has a glyph for it.
  bool Covers(FontRole role, char32_t codepoint) const;
  // Bakes on first use.
  const GlyphInfo& Glyph(FontRole role, char32_t codepoint);
  // Ems between the pens of a and b beyond a's advance; 0 across faces.
  float Kerning(FontRole role, char32_t a, char32_t b) const;
  // Of the role's first face.
  FontMetrics metrics(FontRole role) const;

  // The bitmap's top rows, kWidth texels each, down to a blank row under the
  // lowest glyph baked so far; the rows below hold nothing yet.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  int rows() const { return static_cast<int>(pixels_.size() / kWidth); }
  // Grows whenever a glyph is added, so a texture copy knows to refresh.
  std::uint32_t version() const { return version_; }
  // Codepoints looked up so far, blank and missing ones included: each
  // costs an entry on its first showing, and none after.
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Face;
  int FaceFor(FontRole role, char32_t codepoint) const;
  bool Pack(int w, int h, int* x, int* y);

  std::array<std::vector<std::unique_ptr<Face>>, 2> faces_;
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
  std::vector<std::uint8_t> pixels_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool fullLogged_ = false;
  std::uint32_t version_ = 0;
};

}  // namespace engine
