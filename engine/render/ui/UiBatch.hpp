#pragma once
// What the UI draws in a frame, worked out without GL: every live canvas,
// lowest first, and within one the widgets in hierarchy order (a parent
// under its children), as quads in screen pixels. Everything shares one
// vertex format and one shader, so the whole UI is a single draw call.
//
// The look is the renderer's: panels and buttons are rounded, buttons
// stand on a darker lip and sink into it while pressed, sliders are pills,
// texts carry a dark rim (titles) or a soft shadow (body) that keeps them
// readable over the 3D scene. A widget turned about z turns about its own
// pivot and takes its children round with it.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ui/FontAtlas.hpp"
#include "engine/render/ui/SpriteAtlas.hpp"
#include "engine/render/ui/TextLayout.hpp"
#include "engine/widgets/CanvasScaling.hpp"
#include "engine/widgets/Rect.hpp"

namespace engine {

class Canvas;
class Image;
class Slider;
class Scene;
class SceneObject;

enum class UiMode { Shape = 0, Glyph = 1, Sprite = 2 };

// Laid out as the UI shader's attributes read it.
struct UiVertex {
  float x, y;  // screen pixels from the bottom-left
  // Shapes: the point relative to the shape's centre, in pixels; glyphs and
  // sprites: texture coordinates.
  float u, v;
  std::uint8_t color[4];  // straight RGBA
  // Shapes: half size and corner radius in pixels, and the edge's softness
  // (1 pixel is crisp, more is a blurred shadow). Glyphs: the distance
  // field's threshold and extra blur; the rest unused.
  float p0, p1, p2, p3;
  float mode;
};

struct UiBatchStats {
  std::size_t canvases = 0;
  std::size_t panels = 0;   // plain rounded rectangles (panels, images without a sprite)
  std::size_t buttons = 0;  // images of buttons and toggles
  std::size_t sprites = 0;
  std::size_t texts = 0;
  std::size_t glyphs = 0;
  std::size_t sliders = 0;
  std::size_t culled = 0;  // graphics wholly off the screen or fully transparent
  std::size_t quads = 0;
};

class UiBatch {
 public:
  // Quads a widget makes, for those who count them.
  static constexpr int kButtonQuads = 3;  // lip, face, gloss
  static constexpr int kGlyphQuads = 2;   // rim or shadow, then the glyph
  static constexpr int kKnobQuads = 2;    // shadow, knob

  UiBatch(FontAtlas& fonts, const SpriteAtlas& sprites) : fonts_(fonts), sprites_(sprites) {}

  // Every live canvas of the scene, as they lie on a screen of `screenPixels`.
  void Build(Scene& scene, Vector2 screenPixels);
  void Clear();
  void AddCanvas(Canvas& canvas, Vector2 screenPixels);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const UiBatchStats& stats() const { return stats_; }

 private:
  struct Frame;
  void Visit(SceneObject& object, const RectPlacement& placement, float alpha, bool inSlider, Vector2 shift);
  // Answers whether it drew a button, whose children then sink with it.
  bool DrawImage(const Image& image, const Frame& frame, const Rect& rect, Vector4 color, bool inSlider);
  void DrawText(const Text& text, const Frame& frame, const RectPlacement& placement, Vector4 color);
  void DrawKnob(const Slider& slider, const Frame& frame, const Rect& rect, float alpha);
  // A rounded box over `rect` (canvas units); `clip` cuts the quad (image fills).
  void RoundedBox(const Frame& frame, const Rect& rect, float radius, Vector4 color, float softness = 0.0f,
                  const Rect* clip = nullptr);
  void TexturedQuad(const Frame& frame, const Rect& rect, Vector2 uvMin, Vector2 uvMax, Vector4 color,
                    UiMode mode, float p0 = 0.0f, float p1 = 0.0f);
  // False when the quad lies wholly off the screen.
  bool Emit(const Frame& frame, const Rect& rect, const Vector2 (&uv)[4], Vector4 color,
            const float (&params)[4], UiMode mode);

  FontAtlas& fonts_;
  const SpriteAtlas& sprites_;
  CanvasScaling scaling_;
  Vector2 screen_{0.0f};
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  TextBlock text_;
  UiBatchStats stats_;
  std::set<std::string> missingSprites_;
};

}  // namespace engine
