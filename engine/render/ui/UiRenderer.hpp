#pragma once
// Draws a scene's widgets over whatever the bound framebuffer holds, in one
// draw call. Calls GL: it needs the current context the 3D renderer uses,
// and sets itself up on the first frame that has a canvas (fonts, icons,
// shader), so that frames before any UI, the first among them, pay nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ui/FontAtlas.hpp"
#include "engine/render/ui/SpriteAtlas.hpp"
#include "engine/render/ui/UiBatch.hpp"

namespace engine {

class Scene;

struct UiRenderStats {
  std::size_t drawCalls = 0;
  std::size_t quads = 0;
};

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Where the typefaces are; the build's copy unless set before the first frame.
  std::string fontDirectory;

  // False (logged once) when it cannot draw here; the game goes on without UI.
  bool Init();
  // Deletes the GL objects while the context is still current, and hands
  // back the fonts; nothing is drawn after it.
  void Release();
  UiRenderStats Draw(Scene& scene, int width, int height);
  // The set-up, a part a call, then a see-through quad drawn as the widgets
  // are, into the bound framebuffer: the driver's first-use work for the
  // program is done before a frame with UI pays for it. For frames before
  // there is UI (a loading screen); true while calls are left.
  bool WarmUp(int width, int height);

  // Null until set up.
  const UiBatch* batch() const { return batch_.get(); }
  // The typefaces the texts are measured and drawn with.
  FontAtlas& fonts() { return fonts_; }

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
  FontAtlas fonts_;
  std::unique_ptr<SpriteAtlas> sprites_;
  std::unique_ptr<UiBatch> batch_;
  bool tried_ = false;
  bool fontsAdded_ = false;
  bool warmed_ = false;

  void AddFonts();
  void Submit(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices, int width,
              int height);
};

}  // namespace engine
