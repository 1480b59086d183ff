#pragma once
// Draws a scene's live shapes as the main camera sees them. The only code
// that calls GL (OpenGL ES 3.0): it needs a current context, made by the
// platform layer before Init.
#include "engine/render/DrawList.hpp"
#include "engine/render/EffectMesh.hpp"
#include "engine/render/EffectPass.hpp"
#include "engine/render/OffscreenTarget.hpp"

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
  // Below 1, the scene is drawn into a target that much smaller on each side
  // and stretched over the framebuffer, so that a slow device pays for fewer
  // pixels; what is drawn after it (the UI) keeps the full resolution.
  RenderStats Render(Scene& scene, const Camera* camera, int width, int height);
  // Hands the driver back every GL object while the context is still
  // current (what the driver built for them goes with them); Render draws
  // nothing after it until the next Init.
  void Release();
  void SetRenderScale(float scale);
  float renderScale() const { return renderScale_; }

  // Drivers put work off until a program is first drawn in a given state
  // (the software rasteriser compiles every program anew for each blend and
  // depth state): each call draws one of the scene's programs once, in the
  // state Render draws it in, as a speck in the middle of the bound
  // framebuffer, `width` × `height` pixels. Call it before a frame's Render,
  // which covers the speck, during frames that draw little (a loading
  // screen), so that the first frame of a full scene pays none of it. True
  // while calls are left to make.
  bool WarmUp(int width, int height);

 private:
  RenderStats DrawScene(Scene& scene, const Camera* camera, int width, int height);

  struct Gl;
  std::unique_ptr<Gl> gl_;
  DrawList drawList_;
  EffectMesh effectMesh_;
  EffectPass effects_;
  float renderScale_ = 1.0f;
  std::unique_ptr<OffscreenTarget> scaled_;
  int warmUpStep_ = 0;
};

}  // namespace engine
