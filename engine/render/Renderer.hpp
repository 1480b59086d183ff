#pragma once
// Draws a scene's live shapes as the main camera sees them. The only code
// that calls GL (OpenGL ES 3.0): it needs a current context, made by the
// platform layer before Init.
#include "engine/render/DrawList.hpp"
#include "engine/render/EffectMesh.hpp"
#include "engine/render/EffectPass.hpp"

#include <cstddef>
#include <memory>

namespace engine {

class Camera;
class Scene;

struct RenderStats {
  std::size_t drawCalls = 0;
  std::size_t instances = 0;
  std::size_t triangles = 0;
  std::size_t culled = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and uploads the meshes; false (logged) on failure.
  bool Init();

  // Into the bound framebuffer, `width` × `height` pixels, in the scene's
  // RenderSettings. Without a camera only the sky is drawn, seen from the origin.
  RenderStats Render(Scene& scene, const Camera* camera, int width, int height);

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
  DrawList drawList_;
  EffectMesh effectMesh_;
  EffectPass effects_;
};

}  // namespace engine
