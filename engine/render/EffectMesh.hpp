#pragma once
// The triangles of a frame's particles and trails, worked out without GL:
// every particle a quad facing the camera, every trail a ribbon flat on what
// it rides over, all in one vertex stream so that they are one draw call.
#include "engine/render/CameraMatrices.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class EffectSet;

// What the fragment shader draws over a quad or ribbon.
enum class EffectGlyph : std::uint8_t { Ribbon, Dot, Star };

struct EffectVertex {
  float position[3];
  float uv[2];  // across the quad, or along (u) and across (v) a ribbon
  float color[4];
  float glyph;  // an EffectGlyph, as the shader reads it
};

class EffectMesh {
 public:
  // `now` is the game time the trails fade by.
  void Build(const EffectSet& effects, const CameraMatrices& camera, float now);

  const std::vector<EffectVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  bool empty() const { return indices_.empty(); }

 private:
  void AddQuad(const Vector3& centre, const Vector3& right, const Vector3& up, const Vector4& color,
               EffectGlyph glyph);
  void AddVertex(const Vector3& position, float u, float v, const Vector4& color, EffectGlyph glyph);

  std::vector<EffectVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
