/*
 * Draws the UI icons from distance functions into one bitmap of grey and alpha when the atlas is
 * constructed. Icons() describes each as a stack of layers, outline first; the constructor samples
 * the stack at the pixels of a cell, blends from the bottom up and stores the cell's name and
 * texture region. Both lists grow in step, and Find relies on their equal indices.
 */
#include "engine/render/ui/SpriteAtlas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// Icons are signed distance functions on a cell from -1 to 1, y up; the
// bitmap samples them with a pixel of antialiasing.
using Shape = std::function<float(Vector2)>;

float Circle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }

// `half` includes the rounding: the radius is taken off first and added back as distance, so half
// 0.2 with radius 0.06 has a core of 0.14. The first term measures outside the core, the second is
// the negative depth inside it.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
  const Vector2 q = glm::abs(p - c) - half + Vector2(radius);
  return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
  const Vector2 pa = p - a, ba = b - a;
  // Nearest point along the segment, 0 at a and 1 at b, clamped so that the ends come out round.
  // The two points must differ, or this divides by zero.
  const float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - r;
}

// Any simple polygon.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vector2 e = v[j] - v[i];
    const Vector2 w = p - v[i];
    const Vector2 b = w - e * math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::dot(b, b));
    // Each edge that a horizontal ray from p crosses flips the sign, so an odd number means
    // inside, for either winding. One comparison includes equality and the other does not, so a
    // ray through a corner shared by two edges still counts right.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A band of a ring within `halfAngle` radians of the +x axis.
float Arc(Vector2 p, Vector2 c, float radius, float thickness, float halfAngle) {
  const Vector2 q = p - c;
  const float ring = std::abs(glm::length(q) - radius) - thickness;
  // The excess angle times the distance from the centre is a length, comparable with the ring's;
  // the larger of the two cuts the ring to the wedge. `thickness` is half the band: radius 0.34
  // with 0.07 covers 0.27 to 0.41.
  const float angle = (std::abs(std::atan2(q.y, q.x)) - halfAngle) * glm::length(q);
  return std::max(ring, angle);
}

float Union(std::initializer_list<float> ds) { return std::min(ds); }

std::vector<Vector2> Star(float outer, float inner, Vector2 c) {
  std::vector<Vector2> v;
  for (int i = 0; i < 10; ++i) {
    // Starts at the top, a quarter turn from +x, and steps by 36 degrees, alternating tips and
    // notches.
    const float a = 1.5707963f + static_cast<float>(i) * 0.6283185f;
    const float r = (i % 2 == 0) ? outer : inner;
    v.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
  }
  return v;
}

struct Layer {
  Shape shape;
  float shade;  // grey level; the lower part of every fill is a little darker
  bool gradient = true;
};

struct Icon {
  const char* name;
  std::vector<Layer> layers;  // bottom first; the first is the outline
};

constexpr float kOutline = 0.09f;
constexpr float kInk = 0.16f;

// The outline is the body grown by kOutline in flat ink, and the body then covers its middle.
// Details go on top and must stay within that outline, because the constructor skips pixels it
// does not reach.
Icon Outlined(const char* name, const Shape& body, std::vector<Layer> details = {}) {
  Icon icon{name, {{[body](Vector2 p) { return body(p) - kOutline; }, kInk, false}, {body, 1.0f}}};
  for (Layer& l : details) icon.layers.push_back(std::move(l));
  return icon;
}

Shape Speaker() {
  // Static, so the returned function can use it after this call without capturing it.
  static const std::vector<Vector2> cone{{-0.4f, 0.22f}, {0.02f, 0.56f}, {0.02f, -0.56f}, {-0.4f, -0.22f}};
  return [](Vector2 p) {
    return Union({Box(p, {-0.55f, 0.0f}, {0.2f, 0.24f}, 0.06f), Polygon(p, cone) - 0.04f});
  };
}

std::vector<Icon> Icons() {
  std::vector<Icon> icons;
  const std::vector<Vector2> star = Star(0.36f, 0.15f, {0.0f, -0.02f});
  icons.push_back(Outlined("UI/Coin",
                           [](Vector2 p) {
                             return Circle(p, {0.0f, 0.0f}, 0.8f);
                           },
                           {{[](Vector2 p) {
                               // Only a ring from 0.54 to 0.6 stays visible, as the next disc
                               // covers the middle.
                               return Circle(p, {0.0f, 0.0f}, 0.6f);
                             },
                             0.8f},
                            {[](Vector2 p) {
                               return Circle(p, {0.0f, 0.0f}, 0.54f);
                             },
                             0.96f},
                            {[star](Vector2 p) { return Polygon(p, star) - 0.03f; }, 0.74f},
                            // A glint on the rim at the upper left.
                            {[](Vector2 p) {
                               // Turns the upper left onto +x, where Arc is centred: (-0.7071,
                               // 0.7071) becomes (1, 0).
                               const Vector2 q(-p.x * 0.7071f + p.y * 0.7071f,
                                               -p.x * 0.7071f - p.y * 0.7071f);
                               return Arc(q, {0.0f, 0.0f}, 0.7f, 0.04f, 0.5f);
                             },
                             1.0f, false}}));
  static const std::vector<Vector2> head{{0.0f, 0.8f}, {-0.72f, 0.0f}, {0.72f, 0.0f}};
  icons.push_back(Outlined("UI/Arrow", [](Vector2 p) {
    return Union({Polygon(p, head) - 0.06f, Box(p, {0.0f, -0.4f}, {0.26f, 0.46f}, 0.08f)});
  }));
  icons.push_back(Outlined("UI/Pause", [](Vector2 p) {
    return Union({Box(p, {-0.3f, 0.0f}, {0.17f, 0.6f}, 0.08f), Box(p, {0.3f, 0.0f}, {0.17f, 0.6f}, 0.08f)});
  }));
  const Shape speaker = Speaker();
  icons.push_back(Outlined("UI/SoundOn", [speaker](Vector2 p) {
    return Union(
        {speaker(p), Arc(p, {0.0f, 0.0f}, 0.34f, 0.07f, 0.8f), Arc(p, {0.0f, 0.0f}, 0.62f, 0.07f, 0.85f)});
  }));
  icons.push_back(Outlined("UI/SoundOff", [speaker](Vector2 p) {
    return Union({speaker(p), Capsule(p, {0.28f, 0.26f}, {0.76f, -0.26f}, 0.08f),
                  Capsule(p, {0.28f, -0.26f}, {0.76f, 0.26f}, 0.08f)});
  }));
  icons.push_back(Outlined("UI/Tick", [](Vector2 p) {
    // The strokes share an end point, so their round caps join into one corner.
    return Union({Capsule(p, {-0.6f, 0.02f}, {-0.18f, -0.44f}, 0.14f),
                  Capsule(p, {-0.18f, -0.44f}, {0.62f, 0.52f}, 0.14f)});
  }));
  icons.push_back(Outlined("UI/Cross", [](Vector2 p) {
    return Union(
        {Capsule(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.15f), Capsule(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.15f)});
  }));
  const std::vector<Vector2> bigStar = Star(0.86f, 0.4f, {0.0f, -0.04f});
  icons.push_back(Outlined("UI/Star", [bigStar](Vector2 p) { return Polygon(p, bigStar) - 0.04f; }));
  return icons;
}

}  // namespace

SpriteAtlas::SpriteAtlas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight * kChannels, 0) {
  const std::vector<Icon> icons = Icons();
  const float pixelsPerUnit = kCell * 0.5f;
  for (std::size_t n = 0; n < icons.size(); ++n) {
    const int cx = static_cast<int>(n) % kColumns, cy = static_cast<int>(n) / kColumns;
    for (int row = 0; row < kCell; ++row) {
      for (int col = 0; col < kCell; ++col) {
        // Samples at pixel centres, with y flipped because row 0 is the top.
        const Vector2 p((static_cast<float>(col) + 0.5f) / pixelsPerUnit - 1.0f,
                        1.0f - (static_cast<float>(row) + 0.5f) / pixelsPerUnit);
        // Straight colour "over" each layer in turn.
        float grey = 0.0f, alpha = 0.0f;
        for (const Layer& layer : icons[n].layers) {
          // Distance in pixels turned into coverage: 1 from half a pixel inside, 0.5 on the edge,
          // 0 from half a pixel outside.
          const float cover = math::Clamp01(0.5f - layer.shape(p) * pixelsPerUnit);
          // Every detail lies within the outline, the first layer.
          if (cover <= 0.0f && &layer == &icons[n].layers.front()) break;
          if (cover <= 0.0f) continue;
          float shade = layer.shade;
          // Full shade above y = 0.1, fading to 0.84 of it at y = -0.8 and below.
          if (layer.gradient) shade *= 1.0f - 0.16f * math::Clamp01((0.1f - p.y) / 0.9f);
          // Cover is above zero here, so `a` is too and can be divided by. Shade 1 at half cover
          // over opaque ink gives 0.5 + 0.16 * 0.5 = 0.58.
          const float a = cover + alpha * (1.0f - cover);
          grey = (shade * cover + grey * alpha * (1.0f - cover)) / a;
          alpha = a;
        }
        const std::size_t at = (static_cast<std::size_t>(cy * kCell + row) * kWidth +
                                static_cast<std::size_t>(cx * kCell + col)) *
                               kChannels;
        pixels_[at] = static_cast<std::uint8_t>(std::lround(grey * 255.0f));
        pixels_[at + 1] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      }
    }
    names_.emplace_back(icons[n].name);
    // Half a texel in from the cell's edges, so filtering never reads a neighbour.
    const Vector2 texel(1.0f / kWidth, 1.0f / kHeight);
    const Vector2 corner(static_cast<float>(cx * kCell), static_cast<float>(cy * kCell));
    regions_.push_back(
        {(corner + Vector2(0.5f)) * texel, (corner + Vector2(static_cast<float>(kCell) - 0.5f)) * texel});
  }
}

// Null for an unknown name. The pointer leads into regions_, so it must not outlive the atlas.
const SpriteRegion* SpriteAtlas::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return &regions_[i];
  }
  return nullptr;
}

}  // namespace engine
