#include "WidgetRig.hpp"

#include "engine/widgets/Image.hpp"
#include "engine/widgets/Panel.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/WidgetGroup.hpp"
#include "engine/widgets/Widgets.hpp"

namespace engine::test {
namespace {

class HitTestTest : public WidgetRig {
 protected:
  // Names of the hit object and of what a press there would act on ("" for none).
  std::pair<std::string, std::string> Probe(Vector2 p) {
    const WidgetHit hit = Widgets::HitTest(scene, p);
    return {hit.object ? hit.object->name() : "", hit.target ? hit.target->sceneObject().name() : ""};
  }
};

TEST_F(HitTestTest, TopmostWidgetAndWhatItActsOn) {
  auto& back = scene.CreateObject("Back", &canvas->transform());
  auto& backRect = back.AddComponent<RectTransform>();
  backRect.SetAnchors({0, 0}, {1, 1});
  backRect.size = {0, 0};
  back.AddComponent<Panel>();

  SceneObject& under = Widget("Under", {100, 100}, {200, 200});
  under.AddComponent<Button>();
  Widget("Label", {0, 0}, {200, 200}, &under).AddComponent<Text>();  // lets touches through
  Widget("Icon", {10, 10}, {50, 50}, &under).AddComponent<Image>();  // stops them, for its button
  Widget("Over", {200, 200}, {200, 200}).AddComponent<Button>();     // later sibling: on top

  Widget("Disabled", {400, 500}, {200, 100}).AddComponent<Button>().interactable = false;
  Widget("Ghost", {380, 480}, {240, 140}).AddComponent<Image>().raycastTarget = false;

  Widget("Beneath", {0, 700}, {200, 200}).AddComponent<Button>();
  SceneObject& pass = Widget("PassGroup", {0, 700}, {640, 200});
  pass.AddComponent<WidgetGroup>().blocksRaycasts = false;
  Widget("Passed", {10, 10}, {100, 100}, &pass).AddComponent<Button>();

  SceneObject& locked = Widget("Locked", {400, 100}, {200, 200});
  locked.AddComponent<WidgetGroup>().interactable = false;
  Widget("LockedButton", {0, 0}, {200, 200}, &locked).AddComponent<Button>();

  SceneObject& hidden = Widget("Hidden", {0, 400}, {100, 100});
  hidden.AddComponent<Button>();
  hidden.SetActive(false);

  const struct {
    Vector2 point;
    const char* object;
    const char* target;
  } probes[] = {
      {{120, 120}, "Icon", "Under"},   // an image passes its press up to its button
      {{180, 180}, "Under", "Under"},  // a text is not hit
      {{250, 250}, "Over", "Over"},    // the later sibling lies on top
      {{350, 350}, "Over", "Over"},
      {{450, 550}, "Disabled", ""},       // blocks without acting; the ghost is not hit
      {{50, 750}, "Beneath", "Beneath"},  // a group that lets touches through
      {{500, 200}, "LockedButton", ""},   // a group that forbids presses
      {{50, 450}, "Back", ""},            // inactive widgets are not there
      {{630, 950}, "Back", ""},
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(testing::Message() << p.point.x << "," << p.point.y);
    EXPECT_EQ(Probe(p.point), std::make_pair(std::string(p.object), std::string(p.target)));
  }

  // Nothing at all under a point off every widget once the backdrop goes.
  back.SetActive(false);
  EXPECT_EQ(Probe({630, 950}), std::make_pair(std::string(), std::string()));
}

TEST_F(HitTestTest, CanvasesStackBySortOrderThenByEnableOrder) {
  Widget("Menu", {100, 100}, {200, 200}).AddComponent<Button>();
  SceneObject& popupRoot = scene.CreateObject("PopupCanvas");
  Canvas& popup = popupRoot.AddComponent<Canvas>();
  Widget("Popup", {150, 150}, {100, 100}, &popupRoot).AddComponent<Button>();

  // Equal order: the canvas enabled last is on top.
  EXPECT_EQ(Probe({200, 200}).second, "Popup");
  popup.sortOrder = -1;
  EXPECT_EQ(Probe({200, 200}).second, "Menu");
  popup.sortOrder = 1;
  EXPECT_EQ(Probe({200, 200}).second, "Popup");
  // Where the upper canvas has nothing, the lower one answers.
  EXPECT_EQ(Probe({110, 110}).second, "Menu");
  popupRoot.SetActive(false);
  EXPECT_EQ(Probe({200, 200}).second, "Menu");
}

// Touches find turned widgets where they are drawn: a dial turned 90° about
// its lower-left corner, holding a knob turned 90° more about its own.
TEST_F(HitTestTest, TurnedWidgetsAndTheirChildrenAreHitWhereTheyAreDrawn) {
  SceneObject& dial = Widget("Dial", {200, 400}, {200, 100});
  dial.AddComponent<Panel>();
  dial.transform().SetLocalEulerAngles({0, 0, 90});
  int clicks = 0;
  Button& knob = CountingButton("Knob", {100, 0}, {100, 50}, clicks, &dial);
  knob.transform().SetLocalEulerAngles({0, 0, 90});
  // Drawn: the dial over x 100..200, y 400..600; the knob, half a turn
  // round in all, over x 100..200, y 450..500.
  const struct {
    Vector2 point;
    const char* object;
  } probes[] = {
      {{150, 475}, "Knob"}, {{150, 425}, "Dial"},
      {{150, 550}, "Dial"}, {{350, 425}, ""},  // where the knob would be upright
      {{300, 450}, ""},                        // where the dial would be upright
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(testing::Message() << p.point.x << "," << p.point.y);
    EXPECT_EQ(Probe(p.point).first, p.object);
  }
  // A press by name aims at the centre as drawn.
  std::string reason;
  EXPECT_TRUE(scene.Extension<WidgetSystem>().Press(knob, &reason)) << reason;
  Tap({120, 460});
  EXPECT_EQ(clicks, 2);
}

TEST_F(HitTestTest, ScreenPixelsMapToReferenceUnits) {
  // A corner button on a tall phone, 16 units in from the top-right edges.
  Screen::width = 1080;
  Screen::height = 2340;
  auto& o = scene.CreateObject("Corner", &canvas->transform());
  auto& r = o.AddComponent<RectTransform>();
  r.SetAnchors({1, 1}, {1, 1});
  r.pivot = {1, 1};
  r.position = {-16, -16};
  r.size = {88, 88};
  o.AddComponent<Button>();
  const float scale = 1080.0f / 640.0f;
  EXPECT_EQ(Probe({(640 - 16 - 44) * scale, 2340 - (16 + 44) * scale}).second, "Corner");
  EXPECT_EQ(Probe({(640 - 16 - 44) * scale, 2340 - (16 + 90) * scale}).second, "");

  // Letterboxed, the same screen has bars above and below the canvas that
  // hit nothing even under a full-canvas backdrop.
  canvas->scaleMode = CanvasScaleMode::Letterbox;
  auto& back = scene.CreateObject("Back", &canvas->transform()).AddComponent<RectTransform>();
  back.SetAnchors({0, 0}, {1, 1});
  back.size = {0, 0};
  back.sceneObject().AddComponent<Panel>();
  EXPECT_EQ(Probe({540, 100}).first, "");  // bottom bar (360 px high)
  EXPECT_EQ(Probe({540, 400}).first, "Back");
  const WidgetHit hit = Widgets::HitTest(scene, {540, 360 + 480 * scale});
  EXPECT_NEAR(hit.canvasPoint.x, 320.0f, 1e-3f);
  EXPECT_NEAR(hit.canvasPoint.y, 480.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
