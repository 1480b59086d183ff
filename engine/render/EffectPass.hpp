#pragma once
// Draws a frame's EffectMesh: see-through, over everything else, not
// writing depth, fogged as the shapes are.
#include "engine/render/CameraMatrices.hpp"

#include <cstddef>
#include <memory>

namespace engine {

class EffectMesh;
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
  // Deletes its GL objects; Draw draws nothing until the next Init.
  void Release();

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace engine
