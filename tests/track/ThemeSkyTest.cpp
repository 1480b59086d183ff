// The sky follows the sub-theme of the rider's cell, on the shipped scene.
#include "engine/scene/RenderSettings.hpp"
#include "fixtures/ShippedSceneFixture.hpp"
#include "track/ThemeSky.hpp"
#include "track/stCell.hpp"

#include <gtest/gtest.h>

namespace {

class ThemeSkyTest : public ShippedSceneFixture {
 protected:
  ThemeSkyTest() : ShippedSceneFixture(3) {}
};

TEST_F(ThemeSkyTest, EnteringACellOfAnotherThemeChangesTheSkyAndLeavingItBringsTheGamesBack) {
  ASSERT_TRUE(StartGameScene(scene));
  loop.Step(0.0f);
  engine::SceneObject* node = scene.Find("ThemeSky");
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->GetComponent<ThemeSky>(), nullptr);
  const engine::RenderSettings& settings = scene.Extension<engine::RenderSettings>();
  stCell cell(engine::Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
  TempData::PlayerCurrentCell = &cell;

  struct Case {
    enCellSubTheme theme;
    engine::Vector3 skyTop;  // as the shipped materials give it
  };
  const engine::Vector3 base{0.27f, 0.56f, 0.93f};
  // Twice round: a theme shown before comes back as it was.
  const Case cases[] = {Case{enCellSubTheme::Park2, {0.32f, 0.3f, 0.62f}}, Case{enCellSubTheme::City1, base},
                        Case{enCellSubTheme::Park1, {0.45f, 0.66f, 0.9f}},
                        Case{enCellSubTheme::Tutorial, base}};
  for (int i = 0; i < 8; ++i) {
    const Case& c = cases[i % 4];
    SCOPED_TRACE(ToString(c.theme));
    cell.CellSubTheme = c.theme;
    loop.Step(1.0f / 60.0f);
    EXPECT_EQ(settings.skyTop, c.skyTop);
  }
  // A theme without its own sky keeps none of the last theme's fields.
  EXPECT_FLOAT_EQ(settings.fogStart, 60.0f);
  TempData::PlayerCurrentCell = nullptr;
}

}  // namespace
