#pragma once
// Draws a frame's EffectMesh: see-through, over everything else, not
// writing depth, fogged as the shapes are.
#include "engine/render/CameraMatrices.hpp"
#include "engine/render/EffectMesh.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RenderSettings;

class EffectPass {
 public:
  EffectPass();
  ~EffectPass();
  EffectPass(const EffectPass&) = delete;
  EffectPass& operator=(const EffectPass&) = delete;

  // Needs a current context; false (logged) on failure.
  bool Init();
  // Into the bound framebuffer; the draw calls made (0 or 1).
  std::size_t Draw(const EffectMesh& mesh, const CameraMatrices& camera, const RenderSettings& settings);
  // One wholly clear quad, a few pixels across in the middle of the bound
  // framebuffer (`width` × `height`), drawn in Draw's state: the driver's
  // first-use work for the pass, paid on a frame that draws little rather
  // than when the first particle shows.
  void WarmUp(int width, int height);
  // Deletes its GL objects; Draw draws nothing until the next Init.
  void Release();

 private:
  void Submit(const std::vector<EffectVertex>& vertices, const std::vector<std::uint32_t>& indices,
              const Matrix4& viewProj, const Vector3& cameraPos, float fogStart, float fogEnd,
              const Vector3& fogColor);

  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace engine
