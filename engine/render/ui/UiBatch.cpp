/*
 * Walks the canvases of a scene and turns their widgets into quads, four vertices and six indices
 * each. Build empties the buffers and adds the canvases from the lowest up, so that later quads
 * lie over earlier ones. AddCanvas stores the screen size and scaling that the rest of the walk
 * reads, then Visit recurses through the objects, handing down placement, alpha, the sinking of
 * held buttons and whether a slider is above. The drawing methods work in canvas units; Emit
 * converts to pixels, drops what is off the screen and appends the rest.
 */
#include "engine/render/ui/UiBatch.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Panel.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Selectable.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/WidgetGroup.hpp"
#include "engine/widgets/WidgetSystem.hpp"

namespace engine {

namespace {

// In reference units unless said otherwise.
constexpr float kCornerRadius = 24.0f;
constexpr float kLipDepth = 8.0f;    // a button's darker base below it
constexpr float kPressDepth = 5.0f;  // how far a held button (and its label) sinks
constexpr float kLipShade = 0.62f;
constexpr float kPressedShade = 0.9f;
// Translucent buttons (a whole-screen tap area, say) are drawn flat.
constexpr float kSolidAlpha = 0.5f;
constexpr float kGlossAlpha = 0.16f;
const Vector3 kDisabledGrey{0.55f, 0.56f, 0.6f};
const Vector4 kTitleRim{0.12f, 0.08f, 0.2f, 0.9f};
const Vector4 kBodyShadow{0.0f, 0.0f, 0.0f, 0.45f};

constexpr float kInf = std::numeric_limits<float>::infinity();

// Spanning one axis is enough, so a bar along an edge gets square corners too. Half a unit of
// tolerance absorbs rounding in the placement.
bool SpansCanvas(const Rect& r, Vector2 canvasSize) {
  return (r.min.x <= 0.5f && r.max.x >= canvasSize.x - 0.5f) ||
         (r.min.y <= 0.5f && r.max.y >= canvasSize.y - 0.5f);
}

// Half the shorter side is the largest radius whose corners do not overlap: a 200 by 30 box gets
// 15 instead of 24. A pill takes that half at any size.
float CornerFor(const Rect& r, bool pill) {
  const float half = 0.5f * std::min(r.width(), r.height());
  return pill ? half : std::min(kCornerRadius, half);
}

// Clamped before the cast, which would otherwise wrap values outside 0 to 1; 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

// A rectangle narrower than twice `by` comes out with a negative size, which the caller must check
// for.
Rect Inset(const Rect& r, float by) { return {r.min + Vector2(by), r.max - Vector2(by)}; }

}  // namespace

// Carries canvas units to screen pixels: the turn of the widget and of its
// parents, a held button's sinking, then the canvas's scale.
struct UiBatch::Frame {
  // Points at the batch's own scaling_, so a Frame holds only while its canvas is being walked.
  const CanvasScaling* scaling = nullptr;
  RectTurn turn;
  Vector2 shift{0.0f};

  // The shift is added after the turn, so it runs straight along the canvas axes even for a turned
  // widget.
  Vector2 ToScreen(Vector2 p) const { return scaling->CanvasToScreen(turn.Apply(p) + shift); }
  float scale() const { return scaling->scale; }
};

// The vectors keep their capacity for the next frame. missingSprites_ is left alone, so a missing
// sprite is not reported again after a rebuild.
void UiBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  stats_ = {};
}

void UiBatch::Build(Scene& scene, Vector2 screenPixels) {
  Clear();
  const std::vector<Canvas*>& topDown = scene.Extension<WidgetSystem>().CanvasesTopDown();
  for (auto it = topDown.rbegin(); it != topDown.rend(); ++it) {
    Canvas* canvas = *it;
    if (!canvas->isActiveAndEnabled() || canvas->sceneObject().isDestroyed()) continue;
    AddCanvas(*canvas, screenPixels);
  }
}

// Appends to what is already in the batch, so canvases added one after another stack up in call
// order.
void UiBatch::AddCanvas(Canvas& canvas, Vector2 screenPixels) {
  screen_ = screenPixels;
  scaling_ = canvas.ScalingFor(screenPixels);
  SceneObject& root = canvas.sceneObject();
  if (!root.activeInHierarchy()) return;
  ++stats_.canvases;
  RectPlacement placement;
  // The root object fills the whole canvas; a RectTransform of its own is not consulted.
  placement.local = {Vector2(0.0f), scaling_.size};
  placement.safe = scaling_.safe;
  const Transform* above = root.transform().parent();
  // Starts from the alpha above the canvas, because Visit multiplies in the root's own group;
  // starting at the root would count that group twice.
  Visit(root, placement, above ? WidgetGroup::AlphaOf(above->sceneObject()) : 1.0f, false, Vector2(0.0f));
}

// Draws the object's own graphics, then its children, then a slider's knob, so each lies over the
// one before.
void UiBatch::Visit(SceneObject& object, const RectPlacement& placement, float alpha, bool inSlider,
                    Vector2 shift) {
  // Nested groups multiply: 0.5 inside 0.5 leaves 0.25 for what lies below.
  if (const WidgetGroup* g = object.GetComponent<WidgetGroup>(); g && g->enabled()) {
    alpha *= math::Clamp01(g->alpha);
  }
  // A group faded out hides its whole subtree.
  if (alpha <= 0.0f) {
    ++stats_.culled;
    return;
  }
  Frame frame;
  frame.scaling = &scaling_;
  frame.turn = placement.turn;
  frame.shift = shift;
  const Rect rect = placement.canvasRect();

  const Slider* slider = nullptr;
  bool sinks = false;
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (const auto* s = dynamic_cast<const Slider*>(c.get())) slider = s;
    const auto* graphic = dynamic_cast<const Graphic*>(c.get());
    if (!graphic) continue;
    Vector4 color = graphic->color;
    color.a *= alpha;
    if (color.a <= 0.0f) {
      ++stats_.culled;
      continue;
    }
    if (const auto* image = dynamic_cast<const Image*>(graphic)) {
      // The call stands before the ||, since the other order would skip drawing further images
      // once `sinks` is true.
      sinks = DrawImage(*image, frame, rect, color, inSlider || slider) || sinks;
    } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
      DrawText(*text, frame, placement, color);
    } else if (dynamic_cast<const Panel*>(graphic)) {
      ++stats_.panels;
      const bool square = SpansCanvas(rect, scaling_.size);
      RoundedBox(frame, rect, square ? 0.0f : CornerFor(rect, inSlider), color);
    }
  }
  if (slider) ++stats_.sliders;

  // Only the children get the extra shift; DrawImage sinks the button's face itself. Shifts add up
  // through nested held buttons.
  const Vector2 childShift = sinks ? shift + Vector2(0.0f, -kPressDepth) : shift;
  for (const Transform* t : object.transform().children()) {
    SceneObject& child = t->sceneObject();
    if (!child.activeInHierarchy() || child.isDestroyed()) continue;
    // A nested canvas is drawn as a root of its own, in its own order.
    if (child.GetComponent<Canvas>()) continue;
    const RectTransform* r = child.GetComponent<RectTransform>();
    // A child without a RectTransform passes its parent's placement on unchanged, so its own
    // children are placed in the same box.
    Visit(child, r ? r->PlaceIn(placement) : placement, alpha, inSlider || slider, childShift);
  }
  // A slider that is not interactable gets no knob.
  if (slider && slider->IsInteractable()) DrawKnob(*slider, frame, rect, alpha);
}

bool UiBatch::DrawImage(const Image& image, const Frame& frame, const Rect& rect, Vector4 color,
                        bool inSlider) {
  // A fill shows the part from the left or the bottom; the rest is cut off
  // the quad, so rounded ends stay where the whole image has them.
  Rect clip{Vector2(-kInf), Vector2(kInf)};
  const float fill = image.fillAmount();
  // For a box from x = 100 to 300 and a fill of 0.25, the cut falls at 150.
  if (image.fill == ImageFill::Horizontal) clip.max.x = rect.min.x + rect.width() * fill;
  if (image.fill == ImageFill::Vertical) clip.max.y = rect.min.y + rect.height() * fill;
  const bool clipped = image.fill != ImageFill::None && fill < 1.0f;
  // An empty fill draws nothing, and answers false so that the children stay in place.
  if (clipped && fill <= 0.0f) return false;

  if (!image.sprite.empty()) {
    if (const SpriteRegion* region = sprites_.Find(image.sprite)) {
      ++stats_.sprites;
      Rect quad = rect;
      Vector2 uvMin = region->uvMin, uvMax = region->uvMax;
      if (clipped && image.fill == ImageFill::Horizontal) {
        quad.max.x = clip.max.x;
        // The texture is cut by the same fraction as the quad, so the sprite is uncovered rather
        // than squeezed.
        uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * fill;
      } else if (clipped) {
        quad.max.y = clip.max.y;
        // v runs down the bitmap, so the bottom part is the one next to uvMax.y: with v from 0 to
        // 0.5 and a fill of 0.25, uvMin.y becomes 0.375.
        uvMin.y = uvMax.y - (uvMax.y - uvMin.y) * fill;
      }
      TexturedQuad(frame, quad, uvMin, uvMax, color, UiMode::Sprite);
      return false;
    }
    // insert reports true only for a new name, which gives one warning per name instead of one per
    // frame. The image then goes on to be drawn as a box.
    if (missingSprites_.insert(image.sprite).second) {
      Log::Warning("No sprite \"{}\" for image \"{}\"; drawn as a plain box", image.sprite,
                   image.sceneObject().name());
    }
  }

  const Selectable* selectable = image.GetComponent<Button>();
  if (!selectable) selectable = image.GetComponent<Toggle>();
  const bool square = SpansCanvas(rect, scaling_.size);
  const float radius = square ? 0.0f : CornerFor(rect, inSlider);
  if (!selectable || inSlider || color.a < kSolidAlpha) {
    ++stats_.panels;
    RoundedBox(frame, rect, radius, color, 0.0f, clipped ? &clip : nullptr);
    return false;
  }

  ++stats_.buttons;
  Vector4 face = color;
  if (!selectable->IsInteractable()) {
    // Moves the colour 60% of the way to grey: a white face gets a red of 0.4 + 0.6 * 0.55 = 0.73.
    face = Vector4(glm::mix(Vector3(color), kDisabledGrey, 0.6f), color.a * 0.85f);
  }
  const bool pressed = selectable->isPressed();
  if (pressed) face = Vector4(Vector3(face) * kPressedShade, face.a);
  // Derived from the final face colour, so the lip turns grey or darkens along with the face.
  const Vector4 lip(Vector3(face) * kLipShade, face.a);
  // The lip keeps the unpressed frame while the face drops towards it: on an upright button 8
  // units of lip show below the face, and 3 while it is held.
  Frame base = frame;
  Rect lipRect = rect;
  lipRect.min.y -= kLipDepth;
  lipRect.max.y -= kLipDepth;
  RoundedBox(base, lipRect, radius, lip);
  Frame top = frame;
  // Must be the same depth as the shift Visit gives the children, or the label would slide over
  // the face.
  if (pressed) top.shift.y -= kPressDepth;
  RoundedBox(top, rect, radius, face);
  // A soft gloss over the upper half.
  Rect gloss = Inset(rect, 6.0f);
  // On a button from y = 0 to 100 the gloss runs from 54 to 94. Below a height of about 13 units
  // the inset leaves nothing, hence the test that follows.
  gloss.min.y = rect.center().y + rect.height() * 0.04f;
  if (gloss.width() > 0.0f && gloss.height() > 0.0f) {
    RoundedBox(top, gloss, std::max(0.0f, radius - 6.0f), Vector4(1.0f, 1.0f, 1.0f, kGlossAlpha * face.a));
  }
  return pressed;
}

void UiBatch::DrawText(const Text& text, const Frame& frame, const RectPlacement& placement, Vector4 color) {
  if (text.text.empty()) return;
  if (fonts_.faceCount(text.font) == 0) return;
  // Sizing uses text_ as scratch, so it has to come before Layout fills the same block with the
  // lines and quads to draw.
  const float size = TextLayout::DrawnSize(fonts_, text, placement, text_);
  if (size <= 0.0f) return;
  ++stats_.texts;
  TextLayout::Layout(fonts_, text.font, size, placement.canvasRect(), text.alignment, text.text, text_);
  const bool title = text.font == FontRole::Title;
  // The rim or shadow of every glyph first, so none lies over a neighbour.
  const Vector4 under = title ? kTitleRim : kBodyShadow;
  // The under-layer fades with the text: at half alpha a title's rim has 0.45 instead of 0.9.
  const Vector4 underColor(Vector3(under), under.a * color.a);
  Frame low = frame;
  // The drop is in proportion to the size, so the look holds at any scale: a title at 50 units
  // drops its rim by 2.
  low.shift.y -= size * (title ? 0.04f : 0.05f);
  const float threshold = title ? 0.3f : 0.44f;
  const float blur = title ? 0.02f : 0.1f;
  for (const GlyphQuad& g : text_.quads) {
    TexturedQuad(low, {g.min, g.max}, g.uvMin, g.uvMax, underColor, UiMode::Glyph, threshold, blur);
  }
  for (const GlyphQuad& g : text_.quads) {
    TexturedQuad(frame, {g.min, g.max}, g.uvMin, g.uvMax, color, UiMode::Glyph, 0.5f, 0.0f);
  }
  // Counts each glyph once, though it is sent as two quads.
  stats_.glyphs += text_.quads.size();
}

void UiBatch::DrawKnob(const Slider& slider, const Frame& frame, const Rect& rect, float alpha) {
  const bool vertical =
      slider.direction == SliderDirection::BottomToTop || slider.direction == SliderDirection::TopToBottom;
  const bool reversed =
      slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom;
  // Measured from the left or bottom end. A right-to-left slider at 0.25 gives 0.75, which puts
  // the knob at x = 250 on a track from 100 to 300.
  const float t = reversed ? 1.0f - slider.value() : slider.value();
  Vector2 centre = rect.center();
  const int axis = vertical ? 1 : 0;
  centre[axis] = rect.min[axis] + rect.size()[axis] * t;
  // The knob is one and a half times as wide as the track is thick, and at either end half of it
  // stands out beyond the track.
  const float radius = 0.75f * (vertical ? rect.width() : rect.height());
  const Rect knob{centre - Vector2(radius), centre + Vector2(radius)};
  Frame low = frame;
  low.shift.y -= radius * 0.25f;
  RoundedBox(low, knob, radius, Vector4(0.0f, 0.0f, 0.0f, 0.35f * alpha), radius * 0.3f);
  RoundedBox(frame, knob, radius, Vector4(1.0f, 1.0f, 1.0f, alpha));
}

void UiBatch::RoundedBox(const Frame& frame, const Rect& rect, float radius, Vector4 color, float softness,
                         const Rect* clip) {
  if (rect.width() <= 0.0f || rect.height() <= 0.0f) return;
  const float s = frame.scale();
  // Room for the antialiased edge or the blur beyond the box.
  const float margin = softness + 1.5f / s;
  Rect quad{rect.min - Vector2(margin), rect.max + Vector2(margin)};
  if (clip) {
    // Clipping follows the margin, so a cut side ends sharply while the other sides keep room for
    // their soft edge.
    quad.min = glm::max(quad.min, clip->min);
    quad.max = glm::min(quad.max, clip->max);
    if (quad.width() <= 0.0f || quad.height() <= 0.0f) return;
  }
  const Vector2 c = rect.center();
  // Offsets are taken from the centre of the whole box, not of the clipped quad, so a cut leaves
  // the rest of the shape where it was. They are not turned, so the shape rotates with its
  // corners.
  const Vector2 uv[4] = {(quad.min - c) * s, (Vector2(quad.max.x, quad.min.y) - c) * s, (quad.max - c) * s,
                         (Vector2(quad.min.x, quad.max.y) - c) * s};
  const Vector2 half = rect.size() * 0.5f * s;
  const float params[4] = {half.x, half.y, radius * s, std::max(1.0f, softness * s)};
  Emit(frame, quad, uv, color, params, UiMode::Shape);
}

void UiBatch::TexturedQuad(const Frame& frame, const Rect& rect, Vector2 uvMin, Vector2 uvMax, Vector4 color,
                           UiMode mode, float p0, float p1) {
  // Bitmaps run top-down; the quad's first corner is its bottom-left.
  const Vector2 uv[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
  const float params[4] = {p0, p1, 0.0f, 0.0f};
  Emit(frame, rect, uv, color, params, mode);
}

bool UiBatch::Emit(const Frame& frame, const Rect& rect, const Vector2 (&uv)[4], Vector4 color,
                   const float (&params)[4], UiMode mode) {
  // Counter-clockwise from the bottom left; the callers list their uv in the same order.
  const Vector2 corners[4] = {frame.ToScreen(rect.min), frame.ToScreen({rect.max.x, rect.min.y}),
                              frame.ToScreen(rect.max), frame.ToScreen({rect.min.x, rect.max.y})};
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Tests the box around the turned corners, so a slanted quad just outside a screen corner may
  // still be kept. One that only touches the edge is kept as well.
  if (hi.x < 0.0f || hi.y < 0.0f || lo.x > screen_.x || lo.y > screen_.y) {
    ++stats_.culled;
    return false;
  }
  // Taken before the four vertices are added, since the indices count from the first of them: the
  // second quad uses 4, 5, 6 and 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    UiVertex v{};
    v.x = corners[i].x;
    v.y = corners[i].y;
    v.u = uv[i].x;
    v.v = uv[i].y;
    v.color[0] = Byte(color.r);
    v.color[1] = Byte(color.g);
    v.color[2] = Byte(color.b);
    v.color[3] = Byte(color.a);
    // The parameters and the mode are equal at all four corners, so interpolation across the quad
    // leaves them unchanged.
    v.p0 = params[0];
    v.p1 = params[1];
    v.p2 = params[2];
    v.p3 = params[3];
    v.mode = static_cast<float>(mode);
    vertices_.push_back(v);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  ++stats_.quads;
  return true;
}

}  // namespace engine
