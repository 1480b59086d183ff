/*
 * Builds a whole menu screen from JSON and follows it from template to live widgets. The text is
 * parsed, turned into a Template through the component registry and instantiated in the rig's
 * scene; widgets are then looked up by name under the instance's root and their fields compared
 * with the JSON. The same instance is afterwards pressed, validated and copied, so later checks
 * depend on the state earlier ones leave. The test calls no Frame, so what it reads is in place as
 * soon as Instantiate or the press returns.
 */
#include "WidgetRig.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Template.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Panel.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/WidgetGroup.hpp"
#include "engine/widgets/WidgetLayout.hpp"
#include "engine/widgets/Widgets.hpp"

namespace engine::test {
namespace {

// Some values are out of range or unknown on purpose: fillAmount 1.5, the font "serif" and the
// alignment "middle". The two buttons sit either side of the centre line, PlayButton over x
// 208..312 and SoundToggle over 328..432, which leaves the 16 units between them that the layout
// check asks for.
constexpr const char* kScreen = R"({
  "name": "TestMenu",
  "components": [ { "type": "Canvas", "scaleMode": "letterbox", "sortOrder": 2 } ],
  "children": [
    { "name": "Panel",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Panel", "color": "#00000080" } ],
      "children": [
        { "name": "Title",
          "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
              "pivot": [0.5, 1], "position": [0, -40], "size": [600, 120] },
            { "type": "Text", "text": "Pedal On", "font": "title", "fontSize": 64,
              "alignment": "top", "color": "#ffcc00" } ] },
        { "name": "PlayButton",
          "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
              "pivot": [1, 0], "position": [-8, 100], "size": [104, 104] },
            { "type": "Image", "sprite": "UI/Play" },
            { "type": "Button" } ],
          "children": [
            { "name": "Label",
              "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
                { "type": "Text", "text": "Play" } ] } ] },
        { "name": "SoundToggle",
          "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
              "pivot": [0, 0], "position": [8, 100], "size": [104, 104] },
            { "type": "Toggle", "isOn": false, "checkmark": "Check" } ],
          "children": [ { "name": "Check", "components": [ { "type": "Image" } ] } ] },
        { "name": "Volume",
          "components": [
            { "type": "RectTransform", "position": [0, -100], "size": [400, 88] },
            { "type": "Slider", "value": 0.3, "fill": "Fill", "direction": "right_to_left" } ],
          "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" } ] } ] },
        { "name": "Gauge",
          "components": [
            { "type": "RectTransform", "size": [300, 20] },
            { "type": "Image", "fill": "horizontal", "fillAmount": 1.5, "raycastTarget": false } ] },
        { "name": "Fader", "active": false,
          "components": [ { "type": "WidgetGroup", "alpha": 0.25, "interactable": false } ] },
        { "name": "Odd", "components": [ { "type": "Text", "font": "serif", "alignment": "middle" } ] }
      ] }
  ]
})";

class WidgetTemplateTest : public WidgetRig {};

TEST_F(WidgetTemplateTest, ScreenFromJsonFindsItsWidgetsByName) {
  ComponentRegistry registry;
  // The "type" names in the JSON are resolved through this registry, so it is filled before the
  // template is built.
  RegisterEngineComponents(registry);
  CapturingLogSink log;
  const auto json = JsonValue::Parse(kScreen);
  ASSERT_TRUE(json);
  const auto tmpl = Template::FromJson(*json, "Test/Menu", registry);
  // Exactly two, so a warning about any other part of the screen fails here as well.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // the odd text's font and alignment
  EXPECT_TRUE(log.Contains("unknown font role \"serif\""));

  SceneObject& menu = scene.Instantiate(*tmpl);
  Text* title = Widgets::Find<Text>(menu, "Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text, "Pedal On");
  EXPECT_EQ(title->font, FontRole::Title);
  EXPECT_EQ(title->fontSize, 64.0f);
  EXPECT_EQ(title->alignment, (TextAlignment{HorizontalAlign::Center, VerticalAlign::Top}));
  // Green is cc in #ffcc00: 204 / 255 = 0.8.
  EXPECT_NEAR(title->color.g, 0.8f, 1e-6f);
  // An unknown font role falls back to Body; the text is still created.
  EXPECT_EQ(Widgets::Find<Text>(menu, "Odd")->font, FontRole::Body);
  // The last two digits of #00000080 are the alpha, hex 80 = 128.
  EXPECT_NEAR(Widgets::Find<Panel>(menu, "Panel")->color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(Widgets::Find<Image>(menu, "PlayButton")->sprite, "UI/Play");
  Image* gauge = Widgets::Find<Image>(menu, "Gauge");
  EXPECT_EQ(gauge->fill, ImageFill::Horizontal);
  // The 1.5 from the JSON is clamped to 1.
  EXPECT_EQ(gauge->fillAmount(), 1.0f);
  EXPECT_FALSE(gauge->raycastTarget);
  EXPECT_EQ(menu.GetComponent<Canvas>()->sortOrder, 2);

  // Placement from the template: the title hangs from the top edge.
  const Rect titleRect = title->GetComponent<RectTransform>()->canvasRect();
  // The pivot is the top middle, 40 below the canvas top: 960 - 40 = 920. Half the width of 600 to
  // the left of the centre gives 320 - 300 = 20.
  EXPECT_NEAR(titleRect.max.y, 920.0f, 1e-3f);
  EXPECT_NEAR(titleRect.min.x, 20.0f, 1e-3f);

  // The instance's toggle and slider show their values once awake.
  Toggle* sound = Widgets::Find<Toggle>(menu, "SoundToggle");
  EXPECT_FALSE(sound->isOn());
  EXPECT_FALSE(Widgets::Find(menu, "Check")->activeSelf());
  Slider* volume = Widgets::Find<Slider>(menu, "Volume");
  EXPECT_NEAR(volume->value(), 0.3f, 1e-6f);
  // Right to left, a value of 0.3 fills the right-hand 30%, so the left anchor sits at 1 - 0.3 =
  // 0.7.
  EXPECT_NEAR(Widgets::Find<RectTransform>(menu, "Fill")->anchorMin.x, 0.7f, 1e-6f);

  // Inactive widgets are found too; the screen shows them later.
  SceneObject* fader = Widgets::Find(menu, "Fader");
  ASSERT_TRUE(fader);
  EXPECT_EQ(fader->GetComponent<WidgetGroup>()->alpha, 0.25f);
  EXPECT_FALSE(fader->GetComponent<WidgetGroup>()->interactable);
  EXPECT_EQ(Widgets::Find(menu, "Nothing"), nullptr);

  // Its buttons work through the press path, and its layout passes.
  int clicks = 0;
  Widgets::Find<Button>(menu, "PlayButton")->onClick.AddListener([&] { ++clicks; });
  // The Label text stretches over the whole button but lets touches through, so the press reaches
  // the button below it.
  EXPECT_TRUE(Widgets::PressByName(scene, "PlayButton"));
  // The toggle was loaded as off, so one press turns it on.
  EXPECT_TRUE(Widgets::PressByName(scene, "SoundToggle"));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(sound->isOn());
  EXPECT_TRUE(WidgetLayout::Validate(menu).empty());
  // The validator can check the template itself, before any instance exists.
  EXPECT_TRUE(WidgetLayout::Validate(tmpl->root()).empty());

  // A copy of the live screen gets none of the original's click actions.
  SceneObject& copy = scene.Instantiate(menu);
  // The source here is the live menu, whose button got a listener above. The copy starts with 0
  // and the original keeps its 1, so pressing a copy can't run actions bound to the first screen.
  EXPECT_EQ(Widgets::Find<Button>(copy, "PlayButton")->onClick.listenerCount(), 0u);
  EXPECT_EQ(Widgets::Find<Button>(menu, "PlayButton")->onClick.listenerCount(), 1u);
}

}  // namespace
}  // namespace engine::test
