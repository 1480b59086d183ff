// The cells a track is rebuilt on carry the sub-theme the track is in, so
// that the sky over them (which follows the rider's cell) stays that theme's.
#include "fixtures/GameSceneFixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ThemeCellsTest : public GameSceneFixture {};

TEST_F(ThemeCellsTest, StartAndReviveCellsAreOfTheCurrentSubTheme) {
  CompleteTutorial();
  ASSERT_TRUE(StartUp());
  struct Case {
    const char* what;
    std::function<void(GameManager&)> rebuild;
  };
  const Case rebuilds[] = {
      {"run start", [](GameManager& manager) { manager.RecreateCells(); }},
      {"revive", [](GameManager& manager) { manager.CreateResurrectionCells(); }},
  };
  for (const Case& c : rebuilds) {
    for (const enCellSubTheme theme : {enCellSubTheme::City2, enCellSubTheme::Park1, enCellSubTheme::Park2}) {
      SCOPED_TRACE(std::string(c.what) + " in " + ToString(theme));
      TempData::CurrentSubTheme = theme;
      PlaceRider(1, 0.3f);
      c.rebuild(*gm);
      ASSERT_GE(CellCount(), 2u);
      // The first cell is where the rider stands; the straights after it
      // were always of the sub-theme.
      EXPECT_EQ(Cell(0).CellSubTheme, theme);
      EXPECT_EQ(Cell(1).CellSubTheme, theme);
      EXPECT_EQ(Cell(0).CellTag, enCellTag::Utah);
    }
  }
}

}  // namespace
