// What the UI batcher makes of a widget tree, without GL: quads per widget,
// their order, colour times group alpha, what is left out, and the canvas
// scale on a screen of another size.
#include <gtest/gtest.h>

#include "engine/render/ui/UiBatch.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Panel.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/WidgetGroup.hpp"
#include "engine/widgets/WidgetRig.hpp"

namespace {

using engine::UiBatch;
using engine::UiMode;
using engine::Vector2;
using engine::Vector4;

class UiBatchTest : public engine::test::WidgetRig {
 protected:
  static void SetUpTestSuite() {
    fonts = new engine::FontAtlas();
    fonts->AddDefaultFaces(PEDALOSAUR_FONT_DIR);
    sprites = new engine::SpriteAtlas();
  }
  static void TearDownTestSuite() {
    delete fonts;
    delete sprites;
  }

  const UiBatch& Build(Vector2 screen = {640.0f, 960.0f}) {
    batch.Build(scene, screen);
    return batch;
  }
  std::vector<UiMode> Modes() const {
    std::vector<UiMode> modes;
    const auto& v = batch.vertices();
    for (std::size_t i = 0; i < v.size(); i += 4)
      modes.push_back(static_cast<UiMode>(static_cast<int>(v[i].mode)));
    return modes;
  }
  std::size_t Quads() const { return batch.vertices().size() / 4; }

  engine::Panel& PanelAt(const std::string& name, Vector2 min, Vector2 size, Vector4 color,
                         engine::SceneObject* parent = nullptr) {
    auto& p = Widget(name, min, size, parent).AddComponent<engine::Panel>();
    p.color = color;
    return p;
  }

  static inline engine::FontAtlas* fonts = nullptr;
  static inline engine::SpriteAtlas* sprites = nullptr;
  UiBatch batch{*fonts, *sprites};
};

TEST_F(UiBatchTest, EachKindOfWidgetMakesItsQuads) {
  struct Case {
    const char* what;
    std::function<void(engine::SceneObject&)> make;
    std::size_t quads;
  };
  const Case cases[] = {
      {"panel", [](engine::SceneObject& o) { o.AddComponent<engine::Panel>(); }, 1},
      {"plain image", [](engine::SceneObject& o) { o.AddComponent<engine::Image>(); }, 1},
      {"sprite", [](engine::SceneObject& o) { o.AddComponent<engine::Image>().sprite = "UI/Coin"; }, 1},
      {"unknown sprite, drawn as a box",
       [](engine::SceneObject& o) { o.AddComponent<engine::Image>().sprite = "UI/Nope"; }, 1},
      {"button",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::Image>();
         o.AddComponent<engine::Button>();
       },
       UiBatch::kButtonQuads},
      {"toggle",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::Image>();
         o.AddComponent<engine::Toggle>();
       },
       UiBatch::kButtonQuads},
      {"see-through button, flat",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::Image>().color = Vector4(1, 1, 1, 0.1f);
         o.AddComponent<engine::Button>();
       },
       1},
      {"text of three glyphs and a space",
       [](engine::SceneObject& o) { o.AddComponent<engine::Text>().text = "ab c"; },
       3 * UiBatch::kGlyphQuads},
      {"empty text", [](engine::SceneObject& o) { o.AddComponent<engine::Text>(); }, 0},
      {"gauge: a slider nobody drags has no knob",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::Image>();
         o.AddComponent<engine::Slider>().interactable = false;
       },
       1},
      {"slider",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::Image>();
         o.AddComponent<engine::Slider>();
       },
       1 + UiBatch::kKnobQuads},
  };
  for (const Case& c : cases) {
    engine::SceneObject& o = Widget(c.what, {100, 100}, {200, 100});
    c.make(o);
    Build();
    EXPECT_EQ(Quads(), c.quads) << c.what;
    EXPECT_EQ(batch.indices().size(), c.quads * 6) << c.what;
    scene.Destroy(o);
    scene.EndFrame();
  }
}

TEST_F(UiBatchTest, ParentsLieUnderChildrenAndHigherCanvasesOverLowerOnes) {
  // Created first but sorted above.
  auto& top = scene.CreateObject("Top").AddComponent<engine::Canvas>();
  top.sortOrder = 10;
  auto& overlay = scene.CreateObject("Overlay", &top.sceneObject().transform()).AddComponent<engine::Image>();
  overlay.sprite = "UI/Pause";
  overlay.sceneObject().AddComponent<engine::RectTransform>();

  engine::Panel& back = PanelAt("Back", {0, 0}, {640, 960}, Vector4(0, 0, 0, 0.5f));
  engine::SceneObject& button = Widget("Button", {100, 100}, {200, 100}, &back.sceneObject());
  button.AddComponent<engine::Image>();
  button.AddComponent<engine::Button>();
  auto& label = Widget("Label", {0, 0}, {200, 100}, &button).AddComponent<engine::Text>();
  label.text = "o";
  Build();
  const std::vector<UiMode> expected{UiMode::Shape, UiMode::Shape, UiMode::Shape, UiMode::Shape,
                                     UiMode::Glyph, UiMode::Glyph, UiMode::Sprite};
  EXPECT_EQ(Modes(), expected);
  EXPECT_EQ(batch.stats().canvases, 2u);
}

TEST_F(UiBatchTest, ColourAlphaIsMultipliedByEveryGroupAbove) {
  auto& group = canvas->sceneObject().AddComponent<engine::WidgetGroup>();
  group.alpha = 0.5f;
  engine::SceneObject& holder = Widget("Holder", {0, 0}, {640, 960});
  holder.AddComponent<engine::WidgetGroup>().alpha = 0.5f;
  PanelAt("Panel", {100, 100}, {100, 100}, Vector4(1.0f, 0.5f, 0.0f, 0.8f), &holder);
  Build();
  ASSERT_EQ(Quads(), 1u);
  const auto& v = batch.vertices()[0];
  EXPECT_EQ(v.color[0], 255);
  EXPECT_EQ(v.color[1], 128);
  EXPECT_EQ(v.color[3], 51);  // 0.8 × 0.5 × 0.5

  // A group faded out takes its subtree with it.
  holder.GetComponent<engine::WidgetGroup>()->alpha = 0.0f;
  Build();
  EXPECT_EQ(Quads(), 0u);
}

TEST_F(UiBatchTest, InactiveDisabledAndOffScreenWidgetsAreLeftOut) {
  PanelAt("Shown", {100, 100}, {100, 100}, Vector4(1.0f));
  engine::Panel& hidden = PanelAt("Hidden", {300, 100}, {100, 100}, Vector4(1.0f));
  PanelAt("UnderHidden", {0, 0}, {50, 50}, Vector4(1.0f), &hidden.sceneObject());
  hidden.sceneObject().SetActive(false);
  PanelAt("Disabled", {300, 300}, {100, 100}, Vector4(1.0f)).SetEnabled(false);
  PanelAt("Away", {5000, 100}, {100, 100}, Vector4(1.0f));
  PanelAt("Clear", {100, 300}, {100, 100}, Vector4(1.0f, 1.0f, 1.0f, 0.0f));
  // A canvas switched off draws nothing of its own.
  auto& other = scene.CreateObject("Other").AddComponent<engine::Canvas>();
  PanelAt("OnOther", {0, 0}, {100, 100}, Vector4(1.0f), &other.sceneObject());
  other.SetEnabled(false);
  Build();
  EXPECT_EQ(Quads(), 1u);
  EXPECT_EQ(batch.stats().culled, 2u);  // the one off the screen and the clear one
  EXPECT_EQ(batch.stats().canvases, 1u);
}

TEST_F(UiBatchTest, TheCanvasScaleCarriesReferenceUnitsToPixelsWithoutStretching) {
  // The centre of the canvas, 100 units square, on a 540 × 960 screen: the
  // canvas is 640 wide and 1137.8 tall, at 0.84375 pixels a unit.
  auto& r = *Widget("Square", {0, 0}, {100, 100}).GetComponent<engine::RectTransform>();
  r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.pivot = {0.5f, 0.5f};
  r.position = {0, 0};
  r.sceneObject().AddComponent<engine::Panel>();
  Build({540.0f, 960.0f});
  ASSERT_EQ(Quads(), 1u);
  const auto& v = batch.vertices();
  // The quad reaches a little past the box for its antialiased edge; the
  // box itself travels in the shader's parameters.
  const float scale = 540.0f / 640.0f;
  EXPECT_NEAR((v[0].x + v[2].x) / 2, 270.0f, 1e-3f);
  EXPECT_NEAR((v[0].y + v[2].y) / 2, 480.0f, 1e-3f);
  EXPECT_NEAR(v[0].p0, 50.0f * scale, 1e-3f);
  EXPECT_NEAR(v[0].p1, 50.0f * scale, 1e-3f);
  EXPECT_NEAR(v[2].x - v[0].x, v[2].y - v[0].y, 1e-3f);
  EXPECT_NEAR(v[2].x - v[0].x, 100.0f * scale + 3.0f, 1e-3f);
}

TEST_F(UiBatchTest, FillsCutImagesAndHeldOrDisabledButtonsLookIt) {
  auto& bar = Widget("Bar", {0, 0}, {200, 40}).AddComponent<engine::Image>();
  bar.sprite = "UI/Star";
  bar.fill = engine::ImageFill::Horizontal;
  bar.SetFillAmount(0.25f);
  Build();
  ASSERT_EQ(Quads(), 1u);
  const auto& v = batch.vertices();
  EXPECT_NEAR(v[1].x - v[0].x, 50.0f, 1e-3f);
  const engine::SpriteRegion* star = sprites->Find("UI/Star");
  ASSERT_NE(star, nullptr);
  EXPECT_NEAR(v[1].u - v[0].u, (star->uvMax.x - star->uvMin.x) * 0.25f, 1e-5f);
  bar.SetFillAmount(0.0f);
  Build();
  EXPECT_EQ(Quads(), 0u);
  scene.Destroy(bar.sceneObject());
  scene.EndFrame();

  int clicks = 0;
  engine::Button& button = CountingButton("Button", {100, 100}, {200, 100}, clicks);
  auto& image = button.sceneObject().AddComponent<engine::Image>();
  image.color = Vector4(0.2f, 0.8f, 0.3f, 1.0f);
  Widget("Label", {0, 0}, {200, 100}, &button.sceneObject()).AddComponent<engine::Text>().text = "o";
  Build();
  const auto faceAt = [&] { return batch.vertices()[4]; };          // after the lip
  const auto labelAt = [&] { return batch.vertices()[12 + 4].y; };  // the glyph after its shadow
  const float restingFaceY = faceAt().y, restingLabelY = labelAt();
  const std::uint8_t restingGreen = faceAt().color[1];
  const int restingSaturation = faceAt().color[1] - faceAt().color[0];

  // Held: the face and its label sink together, and darken.
  Frame([] { engine::Input::Feed::TouchDown(0, {200, 150}); });
  ASSERT_TRUE(button.isPressed());
  Build();
  EXPECT_LT(faceAt().y, restingFaceY);
  EXPECT_NEAR(labelAt() - restingLabelY, faceAt().y - restingFaceY, 1e-3f);
  EXPECT_LT(faceAt().color[1], restingGreen);
  Frame([] { engine::Input::Feed::TouchUp(0, {200, 150}); });
  EXPECT_EQ(clicks, 1);

  // Disabled: greyed, less saturated than the live green.
  button.interactable = false;
  Build();
  const auto& grey = faceAt();
  EXPECT_NEAR(grey.y, restingFaceY, 1e-3f);
  EXPECT_LT(grey.color[1] - grey.color[0], restingSaturation / 2);
}

// The tutorial's arrow points up and is turned to point the way: +90° about
// its pivot turns it to the left, as on the screen, not mirrored.
TEST_F(UiBatchTest, ATurnedImageTurnsAboutItsPivotAndTakesItsChildrenRound) {
  auto& r = *Widget("Arrow", {0, 0}, {100, 40}).GetComponent<engine::RectTransform>();
  r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.pivot = {0.5f, 0.5f};
  r.position = {0, 0};
  r.sceneObject().AddComponent<engine::Image>().sprite = "UI/Arrow";
  r.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  Build();
  ASSERT_EQ(Quads(), 1u);
  const auto& v = batch.vertices();
  // Around the canvas's centre (320, 480), now 40 wide and 100 tall; the
  // image's bottom-left corner has gone to the bottom-right, and its top
  // (where the arrow points) to the left.
  EXPECT_NEAR(v[0].x, 340.0f, 1e-3f);
  EXPECT_NEAR(v[0].y, 430.0f, 1e-3f);
  EXPECT_NEAR(v[2].x, 300.0f, 1e-3f);
  EXPECT_NEAR(v[2].y, 530.0f, 1e-3f);

  // A child goes round with it: a tip at the arrow's right end, itself
  // turned a further 90° about its centre, ends up above the pivot and
  // upside down (its bottom edge, first corner to second, runs leftwards).
  auto& tip = *Widget("Tip", {80, 10}, {20, 10}, &r.sceneObject()).GetComponent<engine::RectTransform>();
  tip.pivot = {0.5f, 0.5f};
  tip.position = {90, 20};
  tip.sceneObject().AddComponent<engine::Panel>();
  tip.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  Build();
  ASSERT_EQ(Quads(), 2u);
  const auto& t = batch.vertices();
  EXPECT_NEAR((t[4].x + t[6].x) / 2, 320.0f, 1e-3f);
  EXPECT_NEAR((t[4].y + t[6].y) / 2, 520.0f, 1e-3f);
  EXPECT_LT(t[5].x, t[4].x - 20.0f);
  EXPECT_NEAR(t[5].y, t[4].y, 1e-3f);
}

}  // namespace
