#include "WidgetRig.hpp"

#include "engine/widgets/RectTransform.hpp"

namespace engine::test {
namespace {

class RectTransformTest : public WidgetRig {};

// On a 640×960 canvas.
const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{220, 430}, {420, 530}}},
    {"centred, moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, -20},
     {200, 100},
     {{230, 410}, {430, 510}}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-16, -16}, {88, 88}, {{536, 856}, {624, 944}}},
    {"bottom-left, pivot low", {0, 0}, {0, 0}, {0, 0}, {16, 16}, {120, 88}, {{16, 16}, {136, 104}}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{20, 20}, {620, 940}}},
    {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {{0, 860}, {640, 960}}},
    {"half width, bottom", {0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 50}, {0, 88}, {{160, 50}, {480, 138}}},
};

TEST_F(RectTransformTest, AnchorsPivotPositionAndSize) {
  for (const AnchorCase& c : kAnchorCases) ExpectPlaced(scene, canvas->transform(), c);
}

TEST_F(RectTransformTest, EdgeAnchoredWidgetsFollowTheScreenEdges) {
  auto& top = scene.CreateObject("Top", &canvas->transform()).AddComponent<RectTransform>();
  top.SetAnchors({0.5f, 1}, {0.5f, 1});
  top.pivot = {0.5f, 1};
  top.size = {100, 100};

  // On a tall phone the canvas is taller than the reference: the widget
  // stays at the top instead of floating in the middle.
  Screen::width = 1080;
  Screen::height = 2340;
  EXPECT_NEAR(top.canvasRect().max.y, 1386.6667f, 0.01f);
  EXPECT_NEAR(top.canvasRect().width(), 100.0f, 1e-3f);
  // Layouts are checked at the reference size whatever the screen.
  EXPECT_NEAR(top.Placement({640, 960}).canvasRect().max.y, 960.0f, 1e-3f);
}

TEST_F(RectTransformTest, NestingAndTransformScale) {
  SceneObject& panel = Widget("Panel", {100, 200}, {400, 300});
  auto& child = scene.CreateObject("Child", &panel.transform()).AddComponent<RectTransform>();
  child.SetAnchors({0, 0}, {1, 1});
  child.size = {-20, -20};  // 10 in from each edge of the panel
  // An object without a RectTransform in between is transparent.
  SceneObject& holder = scene.CreateObject("Holder", &panel.transform());
  auto& inner = scene.CreateObject("Inner", &holder.transform()).AddComponent<RectTransform>();
  inner.size = {100, 100};

  Rect r = child.canvasRect();
  EXPECT_NEAR(r.min.x, 110.0f, 1e-3f);
  EXPECT_NEAR(r.max.y, 490.0f, 1e-3f);
  EXPECT_NEAR(inner.canvasRect().center().x, 300.0f, 1e-3f);

  // Scaling the panel scales its children about the panel's pivot (its
  // lower-left corner here), as a pulse on a screen would.
  panel.transform().SetLocalScale({2, 0.5f, 1});
  r = child.canvasRect();
  EXPECT_NEAR(r.min.x, 120.0f, 1e-3f);
  EXPECT_NEAR(r.max.x, 880.0f, 1e-3f);
  EXPECT_NEAR(r.min.y, 205.0f, 1e-3f);
  EXPECT_NEAR(r.max.y, 345.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
