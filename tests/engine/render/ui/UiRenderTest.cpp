// The widget renderer on whatever GL ES 3.0 there is here (Mesa through
// SDL's offscreen driver, or a display); skipped where no context can be made.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Json.hpp"
#include "engine/base/Screen.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/OffscreenTarget.hpp"
#include "engine/render/ui/UiRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Panel.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Text.hpp"

namespace {

using engine::Vector2;
using engine::Vector4;

// Half the reference canvas: half a pixel a unit.
constexpr int kWidth = 320;
constexpr int kHeight = 480;

class UiRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    std::string whyNot;
    window = engine::SdlWindow::Open(options, &whyNot);
    if (!window) {
      options.offscreen = false;
      window = engine::SdlWindow::Open(options, &whyNot);
    }
    if (!window) GTEST_SKIP() << "no GL ES 3.0 context here: " << whyNot;
    ASSERT_TRUE(target.Create(kWidth, kHeight));
    engine::Screen::width = kWidth;
    engine::Screen::height = kHeight;
    canvas = &scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
  }
  void TearDown() override { engine::Screen::Reset(); }

  engine::SceneObject& Widget(const char* name, Vector2 min, Vector2 size) {
    engine::SceneObject& o = scene.CreateObject(name, &canvas->sceneObject().transform());
    auto& r = o.AddComponent<engine::RectTransform>();
    r.SetAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.position = min;
    r.size = size;
    return o;
  }

  // RGBA at a point in reference units from the bottom-left.
  const std::uint8_t* At(Vector2 units) const {
    const int x = static_cast<int>(units.x * 0.5f);
    const int y = kHeight - 1 - static_cast<int>(units.y * 0.5f);
    return &pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
  }

  void Draw() {
    target.Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats = ui.Draw(scene, kWidth, kHeight);
    pixels = engine::ReadPixels(kWidth, kHeight);
    engine::OffscreenTarget::BindDefault();
  }

  void SaveOnFailure(const char* name) {
    if (!HasFailure()) return;
    std::filesystem::create_directories(PEDALOSAUR_RENDER_OUTPUT);
    const auto path = std::filesystem::path(PEDALOSAUR_RENDER_OUTPUT) / name;
    engine::WritePng(path.string(), kWidth, kHeight, pixels);
    ADD_FAILURE() << "picture saved as " << path;
  }

  std::unique_ptr<engine::SdlWindow> window;
  engine::OffscreenTarget target;
  engine::Scene scene;
  engine::Canvas* canvas = nullptr;
  engine::UiRenderer ui;
  engine::UiRenderStats stats;
  std::vector<std::uint8_t> pixels;
};

TEST_F(UiRenderTest, PanelsSpritesAndTextsAppearInOneDrawCall) {
  Widget("Panel", {100, 100}, {400, 200}).AddComponent<engine::Panel>().color =
      Vector4(0.2f, 0.4f, 1.0f, 1.0f);
  // Half see-through, over the black.
  Widget("Veil", {100, 600}, {200, 200}).AddComponent<engine::Panel>().color =
      Vector4(1.0f, 1.0f, 1.0f, 0.5f);
  auto& coin = Widget("Coin", {400, 600}, {200, 200}).AddComponent<engine::Image>();
  coin.sprite = "UI/Coin";
  coin.color = Vector4(1.0f, 0.8f, 0.1f, 1.0f);
  auto& title = Widget("Title", {0, 380}, {640, 160}).AddComponent<engine::Text>();
  title.text = "HI";
  title.font = engine::FontRole::Title;
  title.fontSize = 140.0f;
  Draw();

  EXPECT_EQ(stats.drawCalls, 1u);
  // The panel's middle is its colour; its very corner is rounded off.
  const std::uint8_t* middle = At({300, 200});
  EXPECT_NEAR(middle[0], 51, 3);
  EXPECT_NEAR(middle[2], 255, 3);
  const std::uint8_t* corner = At({101, 101});
  EXPECT_LT(corner[2], 60);
  // Premultiplied blending: half white over black is mid grey.
  EXPECT_NEAR(At({200, 700})[0], 128, 4);
  // The coin's middle is gold, and outside its disc the black shows.
  const std::uint8_t* gold = At({500, 700});
  EXPECT_GT(gold[0], 150);
  EXPECT_GT(gold[1], 100);
  EXPECT_LT(gold[2], 60);
  EXPECT_LT(At({404, 604})[0], 10);
  // The letters: white ink and its dark rim in the text's row, nothing in
  // the empty sides of its box.
  int white = 0;
  for (int x = 0; x < 640; x += 2) {
    for (int y = 380; y < 540; y += 2) {
      const std::uint8_t* p = At({static_cast<float>(x), static_cast<float>(y)});
      white += p[0] > 220 && p[1] > 220 && p[2] > 220;
    }
  }
  EXPECT_GT(white, 200);
  EXPECT_LT(At({20, 460})[0], 10);
  SaveOnFailure("UiRender.actual.png");
}

// Warmed up during the frames before there is UI: the first frame with UI
// is the picture a renderer that set itself up in that frame draws.
TEST_F(UiRenderTest, AWarmUpBeforeTheFirstUiChangesNothingDrawn) {
  Widget("Panel", {100, 100}, {400, 200}).AddComponent<engine::Panel>().color =
      Vector4(0.2f, 0.4f, 1.0f, 1.0f);
  auto& title = Widget("Title", {0, 380}, {640, 160}).AddComponent<engine::Text>();
  title.text = "HI";
  title.fontSize = 140.0f;
  Draw();
  const std::vector<std::uint8_t> cold = pixels;

  engine::UiRenderer warmed;
  target.Bind();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  int calls = 1;
  while (warmed.WarmUp(kWidth, kHeight)) ASSERT_LT(++calls, 10) << "the warm-up never ends";
  ASSERT_NE(warmed.batch(), nullptr) << "set up by the warm-up";
  // The warm-up's own quad is clear: the frame is still black.
  const std::vector<std::uint8_t> warming = engine::ReadPixels(kWidth, kHeight);
  EXPECT_EQ(std::count(warming.begin(), warming.end(), std::uint8_t{0}),
            static_cast<std::ptrdiff_t>(warming.size() / 4 * 3));
  stats = warmed.Draw(scene, kWidth, kHeight);
  pixels = engine::ReadPixels(kWidth, kHeight);
  engine::OffscreenTarget::BindDefault();
  EXPECT_EQ(stats.drawCalls, 1u);
  EXPECT_TRUE(pixels == cold);
  SaveOnFailure("UiRenderWarm.actual.png");
}

// A layout's texts baked on the loading screen: the first frame showing
// them bakes none, a number's other digits included, and draws what a cold
// renderer draws.
TEST_F(UiRenderTest, GlyphsPreparedFromALayoutAreNotBakedAgainWhenShown) {
  auto& title = Widget("Title", {0, 380}, {640, 160}).AddComponent<engine::Text>();
  title.text = "GO";
  title.font = engine::FontRole::Title;
  title.fontSize = 120.0f;
  auto& score = Widget("Score", {0, 100}, {640, 160}).AddComponent<engine::Text>();
  score.text = "Best 42";
  score.fontSize = 100.0f;
  Draw();
  const std::vector<std::uint8_t> cold = pixels;

  const auto layout = engine::JsonValue::Parse(R"({
    "name": "Menu",
    "components": [{"type": "Text", "text": "GO", "font": "title"}],
    "children": [
      {"name": "Panel", "components": [{"type": "Image"}],
       "children": [{"name": "Score", "components": [{"type": "Text", "text": "Best 7"}]}]}
    ]})");
  ASSERT_TRUE(layout);
  engine::UiRenderer warmed;
  warmed.PrepareGlyphsOf(*layout);
  target.Bind();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  int calls = 1;
  while (warmed.WarmUp(kWidth, kHeight)) ASSERT_LT(++calls, 50) << "the warm-up never ends";
  const std::size_t baked = warmed.fonts().glyphCount();
  EXPECT_GE(baked, 2u + 5u + 10u) << "G, O; B, e, s, t, space; the digits";

  stats = warmed.Draw(scene, kWidth, kHeight);
  pixels = engine::ReadPixels(kWidth, kHeight);
  engine::OffscreenTarget::BindDefault();
  EXPECT_EQ(warmed.fonts().glyphCount(), baked) << "a glyph of a prepared text was baked when shown";
  EXPECT_TRUE(pixels == cold);
  SaveOnFailure("UiRenderPrepared.actual.png");

  // Not prepared: baked when first shown.
  score.text = "Best 42!";
  warmed.Draw(scene, kWidth, kHeight);
  EXPECT_EQ(warmed.fonts().glyphCount(), baked + 1);
}

TEST_F(UiRenderTest, AReleasedUiLeavesNoGlObjectsAndDrawsNothing) {
  const auto live = [] {
    int n = 0;
    for (GLuint name = 1; name < 4096; ++name) {
      n += glIsProgram(name) + glIsBuffer(name) + glIsVertexArray(name) + glIsTexture(name);
    }
    return n;
  };
  Widget("Panel", {100, 100}, {400, 200}).AddComponent<engine::Panel>().color =
      Vector4(0.2f, 0.4f, 1.0f, 1.0f);
  const int before = live();
  Draw();
  ASSERT_EQ(stats.drawCalls, 1u);
  EXPECT_GT(live(), before);
  ASSERT_GT(ui.fonts().fontBytes(), 0u);
  ui.Release();
  EXPECT_EQ(live(), before);
  EXPECT_EQ(ui.fonts().fontBytes(), 0u) << "the font files go back too";
  EXPECT_EQ(ui.fonts().rows(), 0);
  Draw();
  EXPECT_EQ(stats.drawCalls, 0u);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), std::uint8_t{0}),
            static_cast<std::ptrdiff_t>(pixels.size() / 4 * 3))
      << "nothing drawn over the black";
}

// The glyph texture holds only the atlas's rows in use and grows as glyphs
// are baked: the glyphs already shown must still draw the very same pixels
// after it grew, and a glyph baked into the new rows must show.
TEST_F(UiRenderTest, GlyphsDrawTheSameAfterTheGlyphTextureGrew) {
  auto& title = Widget("Title", {0, 380}, {640, 160}).AddComponent<engine::Text>();
  title.text = "HI";
  title.font = engine::FontRole::Title;
  title.fontSize = 140.0f;
  Draw();
  const std::vector<std::uint8_t> before = pixels;
  const int rowsBefore = ui.fonts().rows();

  for (const engine::FontRole role : {engine::FontRole::Title, engine::FontRole::Body}) {
    for (char32_t c = 0x21; c < 0x7f; ++c) ui.fonts().Glyph(role, c);
    for (char32_t c = 0xc0; c < 0x100; ++c) ui.fonts().Glyph(role, c);
  }
  ASSERT_GT(ui.fonts().rows(), 4 * rowsBefore) << "the texture must have had to grow";
  Draw();
  EXPECT_TRUE(pixels == before);
  SaveOnFailure("UiRenderGrown.actual.png");

  // The last glyph baked lies in the lowest rows.
  title.text = "\u00ff";
  Draw();
  int white = 0;
  for (int x = 0; x < 640; x += 2) {
    for (int y = 380; y < 540; y += 2) {
      const std::uint8_t* p = At({static_cast<float>(x), static_cast<float>(y)});
      white += p[0] > 220 && p[1] > 220 && p[2] > 220;
    }
  }
  EXPECT_GT(white, 50);
  SaveOnFailure("UiRenderLastGlyph.actual.png");
}

}  // namespace
