/*
 * Builds one indexed triangle list in memory from particles and trails. Build empties both
 * vectors, then adds a quad for each visible particle and a run of vertex pairs for each trail
 * piece. Indices are absolute positions in the shared vertex list, so the list's size is read
 * before new corners go in. Particles come first, so trails are drawn after them.
 */
#include "engine/render/EffectMesh.hpp"

#include "engine/fx/EffectSet.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/fx/TrailRenderer.hpp"

#include <cmath>

namespace engine {

namespace {

EffectGlyph GlyphOf(ParticleGlyph glyph) {
  return glyph == ParticleGlyph::Star ? EffectGlyph::Star : EffectGlyph::Dot;
}

// Shorter than this a ribbon's segment has no direction of its own.
constexpr float kShortest = 1e-4f;

}  // namespace

void EffectMesh::Build(const EffectSet& effects, const CameraMatrices& camera, float now) {
  vertices_.clear();
  indices_.clear();

  // The camera's own right and up, in the world: rows of the view's turn.
  const Vector3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
  const Vector3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
  for (const ParticleSystem* system : effects.systems()) {
    const EffectGlyph glyph = GlyphOf(system->glyph);
    for (const Particle& particle : system->particles()) {
      const ParticleLook look = system->LookOf(particle);
      if (look.size <= 0.0f || look.color.a <= 0.0f) continue;
      const float half = look.size * 0.5f;
      AddQuad(look.position, right * half, up * half, look.color, glyph);
    }
  }

  for (const TrailRenderer* trail : effects.trails()) {
    const auto& points = trail->points();
    const float half = trail->width * 0.5f;
    std::size_t start = 0;
    while (start < points.size()) {
      // The flag on the piece's first point is not read, so end is at least start + 1 and the loop
      // advances: five points with the flag on the third give [0, 2) and [2, 5).
      std::size_t end = start + 1;
      while (end < points.size() && !points[end].startsPiece) ++end;
      // A piece [start, end) of two points or more is a ribbon.
      Vector3 side(0.0f);
      for (std::size_t i = start; end - start >= 2 && i < end; ++i) {
        // At either end of a piece the point stands in for its missing neighbour.
        const Vector3& before = points[i > start ? i - 1 : i].position;
        const Vector3& after = points[i + 1 < end ? i + 1 : i].position;
        const Vector3 along = after - before;
        // Level across, whatever the slope: the ribbon lies on the ground.
        const Vector3 across(along.z, 0.0f, -along.x);
        const float length = glm::length(across);
        // A width of 0.4 along (0, 0, 2) gives across (2, 0, 0) and side (0.2, 0, 0). Where
        // neighbours coincide or differ only in height, the previous side is kept; at a piece's
        // start that is zero, so the pair meets in one point.
        if (length > kShortest) side = across * (half / length);
        const float strength = trail->Strength(points[i], now);
        Vector4 color = trail->color;
        color.a *= strength;
        // Narrowing as it fades: a streak, not a stripe.
        const Vector3 reach = side * (0.5f + 0.5f * strength);
        const auto u = static_cast<float>(i - start);
        const auto first = static_cast<std::uint32_t>(vertices_.size());
        AddVertex(points[i].position - reach, u, 0.0f, color, EffectGlyph::Ribbon);
        AddVertex(points[i].position + reach, u, 1.0f, color, EffectGlyph::Ribbon);
        if (i > start) {
          // Two triangles back to the previous pair, which a piece's first point lacks. With first
          // at 10 they are 8, 9, 10 and 9, 11, 10.
          indices_.insert(indices_.end(), {first - 2, first - 1, first, first - 1, first + 1, first});
        }
      }
      start = end;
    }
  }
}

void EffectMesh::AddQuad(const Vector3& centre, const Vector3& right, const Vector3& up, const Vector4& color,
                         EffectGlyph glyph) {
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  AddVertex(centre - right - up, 0.0f, 0.0f, color, glyph);
  AddVertex(centre + right - up, 1.0f, 0.0f, color, glyph);
  AddVertex(centre - right + up, 0.0f, 1.0f, color, glyph);
  AddVertex(centre + right + up, 1.0f, 1.0f, color, glyph);
  indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
}

void EffectMesh::AddVertex(const Vector3& position, float u, float v, const Vector4& color,
                           EffectGlyph glyph) {
  vertices_.push_back(EffectVertex{{position.x, position.y, position.z},
                                   {u, v},
                                   {color.r, color.g, color.b, color.a},
                                   static_cast<float>(glyph)});
}

}  // namespace engine
