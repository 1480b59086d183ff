#include "WidgetRig.hpp"

#include "engine/widgets/Image.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/WidgetGroup.hpp"

namespace engine::test {
namespace {

class GraphicTest : public WidgetRig {};

TEST_F(GraphicTest, GroupAlphaMultipliesDownTheHierarchy) {
  SceneObject& screen = Widget("Screen", {0, 0}, {640, 960});
  WidgetGroup& screenGroup = screen.AddComponent<WidgetGroup>();
  SceneObject& dialog = Widget("Dialog", {100, 100}, {400, 400}, &screen);
  WidgetGroup& dialogGroup = dialog.AddComponent<WidgetGroup>();
  Text& title = Widget("Title", {0, 300}, {400, 100}, &dialog).AddComponent<Text>();
  title.color = {1, 0, 0, 0.8f};
  Image& outside = Widget("Outside", {0, 0}, {10, 10}).AddComponent<Image>();

  screenGroup.alpha = 0.5f;
  dialogGroup.alpha = 0.5f;
  EXPECT_NEAR(title.effectiveAlpha(), 0.2f, 1e-6f);
  EXPECT_NEAR(title.effectiveColor().r, 1.0f, 1e-6f);
  EXPECT_NEAR(title.color.a, 0.8f, 1e-6f);  // its own colour is untouched
  EXPECT_NEAR(outside.effectiveAlpha(), 1.0f, 1e-6f);

  // A disabled group no longer counts; alpha is clamped to 0..1.
  dialogGroup.SetEnabled(false);
  screenGroup.alpha = 3.0f;
  EXPECT_NEAR(title.effectiveAlpha(), 0.8f, 1e-6f);
}

TEST_F(GraphicTest, CrossFadeEasesAlphaOverGameTime) {
  Image& flash = Widget("Flash", {0, 0}, {640, 960}).AddComponent<Image>();
  flash.color = {1, 1, 1, 0.2f};
  flash.CrossFadeAlpha(1.0f, 0.5f);
  EXPECT_TRUE(flash.isFading());
  EXPECT_NEAR(flash.color.a, 0.2f, 1e-6f);  // nothing changes until a frame passes
  for (int i = 0; i < 15; ++i) Frame();     // a quarter second at 60 Hz: halfway
  EXPECT_NEAR(flash.color.a, 0.6f, 1e-3f);

  // A new fade takes over from where the last one got to.
  flash.CrossFadeAlpha(0.0f, 0.25f);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(flash.color.a, 0.0f, 1e-4f);
  Frame();
  EXPECT_FALSE(flash.isFading());

  // Hidden or instant fades land at once.
  flash.CrossFadeAlpha(0.7f, 0.0f);
  EXPECT_NEAR(flash.color.a, 0.7f, 1e-6f);
  flash.sceneObject().SetActive(false);
  flash.CrossFadeAlpha(0.3f, 1.0f);
  EXPECT_NEAR(flash.color.a, 0.3f, 1e-6f);
  EXPECT_FALSE(flash.isFading());
}

}  // namespace
}  // namespace engine::test
