// The HUD's figures and the tutorial's prompts, read off the shipped layout
// while the rider is put on tiles of the names the level data uses.
#include "MenuFixture.hpp"

#include "engine/widgets/Image.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Slider.hpp"
#include "ui/UiFormat.hpp"
#include "world/CoinCircleGenerator.hpp"
#include "world/GameCoinManager.hpp"

#include <cmath>
#include <memory>
#include <ostream>

namespace {

class Hud : public MenuFixture {
 public:
  // The HUD steps whatever the game state: on the main menu the rider stays
  // where a test puts it.
  void OnTile(const std::string& name, float timer = 0.5f) {
    stCell& cell = *gm->m_cells.at(1);
    GiveTile(cell, name);
    TempData::PlayerCurrentCell = &cell;
    TempData::PlayerTimer = timer;
    Frames(1);
  }
  bool PromptShown() const { return hud->tutorial->activeSelf(); }
  bool PanelShown() const { return hud->tutorialPanel->activeSelf(); }
  engine::SceneObject& Arrow() const { return hud->tutArrowImage->sceneObject(); }
  engine::Vector2 ArrowAt() const { return Arrow().GetComponent<engine::RectTransform>()->position; }
  float ArrowTurn() const { return Arrow().transform().localEulerAngles().z; }
};

struct PromptCase {
  const char* tile;
  const char* text;
  bool arrow;
  float turn;  // of the arrow, degrees about z
  engine::Vector2 from;
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.tile; }

class Prompts : public Hud, public testing::WithParamInterface<PromptCase> {};

TEST_P(Prompts, FollowTheTileName) {
  const PromptCase& c = GetParam();
  BootMenus(/*tutorialDone=*/false);
  OnTile(c.tile, 0.5f);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(hud->tutorialUIText->text, c.text);
  EXPECT_EQ(Arrow().activeSelf(), c.arrow);
  if (!c.arrow) return;
  EXPECT_NEAR(std::remainder(ArrowTurn() - c.turn, 360.0f), 0.0f, 1e-3f);
  // It starts beside its place and slides 10 towards it at once and at the
  // end of every frame: 150 away, it is there in the 14th frame.
  const engine::Vector2 step(c.from.x > 0   ? 10.0f
                             : c.from.x < 0 ? -10.0f
                                            : 0.0f,
                             c.from.y > 0   ? 10.0f
                             : c.from.y < 0 ? -10.0f
                                            : 0.0f);
  EXPECT_EQ(ArrowAt(), c.from - 2.0f * step);
  Frames(12);
  EXPECT_EQ(ArrowAt(), step);
  Frames(1);
  EXPECT_EQ(ArrowAt(), engine::Vector2(0.0f));
  EXPECT_FLOAT_EQ(hud->tutArrowImage->color.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, Prompts,
    testing::Values(PromptCase{"Tutorial Introduction", "Let's Run!", false, 0.0f, {}},
                    PromptCase{"Tutorial Swipe Left", "Swipe Left To Move!", true, 90.0f, {150.0f, 0.0f}},
                    PromptCase{"Tutorial Swipe Right", "Swipe Right!", true, -90.0f, {-150.0f, 0.0f}},
                    PromptCase{"Tutorial Jumping", "Swipe Up To\nJump!", true, 0.0f, {0.0f, -150.0f}},
                    PromptCase{"Tutorial Jumping 2", "Swipe Up!", true, 0.0f, {0.0f, -150.0f}},
                    PromptCase{"Tutorial Swipe Left 2", "Swipe Left!", true, 90.0f, {150.0f, 0.0f}},
                    PromptCase{"Tutorial Coins", "Collect Coins!", false, 0.0f, {}}),
    [](const testing::TestParamInfo<PromptCase>& param) {
      std::string n = param.param.tile;
      std::erase(n, ' ');
      return n;
    });

TEST_F(Hud, JumpPromptsWaitForAThirdOfTheCell) {
  BootMenus(false);
  OnTile("Tutorial Jumping", 0.35f);
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(Arrow().activeSelf());
  OnTile("Tutorial Jumping", 0.36f);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(Arrow().activeSelf());
}

TEST_F(Hud, AnArrowAlreadyUpKeepsItsTurn) {
  BootMenus(false);
  OnTile("Tutorial Swipe Left");
  Frames(3);
  const engine::Vector2 at = ArrowAt();
  OnTile("Tutorial Swipe Right");
  EXPECT_NEAR(ArrowTurn(), 90.0f, 1e-3f);
  EXPECT_EQ(hud->tutorialUIText->text, "Swipe Right!");
  EXPECT_GT(ArrowAt().x, 0.0f) << "not restarted from the other side";
  EXPECT_NE(ArrowAt(), at) << "the slide goes on";
}

TEST_F(Hud, OtherTilesHideThePrompt) {
  BootMenus(false);
  OnTile("Tutorial Swipe Left");
  OnTile("Tutorial FreeMove fill 3");
  EXPECT_FALSE(PromptShown());
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(Arrow().activeSelf());
  OnTile("Tutorial Bend");
  EXPECT_TRUE(PromptShown());
  EXPECT_FALSE(Arrow().activeSelf());
  OnTile("Tutorial Swipe Left");
  OnTile("Park Straight");
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(Arrow().activeSelf());
}

TEST_F(Hud, TheCoinsTileRunsASprintAndTheEndTileRebuildsTheTrack) {
  BootMenus(false);
  OnTile("Tutorial Coins");
  EXPECT_TRUE(TempData::CoinSprintEnabled);
  ASSERT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
  OnTile("Tutorial End");
  EXPECT_EQ(hud->tutorialUIText->text, "Great! Let's Keep Running!");
  // The track ahead of the rider is built anew, out of the tutorial.
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Default);
}

TEST_F(Hud, TheClosingPromptShowsForTwoSecondsInAll) {
  BootMenus(false);
  TempData::ShowEndTutorial = true;
  TempData::PlayerCurrentCell = nullptr;
  Seconds(1.5f);
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(hud->tutorialUIText->text, "Great! Let's Keep Running!");
  Seconds(0.6f);
  EXPECT_FALSE(PromptShown()) << "nothing to prompt on: no cell";
  OnTile("Tutorial Swipe Right");
  EXPECT_EQ(hud->tutorialUIText->text, "Swipe Right!");
}

TEST_F(Hud, ScoreAndGaugeFollowTheRun) {
  BootMenus();
  Play();
  // The rider stands still and adds nothing of its own.
  TempData::IsPaused = true;
  TempData::ScoreThisRun = 1234567.4f;
  TempData::GoodBadCount = 25;
  TempData::CoinSprintValue = 100;
  Frames(1);
  EXPECT_EQ(hud->_scoreText->text, "1,234,567");
  EXPECT_FLOAT_EQ(hud->StaminaBarPanel->value(), 0.25f);
  // During a sprint the gauge empties over the saved boost level's length.
  TempData::CoinSprintEnabled = true;
  TempData::CoinSprintTime = 5.5f;
  Frames(1);
  EXPECT_FLOAT_EQ(hud->StaminaBarPanel->value(), 0.5f);
}

TEST_F(Hud, TheCoinCountFollowsCoinsTakenThroughARing) {
  BootMenus();
  Play();
  // Nothing else on the track: the count is the ring's alone.
  ClearTrack(/*keepClearAfter=*/false);
  // A ring of five and its centre coin, just ahead in the rider's lane.
  stCell* cell = TempData::PlayerCurrentCell;
  ASSERT_NE(cell, nullptr);
  const engine::Vector3 at = TempData::PlayerPosition;
  auto ring = std::make_unique<CoinCircleGenerator>();
  ring->OnStart(&cell->m_Coins, GameCoinManager::Instance(), 5, engine::Vector3(at.x, 0.7f, at.z + 8.0f));
  cell->m_CoinCircles.push_back(std::move(ring));

  int shownWrong = 0;
  for (int f = 0; f < 120 && TempData::CoinsCollectedOnRun < 6; ++f) {
    Frames(1);
    shownWrong += hud->_coinText->text != UiFormat::N0(TempData::CoinsCollectedOnRun) ? 1 : 0;
  }
  EXPECT_EQ(TempData::CoinsCollectedOnRun, 6);
  EXPECT_EQ(shownWrong, 0);
  EXPECT_EQ(hud->_coinText->text, "6");
}

struct N0Case {
  double value;
  const char* text;
};
void PrintTo(const N0Case& c, std::ostream* os) { *os << c.text; }

class N0 : public testing::TestWithParam<N0Case> {};

TEST_P(N0, RoundsAndSeparatesThousands) { EXPECT_EQ(UiFormat::N0(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Values, N0,
                         testing::Values(N0Case{0.0, "0"}, N0Case{999.5, "1,000"},
                                         N0Case{1234567.0, "1,234,567"}, N0Case{-4321.2, "-4,321"},
                                         N0Case{100.0, "100"}, N0Case{1e300, "4,611,686,018,427,387,904"}));

}  // namespace

namespace {

// A third of a second of game time, however long the frames took: a run
// played at any speed takes the same presses.
TEST_F(Hud, SuperBoostPressesCloserThanAThirdOfASecondSpendOne) {
  BootMenus();
  Play();
  SaveData::SetSuperBoost(3);
  hud->SuperBoostButtonOnClick();
  Frames(12);  // 0.2 s
  hud->SuperBoostButtonOnClick();
  EXPECT_EQ(SaveData::SuperBoost(), 2);
  EXPECT_EQ(TempData::SuperBoostLevel, 1);
  Frames(12);  // 0.4 s after the accepted one
  hud->SuperBoostButtonOnClick();
  EXPECT_EQ(SaveData::SuperBoost(), 1);
  EXPECT_EQ(TempData::SuperBoostLevel, 2);
  EXPECT_FALSE(TempData::IsSuperBoosting) << "the press is no request";
  // None while a boost runs, none from an empty stock.
  Frames(60);
  TempData::IsSuperBoosting = true;
  hud->SuperBoostButtonOnClick();
  TempData::IsSuperBoosting = false;
  SaveData::SetSuperBoost(0);
  hud->SuperBoostButtonOnClick();
  EXPECT_EQ(TempData::SuperBoostLevel, 2);
  EXPECT_EQ(SaveData::SuperBoost(), 0);
}

TEST_F(Hud, TheDeathRocketButtonSpendsOneRocketForTheNextCrash) {
  BootMenus();
  Play();
  hud->DeathRocketButtonOnClick();
  EXPECT_FALSE(TempData::ShouldDeathRocket) << "none held";
  SaveData::SetDeathRocket(2);
  hud->DeathRocketButtonOnClick();
  hud->DeathRocketButtonOnClick();
  EXPECT_TRUE(TempData::ShouldDeathRocket);
  EXPECT_EQ(SaveData::DeathRocket(), 1);
}

}  // namespace

namespace {

TEST_F(Hud, ThePauseButtonComesOnceTheRunIsUnderWay) {
  BootMenus();
  Play();
  ClearTrack();
  EXPECT_FALSE(hud->pauseButton->sceneObject().activeSelf());
  ASSERT_TRUE(FramesUntil([] { return TempData::DistanceThisRun >= 30; }, 1200));
  Frames(1);
  EXPECT_TRUE(hud->pauseButton->sceneObject().activeSelf());
  // A countdown hides it and, past 20 units, gives it back at its end.
  PauseRun();
  menus->ResumeGame();
  EXPECT_FALSE(hud->pauseButton->sceneObject().activeSelf());
  ASSERT_TRUE(FramesUntil([this] { return !hud->IsCountingDown(); }, 200));
  EXPECT_TRUE(hud->pauseButton->sceneObject().activeSelf());
}

}  // namespace
