/*
 * Bakes glyph outlines from font files into signed-distance bitmaps that share one atlas. Faces
 * are added per role first; a glyph request then checks the cache, takes the role's first face
 * that has the codepoint, rasterises its outline, measures distances both ways and packs the
 * result on a shelf. Misses are cached as well, so a face added later does not help a codepoint
 * already asked for.
 */
#include "engine/render/ui/FontAtlas.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Log.hpp"
#include "engine/platform/MappedFile.hpp"

namespace engine {

// The font info keeps a pointer into the mapped file, so `bytes` has to live as long as `info`;
// roles using the same file share one mapping.
struct FontAtlas::Face {
  std::string path;
  std::shared_ptr<const MappedFile> bytes;
  stbtt_fontinfo info{};
  float emScale = 0.0f;  // ems per font unit
};

namespace {
std::size_t RoleIndex(FontRole role) { return role == FontRole::Title ? 0 : 1; }
// The role sits above the 32 bits of the codepoint, so the same letter has separate entries: 'A'
// is 0x41 for titles and 0x100000041 for body text.
std::uint64_t Key(FontRole role, char32_t codepoint) {
  return (static_cast<std::uint64_t>(RoleIndex(role)) << 32) | codepoint;
}

// Squared distances along one row or column to the nearest feature (value
// 0), the others starting as infinity: Felzenszwalb and Huttenlocher's
// lower envelope of parabolas.
void DistanceTransform1D(std::vector<float>& f, std::vector<float>& d, std::vector<int>& v,
                         std::vector<float>& z, int n) {
  // Large but finite, so the difference of two unreached cells is 0 rather than NaN.
  constexpr float kInf = 1e20f;
  int k = 0;
  v[0] = 0;
  z[0] = -kInf;
  z[1] = kInf;
  for (int q = 1; q < n; ++q) {
    const auto fq = f[static_cast<std::size_t>(q)];
    float s = 0.0f;
    while (true) {
      const int p = v[static_cast<std::size_t>(k)];
      s = ((fq + static_cast<float>(q * q)) - (f[static_cast<std::size_t>(p)] + static_cast<float>(p * p))) /
          static_cast<float>(2 * q - 2 * p);
      // The new parabola hides the top of the stack if it crosses it at or before that one's
      // start. For f = {0, 9, 1}, q = 1 crosses at 5; q = 2 crosses it at -2.5, removes it and
      // meets q = 0 at 1.25, giving d = {0, 1, 1}.
      if (s <= z[static_cast<std::size_t>(k)] && k > 0) {
        --k;
        continue;
      }
      break;
    }
    ++k;
    v[static_cast<std::size_t>(k)] = q;
    z[static_cast<std::size_t>(k)] = s;
    z[static_cast<std::size_t>(k) + 1] = kInf;
  }
  // z[k + 1] is where parabola k stops being lowest, so one forward walk finds the owner of each
  // q. The result goes to d because f[p] is still read for later cells.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q)) ++k;
    const int p = v[static_cast<std::size_t>(k)];
    d[static_cast<std::size_t>(q)] = static_cast<float>((q - p) * (q - p)) + f[static_cast<std::size_t>(p)];
  }
}

// Euclidean distance of every pixel to the nearest pixel where `feature`.
std::vector<float> Distances(const std::vector<std::uint8_t>& inside, int w, int h, bool feature) {
  constexpr float kInf = 1e20f;
  std::vector<float> grid(inside.size());
  for (std::size_t i = 0; i < inside.size(); ++i) grid[i] = (inside[i] != 0) == feature ? 0.0f : kInf;
  const int n = std::max(w, h);
  std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)),
      z(static_cast<std::size_t>(n) + 1);
  std::vector<int> v(static_cast<std::size_t>(n));
  auto at = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  // Columns first, leaving squared vertical distances; the rows then add the horizontal part. The
  // root waits until the end because the second pass needs squares: a feature 3 across and 4 down
  // gives 16, then 9 + 16 = 25, then 5.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[static_cast<std::size_t>(y)] = grid[at(x, y)];
    DistanceTransform1D(f, d, v, z, h);
    for (int y = 0; y < h; ++y) grid[at(x, y)] = d[static_cast<std::size_t>(y)];
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[static_cast<std::size_t>(x)] = grid[at(x, y)];
    DistanceTransform1D(f, d, v, z, w);
    for (int x = 0; x < w; ++x) grid[at(x, y)] = std::sqrt(d[static_cast<std::size_t>(x)]);
  }
  return grid;
}

}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::AddFace(FontRole role, const std::string& path) {
  auto face = std::make_unique<Face>();
  face->path = path;
  for (const auto& faces : faces_) {
    for (const auto& other : faces) {
      if (other->path == path) face->bytes = other->bytes;
    }
  }
  if (!face->bytes) {
    face->bytes = MappedFile::Open(path);
    if (!face->bytes) {
      Log::Warning("Font \"{}\" cannot be read", path);
      return false;
    }
  }
  const unsigned char* data = face->bytes->data();
  // A font's table directory alone is 12 bytes: anything shorter is not one.
  constexpr std::size_t kSmallestFont = 12;
  // The library gets a bare pointer without a length, so the size is tested before it reads the
  // header.
  const int offset = face->bytes->size() < kSmallestFont ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, data, offset)) {
    Log::Warning("Font \"{}\" is not a font", path);
    return false;
  }
  face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
  faces_[RoleIndex(role)].push_back(std::move(face));
  return true;
}

void FontAtlas::Release() {
  // Swapping with empty temporaries gives the memory back, which clear() would not do for a
  // vector. References handed out by Glyph end here.
  for (auto& faces : faces_) std::vector<std::unique_ptr<Face>>().swap(faces);
  std::unordered_map<std::uint64_t, GlyphInfo>().swap(glyphs_);
  std::vector<std::uint8_t>().swap(pixels_);
  ++version_;
}

std::size_t FontAtlas::faceCount(FontRole role) const { return faces_[RoleIndex(role)].size(); }

std::size_t FontAtlas::fontBytes() const {
  std::vector<const void*> counted;
  std::size_t bytes = 0;
  for (const auto& faces : faces_) {
    for (const auto& face : faces) {
      if (std::find(counted.begin(), counted.end(), face->bytes.get()) != counted.end()) continue;
      counted.push_back(face->bytes.get());
      bytes += face->bytes->size();
    }
  }
  return bytes;
}

bool FontAtlas::AddDefaultFaces(const std::string& directory) {
  // An empty directory stays empty, since adding a slash would turn a relative path into one from
  // the root.
  const std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  // Big rounded letters for titles and numbers, a clean rounded sans for the
  // rest, and a face with nearly every Latin glyph behind both.
  AddFace(FontRole::Title, dir + "CherryBomb-Regular.otf");
  AddFace(FontRole::Body, dir + "Dosis-Bold.otf");
  AddFace(FontRole::Title, dir + "NotoSans-Bold.ttf");
  AddFace(FontRole::Body, dir + "NotoSans-Bold.ttf");
  return faceCount(FontRole::Title) > 0 && faceCount(FontRole::Body) > 0;
}

int FontAtlas::FaceFor(FontRole role, char32_t codepoint) const {
  const auto& faces = faces_[RoleIndex(role)];
  for (std::size_t i = 0; i < faces.size(); ++i) {
    // Index 0 is the font's missing-glyph box, so it counts as not covered.
    if (stbtt_FindGlyphIndex(&faces[i]->info, static_cast<int>(codepoint)) != 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool FontAtlas::Covers(FontRole role, char32_t codepoint) const { return FaceFor(role, codepoint) >= 0; }

// Fills shelves from left to right, with a blank pixel between neighbours so that filtering does
// not mix them: a glyph 30 wide at x = 1 puts the next at x = 32. A full shelf is closed and the
// next starts below its tallest glyph. On false, x and y are left untouched.
bool FontAtlas::Pack(int w, int h, int* x, int* y) {
  if (w + 2 > kWidth) return false;
  if (shelfX_ + w + 1 > kWidth) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kHeight) return false;
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const GlyphInfo& FontAtlas::Glyph(FontRole role, char32_t codepoint) {
  // The entry exists before any work is done, so each early return below leaves a cached result.
  // References into an unordered_map survive later insertions, so a returned glyph stays valid
  // until Release.
  const auto [it, fresh] = glyphs_.try_emplace(Key(role, codepoint));
  GlyphInfo& g = it->second;
  if (!fresh) return g;

  const int faceIndex = FaceFor(role, codepoint);
  if (faceIndex < 0) return g;
  const Face& face = *faces_[RoleIndex(role)][static_cast<std::size_t>(faceIndex)];
  const int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
  g.face = faceIndex;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
  // Set before the blank and full cases, so the pen still moves past a glyph that has no bitmap.
  g.advance = static_cast<float>(advance) * face.emScale;

  // The distance field is measured on an outline drawn three times finer:
  // the font library's own distance fields leave out the cubic curves of
  // CFF outlines, and both of our faces are CFF.
  constexpr int kFine = 3;
  static_assert(kFine % 2 == 1, "a fine pixel sits at each coarse centre");
  const float fine = face.emScale * kBakeEm * kFine;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face.info, glyph, fine, fine, &x0, &y0, &x1, &y1);
  // Blank glyphs (the space) have no outline and need no bitmap.
  if (x1 <= x0 || y1 <= y0) return g;
  // Integer division truncates towards zero, which would cut off pixels left of the pen: -4 / 3 is
  // -1, but this gives -2.
  const auto floorDiv = [](int a) { return a >= 0 ? a / kFine : -((-a + kFine - 1) / kFine); };
  const int xoff = floorDiv(x0) - kPadding, yoff = floorDiv(y0) - kPadding;
  // Adding kFine - 1 rounds the far edge up. With x0 = -4 and x1 = 50, xoff is -7 and w is 17 + 5
  // + 7 = 29.
  const int w = floorDiv(x1 + kFine - 1) + kPadding - xoff;
  const int h = floorDiv(y1 + kFine - 1) + kPadding - yoff;
  const int fw = w * kFine, fh = h * kFine;
  std::vector<std::uint8_t> outline(static_cast<std::size_t>(fw) * static_cast<std::size_t>(fh), 0);
  const int ox = x0 - xoff * kFine, oy = y0 - yoff * kFine;
  stbtt_MakeGlyphBitmap(&face.info, outline.data() + static_cast<std::ptrdiff_t>(oy) * fw + ox, x1 - x0,
                        y1 - y0, fw, fine, fine, glyph);
  for (std::uint8_t& c : outline) c = c >= 128 ? 1 : 0;
  const std::vector<float> toInside = Distances(outline, fw, fh, true);
  const std::vector<float> toOutside = Distances(outline, fw, fh, false);

  int x = 0, y = 0;
  if (!Pack(w, h, &x, &y)) {
    if (!fullLogged_) {
      Log::Warning("Font atlas is full; further glyphs are not drawn");
      fullLogged_ = true;
    }
    // The entry stays unbaked in the cache, so this glyph is not tried again.
    return g;
  }
  // The bitmap grows by rows as shelves fill, with a blank row under the
  // lowest glyph for the filter to reach; a run's texts fill a fraction.
  const std::size_t rows = static_cast<std::size_t>(y + h + 1);
  if (pixels_.size() < rows * kWidth) pixels_.resize(rows * kWidth, 0);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      // The fine pixel at the coarse pixel's centre.
      const std::size_t i = static_cast<std::size_t>(row * kFine + kFine / 2) * static_cast<std::size_t>(fw) +
                            static_cast<std::size_t>(col * kFine + kFine / 2);
      // Distances run between pixel centres while the edge lies midway, hence the half: pixels on
      // either side of it get -0.5 and 0.5 instead of -1 and 1.
      const float fineDistance = outline[i] ? -(toOutside[i] - 0.5f) : toInside[i] - 0.5f;
      const float distance = fineDistance / kFine;  // coarse pixels, outward positive
      // One pixel outside gives 128 - 25.6 = 102.4, five outside give 0, and five inside reach 256
      // and are clamped to 255.
      const float value = std::clamp(kOnEdge - distance * kDistanceScale, 0.0f, 255.0f);
      pixels_[static_cast<std::size_t>(y + row) * kWidth + static_cast<std::size_t>(x + col)] =
          static_cast<std::uint8_t>(std::lround(value));
    }
  }

  // The bitmap's offsets are pixels with y down from the baseline.
  g.planeMin = Vector2(static_cast<float>(xoff), -static_cast<float>(yoff + h)) / kBakeEm;
  // The row offsets count downwards, so signs flip and the top row becomes the maximum: yoff = -30
  // gives 30 / 40 = 0.75 em. uvMin therefore belongs to planeMin.x and planeMax.y.
  g.planeMax = Vector2(static_cast<float>(xoff + w), -static_cast<float>(yoff)) / kBakeEm;
  const Vector2 texel(1.0f / kWidth, 1.0f / kHeight);
  g.uvMin = Vector2(static_cast<float>(x), static_cast<float>(y)) * texel;
  g.uvMax = Vector2(static_cast<float>(x + w), static_cast<float>(y + h)) * texel;
  g.baked = true;
  ++version_;
  return g;
}

float FontAtlas::Kerning(FontRole role, char32_t a, char32_t b) const {
  const int fa = FaceFor(role, a);
  if (fa < 0 || fa != FaceFor(role, b)) return 0.0f;
  const Face& face = *faces_[RoleIndex(role)][static_cast<std::size_t>(fa)];
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(a), static_cast<int>(b))) *
         face.emScale;
}

FontMetrics FontAtlas::metrics(FontRole role) const {
  const auto& faces = faces_[RoleIndex(role)];
  FontMetrics m;
  // A role without faces reports the defaults of FontMetrics, so its line height is 1 em rather
  // than 0.
  if (faces.empty()) return m;
  const Face& face = *faces.front();
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  m.ascent = static_cast<float>(ascent) * face.emScale;
  m.descent = static_cast<float>(descent) * face.emScale;
  m.lineGap = static_cast<float>(gap) * face.emScale;
  return m;
}

}  // namespace engine
