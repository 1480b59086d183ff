/*
 * Drives the static segment picker through its whole cycle: published segments are sorted into
 * lists per location and speed step, a pick draws from the list that the current sub theme and run
 * speed select, and a timer now and then diverts one pick to a transition list. Picks are read
 * back from TempData::TileSpawnList, which the helpers drain after each look. The picker, TempData
 * and SaveData keep their state in statics, so the fixture resets it before each test and detaches
 * it afterwards. Segments with a lock time sit out after a pick until a routine on the lock host
 * has run its time.
 */
#include "track/TrkSegmentManager.hpp"

#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "persistence/SaveData.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Manager = TrkSegmentManager;

// Stands in for the menu manager, which hands the locks back when it goes.
class LockHost : public engine::ComponentOf<LockHost> {
 protected:
  // With null the locks fall back to the segment manager, so no routine is started on a host that
  // is already gone.
  void OnDestroy() override { Manager::SetLockHost(nullptr); }
};

// Gives each test an empty picker with the tutorial done, as the transition timer stands still
// before that.
class TrkSegmentManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    TempData::ResetToInitial();
    SaveData::Attach(&store);
    SaveData::SetCompletedTutorial(true);
    Manager::EditorReset();
    Manager::ResetData();
    // Forces the next pick to sort again, so that it sees the segments this test publishes and not
    // the lists of the one before.
    Manager::HasSortedLists = false;
    engine::Time::Reset();
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::InitState(11);
    engine::Scene::SetCurrent(&scene);
    manager = &scene.CreateObject("Managers").AddComponent<TrkSegmentManager>();
  }
  void TearDown() override {
    Manager::SetLockHost(nullptr);
    Manager::EditorReset();
    // The list holds plain pointers to tiles that the segments own, and these go away with the
    // test's segments.
    TempData::TileSpawnList.clear();
    // The store is a member of the fixture and must not stay attached once the fixture is
    // destroyed.
    SaveData::Attach(nullptr);
  }

  // A segment of one tile, named after the tile.
  std::shared_ptr<TrkSegment> Segment(const std::string& name, float min = 0.0f, float max = 0.0f,
                                      float lock = 0.0f) {
    auto tile = std::make_shared<KitTile>();
    tile->Name = name;
    tile->Type = enCellType::Run;
    auto segment = std::make_shared<TrkSegment>();
    segment->Definitions.push_back(tile);
    segment->MinSpawnDistance = min;
    segment->MaxSpawnDistance = max;
    // Seconds the segment stays out after being picked; at 0 it can be drawn again at once.
    segment->TimeUntilNextAllowed = lock;
    return segment;
  }

  // Tile names laid since the last call.
  static std::vector<std::string> Laid() {
    std::vector<std::string> names;
    for (const KitTile* tile : TempData::TileSpawnList) names.push_back(tile->Name);
    // Emptying the list here is what limits the next call to newly laid tiles.
    TempData::TileSpawnList.clear();
    return names;
  }

  // Lays one segment and returns its tile's name. Any other number of tiles comes back as text
  // such as "<0 tiles>", so a failed comparison shows what happened.
  static std::string Pick() {
    Manager::AddSegments(1);
    const std::vector<std::string> laid = Laid();
    return laid.size() == 1 ? laid[0] : "<" + std::to_string(laid.size()) + " tiles>";
  }

  // Runs whole frames of half a second, which lets the lock routines advance: 9.5 seconds are 19
  // steps.
  void Seconds(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.5f) loop.Step(0.5f);
  }

  engine::CapturingLogSink log;
  engine::MemorySettingsStore store;
  engine::Scene scene;
  // Declared after the scene it refers to, so it is also destroyed before it.
  engine::FrameLoop loop{scene};
  TrkSegmentManager* manager = nullptr;
};

// The steps run from 0.45 to 0.8 in stages of 0.05, and a segment belongs to each step its bounds
// include. Bounds 0.5 to 0.6 admit 0.5, 0.55 and 0.6, which are steps 1, 2 and 3; a maximum of
// 0.44 lies below the first step and admits none.
TEST_F(TrkSegmentManagerTest, SortsSegmentsIntoTheSpeedStepsTheirBoundsAdmit) {
  struct Case {
    float min, max;
    std::vector<std::size_t> steps;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f, {0, 1, 2, 3, 4, 5, 6, 7}},  // max 0: no upper bound
      {0.5f, 0.0f, {1, 2, 3, 4, 5, 6, 7}},
      {0.5f, 0.6f, {1, 2, 3}},
      {0.45f, 0.45f, {0}},  // both bounds inclusive
      {0.8f, 0.0f, {7}},
      {0.0f, 0.44f, {}},
      {0.81f, 0.0f, {}},
  };
  Manager::SegmentList park;
  for (const Case& c : cases) park.push_back(Segment("s", c.min, c.max));
  Manager::PublishSegments(SegmentSpawnLoc::Park, park);

  Manager::SortSegments();
  EXPECT_TRUE(Manager::HasSortedLists);
  // Every used location gets its eight lists, published or not.
  EXPECT_EQ(Manager::SortedSegments.size(), 9u);
  EXPECT_FALSE(Manager::SortedSegments.count(SegmentSpawnLoc::Anywhere));

  const auto& steps = Manager::SortedSegments.at(SegmentSpawnLoc::Park);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Filled in step order, so it compares directly with the expected list, and a segment entered
    // twice in one step would show up as a repeated number.
    std::vector<std::size_t> found;
    for (std::size_t step = 0; step < Manager::kSpeedSteps; ++step) {
      for (const auto& s : steps[step]) {
        if (s == park[i]) found.push_back(step);  // the record itself, not a copy
      }
    }
    EXPECT_EQ(found, cases[i].steps) << "min " << cases[i].min << " max " << cases[i].max;
  }
}

// A speed between two steps goes up to the next: 0.46 becomes step 1 (0.5) and 0.79 step 7 (0.8).
// Beyond 0.8 there is no such step, and the answer is step 0.
TEST_F(TrkSegmentManagerTest, SpeedStepIsTheFirstStepAtOrAboveTheRunSpeed) {
  const std::pair<float, std::size_t> cases[] = {
      {0.3f, 0}, {0.45f, 0}, {0.46f, 1}, {0.5f, 1}, {0.79f, 7}, {0.8f, 7}, {0.81f, 0}, {3.0f, 0},
  };
  for (const auto& [speed, step] : cases) EXPECT_EQ(Manager::SpeedStep(speed), step) << speed;
}

TEST_F(TrkSegmentManagerTest, PicksFromTheSpeedStepListOrStepZeroWhenThatIsEmpty) {
  // "slow" lands in steps 0 and 1 and "fast" in steps 5 to 7, which leaves 2 to 4 empty for the
  // fallback.
  Manager::PublishSegments(SegmentSpawnLoc::City, {Segment("slow", 0.0f, 0.5f), Segment("fast", 0.7f, 0.0f)});
  TempData::CurrentSubTheme = enCellSubTheme::City1;
  const std::pair<float, const char*> cases[] = {
      {0.3f, "slow"}, {0.5f, "slow"}, {0.7f, "fast"},
      {0.8f, "fast"}, {0.6f, "slow"},  // step 3 holds nothing: step 0
      {0.9f, "slow"},                  // boosted past the last step
  };
  for (const auto& [speed, expected] : cases) {
    TempData::PlayerRunSpeed = speed;
    EXPECT_EQ(Pick(), expected) << speed;
  }
  // The lists were sorted lazily by the first pick.
  EXPECT_TRUE(Manager::HasSortedLists);
  // Falling back to step 0 is normal play and must not be logged as a failure.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(TrkSegmentManagerTest, DueTransitionComesFromTheSubThemesFromList) {
  for (int loc = 1; loc <= 9; ++loc) {
    const auto location = static_cast<SegmentSpawnLoc>(loc);
    // Each segment carries the name of its location, so the laid tile tells which list was drawn
    // from.
    Manager::PublishSegments(location, {Segment(ToString(location))});
  }
  struct Case {
    enCellSubTheme theme;
    std::vector<std::string> laid;  // a due transition, then the next pick
  };
  const Case cases[] = {
      {enCellSubTheme::Default, {"FromCity", "City"}},
      {enCellSubTheme::City1, {"FromCity", "City"}},
      {enCellSubTheme::Park1, {"FromPark", "Park"}},
      {enCellSubTheme::City2, {"FromCity2", "City2"}},
      {enCellSubTheme::Park2, {"FromPark2", "Park2"}},
      {enCellSubTheme::Tutorial, {"Tutorial", "Tutorial"}},  // only restarts the timer
  };
  for (const Case& c : cases) {
    TempData::CurrentSubTheme = c.theme;
    // A timer equal to the limit already counts as due.
    Manager::timeSinceTransition = Manager::TimeBetweenTransitions;
    // Both segments come from one call: the first uses up the transition, the second must already
    // be back on the normal list.
    Manager::AddSegments(2);
    EXPECT_EQ(Laid(), c.laid) << ToString(c.theme);
    EXPECT_EQ(Manager::timeSinceTransition, 0.0f);
  }

  // A due transition with nothing to draw is used up all the same: the
  // redraw comes from the normal list.
  Manager::SortedSegments.at(SegmentSpawnLoc::FromCity2) = {};
  TempData::CurrentSubTheme = enCellSubTheme::City2;
  Manager::timeSinceTransition = Manager::TimeBetweenTransitions;
  EXPECT_EQ(Pick(), "City2");
  EXPECT_EQ(Pick(), "City2");
}

TEST_F(TrkSegmentManagerTest, TimerAdvancesOnlyWhilePlayingUnpausedAfterTheTutorial) {
  struct Case {
    GameState state;
    bool paused;
    bool tutorialDone;
    bool advances;
  };
  const Case cases[] = {
      {GameState::Playing, false, true, true},   {GameState::Playing, true, true, false},
      {GameState::Playing, false, false, false}, {GameState::Pause, false, true, false},
      {GameState::MainMenu, false, true, false}, {GameState::Death, false, true, false},
  };
  for (const Case& c : cases) {
    TempData::GameState = c.state;
    TempData::IsPaused = c.paused;
    SaveData::SetCompletedTutorial(c.tutorialDone);
    // Puts the timer back to zero, so each case measures its own frame only.
    Manager::ResetData();
    engine::Time::BeginFrame(0.25f);
    Manager::FrameStep();
    EXPECT_EQ(Manager::timeSinceTransition, c.advances ? 0.25f : 0.0f)
        << ToString(c.state) << " paused " << c.paused << " tutorial " << c.tutorialDone;
  }
}

// The limit is reached by 60 frames of half a second. The pick at 29.5 s must leave the timer
// running, or the next frame would not make the transition due.
TEST_F(TrkSegmentManagerTest, ThirtySecondsOfPlayInPark1BringOneFromParkPick) {
  Manager::PublishSegments(SegmentSpawnLoc::Park, {Segment("Park")});
  Manager::PublishSegments(SegmentSpawnLoc::FromPark, {Segment("FromPark")});
  TempData::CurrentSubTheme = enCellSubTheme::Park1;
  TempData::GameState = GameState::Playing;
  const auto play = [](int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::Time::BeginFrame(0.5f);
      Manager::FrameStep();
    }
  };
  play(59);  // 29.5 s
  EXPECT_EQ(Pick(), "Park");
  play(1);
  EXPECT_EQ(Pick(), "FromPark");
  EXPECT_EQ(Pick(), "Park");
  // A rebuilt run starts the count again.
  play(59);
  // Without this reset the 59 frames before and the one after would add up to 30 s and bring
  // FromPark.
  Manager::ResetData();
  play(1);
  EXPECT_EQ(Pick(), "Park");
}

TEST_F(TrkSegmentManagerTest, LockedSegmentIsRedrawnUntilItsTimeIsUp) {
  const auto locked = Segment("locked", 0.0f, 0.0f, 10.0f);
  Manager::PublishSegments(SegmentSpawnLoc::Park, {locked, Segment("free")});

  // The draw is random, so it may take several picks to meet the locked segment; the bound keeps a
  // failure from looping forever.
  int draws = 0;
  while (Pick() != "locked") ASSERT_LT(++draws, 100);
  EXPECT_FALSE(locked->CanUseSegment);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Pick(), "free");

  // Checked on both sides of the 10 second lock: still shut after 9.5 s, open after 10.5 s.
  Seconds(9.5f);
  EXPECT_FALSE(locked->CanUseSegment);
  Seconds(1.0f);
  EXPECT_TRUE(locked->CanUseSegment);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// The track must go on even when no segment can be used, so each such pick lays a plain tile
// instead.
TEST_F(TrkSegmentManagerTest, NothingToDrawLaysAnEmptyStraightAndWarnsOnce) {
  const auto only = Segment("only", 0.0f, 0.0f, 10.0f);
  Manager::PublishSegments(SegmentSpawnLoc::Park, {only});

  EXPECT_EQ(Pick(), "only");
  // Every draw finds it locked.
  EXPECT_EQ(Pick(), "Straight empty");
  EXPECT_EQ(Pick(), "Straight empty");
  // A location with no segments at all.
  TempData::CurrentSubTheme = enCellSubTheme::City2;
  Manager::AddSegments(2);
  EXPECT_EQ(Laid(), (std::vector<std::string>{"Straight empty", "Straight empty"}));
  // Four empty straights were laid for two locations, yet only the first of them, in Park, was
  // reported.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No usable segment for Park"));

  TempData::CurrentSubTheme = enCellSubTheme::Park1;
  // Longer than the 10 second lock, so the only segment can be drawn again.
  Seconds(10.5f);
  EXPECT_EQ(Pick(), "only");
  Manager::AddSegments(0);
  EXPECT_TRUE(TempData::TileSpawnList.empty());
}

// The lock is a routine on whichever component is the host, so the host's lifetime decides what
// becomes of it.
TEST_F(TrkSegmentManagerTest, LocksRunOnTheHostAndEndingThemEarlyReleasesTheSegment) {
  const auto segment = Segment("s", 0.0f, 0.0f, 10.0f);
  Manager::PublishSegments(SegmentSpawnLoc::Park, {segment});

  // A host that outlives runs (the menu manager) takes the locks over.
  engine::SceneObject& menus = scene.CreateObject("Menus");
  LockHost& menuHost = menus.AddComponent<LockHost>();
  Manager::SetLockHost(&menuHost);
  Pick();
  EXPECT_EQ(menuHost.routines().Count(), 1);
  EXPECT_EQ(manager->routines().Count(), 0);

  // The host going away must not leave the segment locked for the process.
  scene.Destroy(menus);
  scene.EndFrame();
  EXPECT_TRUE(segment->CanUseSegment);
  EXPECT_EQ(Manager::LockHost(), manager);

  // Shows that the manager really takes new locks again, after merely being named as host above.
  Pick();
  EXPECT_EQ(manager->routines().Count(), 1);
  EXPECT_FALSE(segment->CanUseSegment);
}

}  // namespace
