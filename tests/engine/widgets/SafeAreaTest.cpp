// Widgets pinned to an edge keep clear of the notch and the home bar;
// backgrounds still fill the screen, and taps find widgets where they moved.
#include "WidgetRig.hpp"

#include "engine/widgets/WidgetSystem.hpp"

namespace engine::test {
namespace {

// Top 50, right 20, bottom 30 on a 640×960 screen at scale 1.
constexpr EdgeInsets kInsets{50.0f, 20.0f, 30.0f, 0.0f};

class SafeAreaTest : public WidgetRig {
 protected:
  void SetUp() override {
    WidgetRig::SetUp();
    Screen::safeArea = kInsets;
  }
};

const AnchorCase kCases[] = {
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {{510, 860}, {610, 900}}},
    {"bottom centre", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {200, 88}, {{220, 46}, {420, 134}}},
    {"left edge, no inset there", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {50, 50}, {{8, 455}, {58, 505}}},
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{270, 430}, {370, 530}}},
    {"background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {640, 960}}},
    {"top band, stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {{0, 850}, {640, 910}}},
    // An anchor a little in from the edge is still in the band.
    {"near the top", {0.5f, 0.98f}, {0.5f, 0.98f}, {0.5f, 1}, {0, 0}, {10, 10}, {{315, 900}, {325, 910}}},
};

TEST_F(SafeAreaTest, PinnedWidgetsMoveOutOfTheBandsAndStretchedOnesDoNot) {
  for (const AnchorCase& c : kCases) ExpectPlaced(scene, canvas->sceneObject().transform(), c);
}

// A screen's full-size panel hands the bands on to what is pinned inside it;
// a panel already clear of a band hands on nothing; a panel sliding in from
// the side keeps the band its children stand clear of.
TEST_F(SafeAreaTest, BandsReachIntoNestedPanelsAsFarAsThePanelsReachIntoThem) {
  auto child = [&](SceneObject& parent) -> RectTransform& {
    SceneObject& o = scene.CreateObject("Button", &parent.transform());
    auto& r = o.AddComponent<RectTransform>();
    r.SetAnchors({1, 0}, {1, 0});
    r.pivot = {1, 0};
    r.size = {100, 100};
    return r;
  };
  auto panel = [&](Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) -> SceneObject& {
    SceneObject& o = scene.CreateObject("Panel", &canvas->sceneObject().transform());
    auto& r = o.AddComponent<RectTransform>();
    r.SetAnchors(anchorMin, anchorMax);
    r.position = position;
    r.size = size;
    return o;
  };
  // Full screen: right 20 and bottom 30 reach the button.
  EXPECT_EQ(child(panel({0, 0}, {1, 1}, {0, 0}, {0, 0})).canvasRect().min, Vector2(520, 30));
  // 12 units in from the bottom: 18 of the band are left.
  EXPECT_EQ(child(panel({0, 0}, {1, 1}, {0, 0}, {0, -24})).canvasRect().min, Vector2(520, 30));
  // 100 up, the bottom band is behind it.
  EXPECT_EQ(child(panel({0, 0}, {1, 1}, {0, 0}, {0, -200})).canvasRect().min, Vector2(520, 100));
  // Slid a screen to the right: the right band travels with it, not wider.
  EXPECT_EQ(child(panel({0, 0}, {1, 1}, {640, 0}, {0, 0})).canvasRect().min, Vector2(1160, 30));
  // Scaled to half about its bottom-right corner: the bands are twice as deep
  // in its own units, as deep as ever on screen.
  SceneObject& half = panel({0, 0}, {1, 1}, {0, 0}, {0, 0});
  half.GetComponent<RectTransform>()->pivot = {1, 0};
  half.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  const Rect r = child(half).canvasRect();
  EXPECT_NEAR(r.max.x, 620.0f, 1e-3f);
  EXPECT_NEAR(r.min.y, 30.0f, 1e-3f);
}

TEST_F(SafeAreaTest, TapsFindAPinnedButtonWhereItIsDrawn) {
  int clicks = 0;
  Button& b = CountingButton("Back", {0, 0}, {100, 100}, clicks);
  b.sceneObject().GetComponent<RectTransform>()->position = {10, 10};
  Tap({40, 25});  // where it was before the home bar took the bottom 30
  EXPECT_EQ(clicks, 0);
  Tap({40, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(SafeAreaTest, ScreenPixelsBecomeReferenceUnits) {
  // A 1080×1920 phone: 1.6875 pixels a unit; a picture half that size takes the bands in proportion.
  Screen::width = 1080;
  Screen::height = 1920;
  Screen::safeArea = {135.0f, 0.0f, 67.5f, 0.0f};
  EXPECT_NEAR(canvas->scaling().safe.top, 80.0f, 1e-3f);
  EXPECT_NEAR(canvas->scaling().safe.bottom, 40.0f, 1e-3f);
  EXPECT_NEAR(canvas->ScalingFor({540, 960}).safe.top, 80.0f, 1e-3f);
  // Letterbox bars already keep the canvas clear of what lies in them.
  canvas->scaleMode = CanvasScaleMode::Letterbox;
  Screen::width = 1080;
  Screen::height = 2340;  // 360-pixel bars above and below
  Screen::safeArea = {400.0f, 0.0f, 100.0f, 0.0f};
  EXPECT_NEAR(canvas->scaling().safe.top, 40.0f / 1.6875f, 1e-3f);
  EXPECT_EQ(canvas->scaling().safe.bottom, 0.0f);
}

}  // namespace
}  // namespace engine::test
