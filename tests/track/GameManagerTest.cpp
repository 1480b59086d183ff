/*
 * Drives the game manager through start-up, frame steps, new runs and the end of a run in a test
 * scene, then checks the track cells, the camera and the run state in TempData. Tests that need a
 * track call StartUp before they touch gm's cells. What comes before that call matters: a
 * completed tutorial makes the sub-theme a draw instead of Tutorial, and a forced run seed makes
 * that draw predictable. A few tests stand apart and check the draw's bands, the screen
 * multipliers and the timed boot step.
 */
#include "core/DrawingSettings.hpp"
#include "core/RunSeed.hpp"
#include "engine/base/Screen.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "fixtures/GameSceneFixture.hpp"
#include "game/LoadGame.hpp"
#include "track/KitSegmentLoader.hpp"
#include "track/KitTileLoader.hpp"
#include "world/SpecialObjectWall.hpp"
#include "world/TrkObstacle.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GameManagerTest : public GameSceneFixture {
 protected:
  // A seed whose first whole-number draw from 0..99 is r.
  static std::uint64_t SeedDrawing(int r) {
    // Tries seeds 1, 2, 3 and so on until one fits. There is no upper limit, so an r outside 0..99
    // would never return. The search reseeds the global generator as it goes; callers hand on the
    // returned seed and don't rely on the generator's state.
    for (std::uint64_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      if (engine::Random::Range(0, 100) == r) return seed;
    }
  }
};

TEST_F(GameManagerTest, LevelDataThatCannotBeReadStopsTheStartUpWithOneLine) {
  engine::SceneObject& level = scene.CreateObject("LevelData");
  level.AddComponent<KitTileLoader>();
  level.AddComponent<KitSegmentLoader>();
  // A root without the shipped files: the tiles are missing.
  engine::Resources::SetRoot(std::string(PEDALOSAUR_TEST_FIXTURES) + "/LevelData");
  engine::CapturingLogSink log;
  EXPECT_FALSE(StartUp());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("ServerData_tiles"));
  EXPECT_TRUE(gm->m_cells.empty());
  // A failed start-up also disables the manager, besides leaving it without cells.
  EXPECT_FALSE(gm->enabled());
}

TEST_F(GameManagerTest, TheFrameStepAdvancesTheRunOnlyWhilePlaying) {
  AddPlayer();
  CompleteTutorial();
  ASSERT_TRUE(StartUp());
  struct Case {
    GameState state;
    bool paused;
    // Playing while paused splits the two groups: the rider and the cells stand still, but the
    // coins keep turning and the track still grows.
    bool riderAndCells;
    bool coinsAndGrowth;
  };
  const Case cases[] = {
      {GameState::MainMenu, false, false, false}, {GameState::Pause, false, false, false},
      {GameState::Death, false, false, false},    {GameState::Playing, true, false, true},
      {GameState::Playing, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ToString(c.state) << (c.paused ? " paused" : ""));
    // A case may release a cell or show an obstacle, so each one begins on a freshly built track
    // with its counters at zero.
    gm->RecreateCells();
    player->updates = 0;
    coins->rot = 0.0f;
    // Past the middle of the second cell: growth would release the first.
    PlaceRider(1, 0.6f);
    const std::size_t cells = CellCount();
    // The reference is taken before the frame runs. Growth removes the first cell, after which
    // index 2 would mean a different one.
    engine::SceneObject& obstacle = Cell(2).m_ObstacleList.at(0)->ObjectMesh->sceneObject();
    ASSERT_FALSE(obstacle.activeSelf());
    TempData::GameState = c.state;
    TempData::IsPaused = c.paused;
    Frames();
    EXPECT_EQ(player->updates, c.riderAndCells ? 1 : 0);
    EXPECT_EQ(obstacle.activeSelf(), c.riderAndCells);  // shown by its cell's step
    EXPECT_EQ(coins->rot > 0.0f, c.coinsAndGrowth);
    EXPECT_EQ(CellCount() < cells, c.coinsAndGrowth);
  }
}

TEST(SubThemeDraw, ThreeBandsOfTwentyFourOrFiveValues) {
  // The rows are edges of the bands: 0 to 24, 26 to 49 and 51 to 74. The value 25 lies in none of
  // them, which the parameter set further down confirms by expecting Default.
  const struct {
    int r;
    enCellSubTheme drawn;
  } bands[] = {{0, enCellSubTheme::Park1},  {24, enCellSubTheme::Park1}, {26, enCellSubTheme::City2},
               {49, enCellSubTheme::City2}, {51, enCellSubTheme::Park2}, {74, enCellSubTheme::Park2}};
  for (const auto& b : bands) {
    // Tutorial is a result no band gives, so a draw that slipped past its band could not pass by
    // chance.
    EXPECT_EQ(GameManager::SubThemeForDraw(b.r, enCellSubTheme::Tutorial), b.drawn) << b.r;
  }
}

// The menu's track and the run's draw their sub-theme from the next run's
// seed; the leftover values give Default.
class RunSubTheme : public GameManagerTest,
                    public testing::WithParamInterface<std::pair<int, enCellSubTheme>> {};

TEST_P(RunSubTheme, IsDrawnFromTheRunSeedAtStartUpEndGameAndRunStart) {
  AddPlayer();
  CompleteTutorial();
  const auto [r, expected] = GetParam();
  // The search has to finish before the seed is forced, since it disturbs the generator.
  const std::uint64_t seed = SeedDrawing(r);
  RunSeed::ForceNext(seed);
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(TempData::CurrentSubTheme, expected);
  // The seed is not forced again here: the run has to come out with the same sub-theme as the menu
  // track built before it.
  gm->StartNewGame();
  EXPECT_EQ(TempData::CurrentSubTheme, expected);
  EXPECT_EQ(Cell(1).CellSubTheme, expected);
  // A stale value, so that in the rows expecting something else EndGame must really draw anew.
  TempData::CurrentSubTheme = enCellSubTheme::City2;
  RunSeed::ForceNext(seed);
  gm->EndGame();
  EXPECT_EQ(TempData::CurrentSubTheme, expected);
}

// 25 falls in the gap between the first two bands and 90 lies past the last one, so both are
// leftover values.
INSTANTIATE_TEST_SUITE_P(GameManagerTest, RunSubTheme,
                         testing::Values(std::pair{10, enCellSubTheme::Park1},
                                         std::pair{30, enCellSubTheme::City2},
                                         std::pair{25, enCellSubTheme::Default},
                                         std::pair{90, enCellSubTheme::Default}));

TEST_F(GameManagerTest, RunsStartInTutorialUntilItIsDoneAndInDefaultAfter) {
  AddPlayer();
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
  TempData::CurrentSubTheme = enCellSubTheme::City2;
  gm->StartNewGame();
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  // One create in all, with start-up included.
  EXPECT_EQ(player->creates, 1);

  CompleteTutorial();
  // These draws give Park1, Default, Park2 and Default, in that order.
  for (int r : {10, 25, 60, 99}) {
    RunSeed::ForceNext(SeedDrawing(r));
    TempData::CurrentSubTheme = enCellSubTheme::City2;
    TempData::DistanceThisRun = 500;
    gm->RunAgain();
    // The expected value comes from the same function the bands test checks, so this loop tests
    // that RunAgain uses the draw, not where the bands lie.
    const enCellSubTheme drawn = GameManager::SubThemeForDraw(r, enCellSubTheme::Default);
    EXPECT_EQ(TempData::CurrentSubTheme, drawn);
    EXPECT_EQ(TempData::DistanceThisRun, 0);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(Cell(0).CellType, enCellType::StartTile);
    EXPECT_EQ(Cell(1).CellSubTheme, drawn);
  }
  // One from StartNewGame and four from the RunAgain calls.
  EXPECT_EQ(player->creates, 5);
}

TEST_F(GameManagerTest, EndGameBuildsAFreshMenuTrackWithItsStartingCoins) {
  CompleteTutorial();
  ASSERT_TRUE(StartUp());
  engine::SceneObject& camera = scene.CreateObject("Main Camera");
  TempData::GameState = GameState::Playing;
  // Moves the rider well away from the start, so a track that was merely kept would not suit the
  // checks below.
  PlaceRider(3, 0.5f);
  gm->EndGame();
  EXPECT_TRUE(gm->spawnedStartingSet);
  EXPECT_FALSE(Cell(0).m_Coins.empty());
  EXPECT_EQ(Cell(0).CellPosition, engine::Vector3(0.0f));
  EXPECT_NE(Cell(0).CellModel(), nullptr);
  const CutsceneCameraTransform menu = CutsceneCameraTransform::KESTA_MAINMENU();
  EXPECT_EQ(camera.transform().position(), menu.CamPosition);
  const engine::Vector3 forward = camera.transform().forward();
  // Turning the forward axis by the wanted angles gives the direction the camera should face; the
  // small tolerance allows for rounding.
  const engine::Vector3 expected = engine::math::Euler(menu.CamRotation) * engine::math::Forward;
  EXPECT_NEAR(glm::length(forward - expected), 0.0f, 1e-5f);
}

TEST_F(GameManagerTest, CheckIfCollidesAsksNoCellWhereNothingIsThere) {
  ASSERT_TRUE(StartUp());
  TrkObstacle& barricade = *Cell(2).m_ObstacleList.at(0);
  engine::Transform& mesh = barricade.ObjectMesh->transform();
  // Obstacles start hidden, and the physics does not report a collider on an inactive object.
  mesh.sceneObject().SetActive(true);
  // Turning a box by 45 degrees widens its axis-aligned bounds, which leaves empty corners between
  // the bounds and the body.
  mesh.SetRotation(engine::math::Euler(0.0f, 45.0f, 0.0f));
  const engine::Vector3 base = mesh.position();
  // Inside the turned body's axis-aligned bounds, which the cell's point test
  // reads, but outside the body itself: only the physics can tell.
  const engine::Vector3 corner = base + engine::Vector3(0.5f, 0.35f, 0.5f);
  // Proves that the chosen point does fool the cell's own test; without that, the null on the next
  // line would show nothing.
  ASSERT_NE(Cell(2).CheckIfCollideWithAnObstacle(corner), nullptr);
  EXPECT_EQ(gm->CheckIfCollides(corner), nullptr);
  EXPECT_EQ(gm->CheckIfCollides(base + engine::Vector3(0.0f, 0.35f, 0.0f)),
            &barricade.objectCollider()->transform());
  EXPECT_EQ(gm->CheckIfCollides(base + engine::Vector3(0.0f, 5.0f, 0.0f)), nullptr);
}

TEST_F(GameManagerTest, TheSpecialWallStandsOneAndAHalfCellsAheadInTheCellsFrame) {
  ASSERT_TRUE(StartUp());
  ASSERT_NE(gm->SpecialObject, nullptr);
  // 59.985 is one and a half times a cell length of 39.99, laid along z for North and South and
  // along x for East.
  struct Case {
    enCellDir dir;
    engine::Vector3 ahead;
  };
  for (const Case& c :
       {Case{enCellDir::North, {0.0f, 0.0f, 59.985f}}, Case{enCellDir::East, {59.985f, 0.0f, 0.0f}},
        Case{enCellDir::South, {0.0f, 0.0f, -59.985f}}}) {
    SCOPED_TRACE(ToString(c.dir));
    // The cell stands away from the origin, so an offset measured from the world instead of from
    // the cell would fail.
    stCell cell(engine::Vector3(10.0f, 0.0f, 200.0f), c.dir, enCellType::Run, nullptr);
    gm->CreateCellModel(cell);
    ASSERT_NE(cell.CellModel(), nullptr);
    TempData::PlayerCurrentCell = &cell;
    gm->ShowSpecialObject();
    const engine::Transform& wall = gm->SpecialObject->transform();
    EXPECT_TRUE(wall.sceneObject().activeInHierarchy());
    const engine::Vector3 offset = wall.position() - cell.CellPosition;
    EXPECT_NEAR(glm::length(offset - c.ahead), 0.0f, 1e-3f);
    cell.Release();
    // The cell is a local of this loop, so the global pointer has to be cleared before it goes out
    // of scope.
    TempData::PlayerCurrentCell = nullptr;
  }
}

TEST(DrawingSettingsTest, MultipliersFollowTheScreenAgainstTheReferenceSize) {
  struct Case {
    int w, h;
    float width, height, scale;
  };
  // The rows imply a reference of 640 by 960: 720 / 640 = 1.125 and 1280 / 960 = 1.333. The scale
  // is the smaller of the two, so the 640 by 480 screen gets 0.5 from its height.
  for (const Case& c : {Case{1280, 1920, 2.0f, 2.0f, 2.0f}, Case{720, 1280, 1.125f, 1.3333333f, 1.125f},
                        Case{640, 480, 1.0f, 0.5f, 0.5f}}) {
    engine::Screen::width = c.w;
    engine::Screen::height = c.h;
    DrawingSettings::DetectDimensions();
    EXPECT_FLOAT_EQ(DrawingSettings::WidthMultiplier, c.width);
    EXPECT_FLOAT_EQ(DrawingSettings::HeightMultiplier, c.height);
    EXPECT_FLOAT_EQ(DrawingSettings::ScaleMultiplier, c.scale);
  }
  // The multipliers are static and do not follow the screen by themselves, so they are worked out
  // again after the reset.
  engine::Screen::Reset();
  DrawingSettings::DetectDimensions();
}

TEST_F(GameManagerTest, DeferredCharacterAndCameraWaitForTheEndOfTheFrame) {
  AddPlayer();
  ASSERT_TRUE(StartUp());
  engine::SceneObject& camera = scene.CreateObject("Main Camera");
  gm->CreateCharacter(true, true);
  gm->ApplyInstantCameraTransform(CutsceneCameraTransform::KESTA_MAINMENU(), true);
  // Both calls have returned, but nothing has happened yet: no model is made and the camera is
  // still at the origin.
  EXPECT_EQ(player->characterModels, 0);
  EXPECT_EQ(camera.transform().position(), engine::Vector3(0.0f));
  Frames();
  EXPECT_EQ(player->characterModels, 1);
  EXPECT_TRUE(player->lastFromMenu);
  EXPECT_EQ(camera.transform().position(), CutsceneCameraTransform::KESTA_MAINMENU().CamPosition);
}

TEST_F(GameManagerTest, TheBootStepLoadsTheGameSceneHalfASecondIn) {
  engine::CapturingLogSink log;
  engine::SceneObject& boot = scene.CreateObject("Boot");
  LoadGame& step = boot.AddComponent<LoadGame>();
  int loads = 0;
  // Replaces the real scene load with a counter, so the step's timing can be watched on its own.
  step.loadGameScene = [&loads] { ++loads; };
  Frames(29);
  EXPECT_TRUE(log.Contains("App tracking permission status is not checked"));
  EXPECT_EQ(loads, 0);
  // At sixty frames a second the half-second mark falls on frame 30, between the 29 frames before
  // and the 32 reached here.
  Frames(3);
  EXPECT_EQ(loads, 1);
  // Another 60 frames must not bring a second load.
  Frames(60);
  EXPECT_EQ(loads, 1);
}

}  // namespace
