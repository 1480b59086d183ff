#pragma once
// Draws a scene's widgets over whatever the bound framebuffer holds, in one
// draw call. Calls GL: it needs the current context the 3D renderer uses,
// and sets itself up on the first frame that has a canvas (fonts, icons,
// shader), so that frames before any UI, the first among them, pay nothing.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/ui/FontAtlas.hpp"
#include "engine/render/ui/SpriteAtlas.hpp"
#include "engine/render/ui/UiBatch.hpp"

namespace engine {

class JsonValue;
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
  // Texts a screen shown soon after the warm-up will hold: the warm-up's last
  // calls bake their glyphs, a few a call, so that the first frame showing
  // them does not bake them all at once. Before or during the warm-up.
  void PrepareGlyphs(FontRole role, std::string_view utf8);
  // The same for every Text of a layout (a template's JSON form, children
  // too), and the ten digits in the face of any text that shows a number,
  // as a number's digits change while it is shown.
  void PrepareGlyphsOf(const JsonValue& layout);
  // Layouts by resource path; one that cannot be read is passed over
  // without a word, as the scene's load reports it.
  void PrepareGlyphsOf(std::initializer_list<std::string_view> layoutPaths);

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
  std::vector<std::pair<FontRole, char32_t>> preparedGlyphs_;
  std::size_t glyphsBaked_ = 0;

  void AddFonts();
  void Submit(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices, int width,
              int height);
};

}  // namespace engine
