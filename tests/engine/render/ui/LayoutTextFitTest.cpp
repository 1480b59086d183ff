// Every text of every shipped screen layout lies inside its box at the size
// it is drawn at, with the real typefaces, on the reference canvas (the
// smallest any screen gets), and is drawn big enough to read on a small
// phone. Texts that screens fill in while playing are tried with the longest
// things they show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ui/FontAtlas.hpp"
#include "engine/render/ui/TextLayout.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"

namespace {

using engine::Text;
using engine::TextBlock;
using engine::TextLayout;

constexpr engine::Vector2 kReference{640.0f, 960.0f};
// A 360-wide phone shows the 640-wide canvas at 0.5625 CSS pixels a unit, and
// nothing a player reads may be drawn under 12 CSS pixels there.
constexpr float kPhoneCssPerUnit = 360.0f / 640.0f;
constexpr float kMinReadableCss = 12.0f;

class LayoutTextFitTest : public testing::Test {
 protected:
  // Runs once, before either test. Both tests load templates, so the resource root and the
  // component registry have to be ready here.
  static void SetUpTestSuite() {
    atlas = new engine::FontAtlas();
    // The result is kept, not asserted here, so that SetUp can fail each test with the font path
    // in its message.
    loaded = atlas->AddDefaultFaces(PEDALOSAUR_FONT_DIR);
    engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  }
  static void TearDownTestSuite() {
    delete atlas;
    atlas = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(loaded) << "the UI fonts are not in " << PEDALOSAUR_FONT_DIR; }

  // Empty when the text, as it would be drawn with `value`, stays in its box.
  static std::string Overflow(const Text& text, const std::string& value) {
    // A copy keeps the widget's font and fit settings while its string is swapped, and leaves the
    // loaded layout as it was. The scene object is still taken from the original.
    Text shown(text);
    shown.text = value;
    const engine::RectPlacement placement =
        engine::RectTransform::PlacementOf(text.sceneObject(), &kReference);
    const engine::Rect box = placement.canvasRect();
    TextBlock scratch;
    // This size already includes the placement's scale and any shrinking to fit, so an overflow
    // means that shrinking was not enough or is switched off for the widget. Measuring at fontSize
    // instead would report texts that are drawn smaller.
    const float size = TextLayout::DrawnSize(*atlas, shown, placement, scratch);
    const engine::TextExtent e = TextLayout::Measure(*atlas, shown.font, size, box, value, scratch);
    // Callers compare the result with an empty string, so on a failure gtest prints the report
    // below: object, text, extent, size and box.
    if (e.FitsIn(box)) return {};
    return text.sceneObject().name() + " \"" + value + "\": " + std::to_string(e.width) + "x" +
           std::to_string(e.height) + " at size " + std::to_string(size) + " in " +
           std::to_string(box.width()) + "x" + std::to_string(box.height());
  }

  // Empty when the text, as it would be drawn with `value`, is big enough to read on a small phone.
  static std::string TooSmall(const Text& text, const std::string& value) {
    Text shown(text);
    shown.text = value;
    const engine::RectPlacement placement =
        engine::RectTransform::PlacementOf(text.sceneObject(), &kReference);
    TextBlock scratch;
    const float css = TextLayout::DrawnSize(*atlas, shown, placement, scratch) * kPhoneCssPerUnit;
    if (css >= kMinReadableCss) return {};
    return text.sceneObject().name() + " \"" + value + "\": " + std::to_string(css) + " CSS px";
  }

  static inline engine::FontAtlas* atlas = nullptr;
  static inline bool loaded = false;
};

TEST_F(LayoutTextFitTest, EveryShippedTextFitsItsBox) {
  const std::filesystem::path dir = std::filesystem::path(PEDALOSAUR_ASSET_DIR) / "Resources/UI";
  std::size_t checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = "UI/" + entry.path().stem().string();
    SCOPED_TRACE(path);
    const auto layout = engine::Resources::LoadTemplate(path);
    ASSERT_TRUE(layout);
    std::vector<Text*> texts;
    layout->root().GetComponentsInChildren(texts, true);
    for (const Text* text : texts) {
      if (text->text.empty()) continue;
      ++checked;
      EXPECT_EQ(Overflow(*text, text->text), "");
      EXPECT_EQ(TooSmall(*text, text->text), "");
    }
  }
  EXPECT_GT(checked, 0u);
}

TEST_F(LayoutTextFitTest, TextsFilledInWhilePlayingFitTheirBoxes) {
  const auto roster = engine::Resources::LoadTemplate("UI/MenuDinosaursSelect");
  ASSERT_TRUE(roster);
  const Text* title = engine::Widgets::Find<Text>(roster->root(), "NameText");
  ASSERT_TRUE(title);
  // The title shows the name on the button pressed, whole where the button breaks it.
  std::vector<Text*> texts;
  roster->root().GetComponentsInChildren(texts, true);
  std::size_t names = 0;
  for (const Text* t : texts) {
    if (t->sceneObject().name() != "Name") continue;
    ++names;
    std::string name = t->text;
    for (std::size_t at; (at = name.find("-\n")) != std::string::npos;) name.erase(at, 2);
    EXPECT_EQ(Overflow(*title, name), "");
    EXPECT_EQ(TooSmall(*title, name), "");
  }
  EXPECT_EQ(names, 8u);

  struct Case {
    const char* layout;
    const char* text;
    const char* value;
  };
  const Case cases[] = {
      {"UI/MenuDinosaursSelect", "Text", "750000"},
      {"UI/TopBar", "CoinsText", "99,999,999"},
      {"UI/HUD", "ScoreText", "99,999,999"},
      {"UI/HUD", "CoinText", "999,999"},
      {"UI/HUD", "TutorialText", "Swipe Left To Move!"},
      {"UI/HUD", "TutorialText", "Swipe Up To\nJump!"},
      {"UI/GameOverPopUp", "ScoreValueText", "99,999,999"},
      {"UI/GameOverPopUp", "DistanceValueText", "9,999,999m"},
      {"UI/GameOverPopUp", "TotalCoinsText", "99,999,999"},
      {"UI/RevivePopUp", "GemsCostText", "12,800"},
      {"UI/RevivePopUp", "CurrentGemsText", "99999999"},
      {"UI/MenuNotEnoughCoins", "NeedsCoinsText", "you need 299900 more coins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const auto layout = engine::Resources::LoadTemplate(c.layout);
    ASSERT_TRUE(layout);
    const Text* text = engine::Widgets::Find<Text>(layout->root(), c.text);
    ASSERT_TRUE(text) << c.text;
    EXPECT_EQ(Overflow(*text, c.value), "");
    EXPECT_EQ(TooSmall(*text, c.value), "");
  }
}

// The larger-text option draws every text a step (1.25 times) over its
// layout's size: each grows or, where its box is full, keeps its size, and
// none leaves its box. The options screen's key rows are tried with the
// longest keys they can show.
TEST_F(LayoutTextFitTest, LargerTextGrowsTextsWithoutOverflow) {
  constexpr float kStep = 1.25f;
  // The size drawn at, and whether it fits, with the text at `fontSize`.
  auto drawn = [](const Text& text, const std::string& value, float fontSize, bool* fits) {
    Text shown(text);
    shown.text = value;
    shown.fontSize = fontSize;
    const engine::RectPlacement placement =
        engine::RectTransform::PlacementOf(text.sceneObject(), &kReference);
    const engine::Rect box = placement.canvasRect();
    TextBlock scratch;
    const float size = TextLayout::DrawnSize(*atlas, shown, placement, scratch);
    *fits = TextLayout::Measure(*atlas, shown.font, size, box, value, scratch).FitsIn(box);
    return size;
  };
  auto check = [&](const Text& text, const std::string& value, std::size_t* grown) {
    bool fits = false;
    const float normal = drawn(text, value, text.layoutFontSize, &fits);
    const float big = drawn(text, value, text.layoutFontSize * kStep, &fits);
    // The fitting search stops short of the largest size that fits by up to
    // a tenth, so a text whose box is full may land a little under its
    // normal size; it never shrinks further than that.
    EXPECT_GE(big, 0.9f * normal) << text.sceneObject().name() << " \"" << value << "\"";
    EXPECT_TRUE(fits) << text.sceneObject().name() << " \"" << value << "\" at " << big;
    if (big > normal + 0.5f) ++*grown;
  };
  const std::filesystem::path dir = std::filesystem::path(PEDALOSAUR_ASSET_DIR) / "Resources/UI";
  std::size_t checked = 0, grown = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = "UI/" + entry.path().stem().string();
    SCOPED_TRACE(path);
    const auto layout = engine::Resources::LoadTemplate(path);
    ASSERT_TRUE(layout);
    std::vector<Text*> texts;
    layout->root().GetComponentsInChildren(texts, true);
    for (const Text* text : texts) {
      if (text->text.empty()) continue;
      ++checked;
      check(*text, text->text, &grown);
    }
  }
  // Most texts have room to grow; a step that grew none would be no step.
  EXPECT_GT(grown, checked / 2);

  const auto options = engine::Resources::LoadTemplate("UI/OptionsMenu");
  ASSERT_TRUE(options);
  std::size_t rows = 0;
  for (const char* row : {"KeyLeft", "KeyRight", "KeyJump", "KeyPause", "KeyBack"}) {
    const engine::SceneObject* button = engine::Widgets::Find(options->root(), row);
    ASSERT_TRUE(button) << row;
    const Text* label = engine::Widgets::Find<Text>(*button, "Label");
    ASSERT_TRUE(label) << row;
    for (const char* value :
         {"Right: RightShift", "Jump: UpArrow Space", "Pause: Press a key", "Back: Backspace"}) {
      ++rows;
      EXPECT_EQ(Overflow(*label, value), "");
      EXPECT_EQ(TooSmall(*label, value), "");
      check(*label, value, &grown);
    }
  }
  EXPECT_EQ(rows, 20u);
}

}  // namespace
