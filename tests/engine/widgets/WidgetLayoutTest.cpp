#include "WidgetRig.hpp"

#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/WidgetLayout.hpp"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WidgetLayoutTest : public WidgetRig {
 protected:
  SceneObject& AddButton(SceneObject& parent, const std::string& name, Vector2 min, Vector2 size) {
    SceneObject& o = Widget(name, min, size, &parent);
    o.AddComponent<Button>();
    return o;
  }
};

TEST_F(WidgetLayoutTest, TouchTargetSizesAndSpacing) {
  canvas->sceneObject().SetName("Menu");
  SceneObject& menu = canvas->sceneObject();
  // A good row: 88 × 88 with exactly 16 between.
  SceneObject& row = Widget("Row", {0, 0}, {640, 200});
  AddButton(row, "A", {0, 0}, {88, 88});
  AddButton(row, "B", {104, 0}, {88, 88});
  // Far apart on one axis is apart, however they line up on the other.
  AddButton(row, "C", {0, 104}, {88, 88});
  EXPECT_THAT(WidgetLayout::Validate(menu), IsEmpty());

  SceneObject& bad = Widget("Bad", {0, 300}, {640, 300});
  AddButton(bad, "Small", {0, 0}, {80, 88});
  AddButton(bad, "Close", {300, 0}, {88, 88});
  AddButton(bad, "Closer", {398, 0}, {88, 88});
  Widget("Sound", {300, 60}, {88, 60}, &bad).AddComponent<Toggle>();
  // Shown in place of another: its spot may be shared, its size may not.
  AddButton(bad, "Alternate", {300, 0}, {88, 86}).SetActive(false);
  // Buttons of different parents are not compared.
  AddButton(row, "Elsewhere", {0, 300}, {88, 88});

  const auto problems = WidgetLayout::Validate(menu);
  EXPECT_THAT(problems, ElementsAre("Menu/Bad/Small: touch target is 80x88, smaller than 88x88",
                                    "Menu/Bad/Sound: touch target is 88x60, smaller than 88x88",
                                    "Menu/Bad/Alternate: touch target is 88x86, smaller than 88x88",
                                    "Menu/Bad/Close and Menu/Bad/Closer: 10 apart, closer than 16",
                                    "Menu/Bad/Close and Menu/Bad/Sound: 0 apart, closer than 16",
                                    "Menu/Bad/Closer and Menu/Bad/Sound: 10 apart, closer than 16"));
}

TEST_F(WidgetLayoutTest, StretchedButtonsAreMeasuredAtTheReferenceSize) {
  SceneObject& bar = scene.CreateObject("Bar", &canvas->transform());
  auto& r = bar.AddComponent<RectTransform>();
  r.SetAnchors({0.1f, 0}, {0.2f, 0});  // a tenth of the width: 64 at 640
  r.size = {0, 88};
  bar.AddComponent<Button>();
  Screen::width = 2000;  // a wide screen makes it wide enough, but the check ignores the screen
  Screen::height = 960;
  EXPECT_THAT(WidgetLayout::Validate(canvas->sceneObject()),
              ElementsAre("Canvas/Bar: touch target is 64x88, smaller than 88x88"));

  SceneObject& loose = scene.CreateObject("Loose");
  loose.AddComponent<Button>();
  EXPECT_THAT(WidgetLayout::Validate(loose), ElementsAre("Loose: touch target without a RectTransform"));
}

}  // namespace
}  // namespace engine::test
