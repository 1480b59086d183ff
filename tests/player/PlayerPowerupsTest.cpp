/*
 * Exercises coin, ring, water and fire pickups, the coin sprint and the timed boosts by placing
 * objects at known offsets from a sample point and reading back what changed. Tests either call
 * one PlayerPowerups check directly or step whole frames with RunFrame, so that timers and their
 * effects are seen together. Results show up in the static TempData and SaveData, in the cells'
 * lists, in the coin manager and in the rider and feedback objects, which record the calls they
 * get. That state outlives a single loop pass, so table-driven tests set or clear what they depend
 * on before each case.
 */
#include "PowerupsFixture.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "track/TrkSegmentManager.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using engine::Vector3;

class PlayerPowerupsTest : public PowerupsFixture {
 protected:
  // Compares addresses only and never reads the coin, so it can also be asked about a coin that
  // has already gone back to the manager.
  static bool Has(const std::vector<Coin*>& list, const Coin* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
  }
  // Serves both as the rider's sample and as the base for offsets. Its whole numbers keep the
  // at-reach sums exact in float (20 - 1 is exactly 19), so rounding cannot decide an inclusive
  // limit.
  const Vector3 p{0.0f, 1.0f, 20.0f};
};

// ---- Coins ----

TEST_F(PlayerPowerupsTest, CoinsAreTakenWithinReachOnEachAxisAndGroundedOnlyFromBelow) {
  struct Case {
    const char* name;
    Vector3 offset;  // coin minus sample point
    bool grounded;
    bool taken;
  };
  // Reach is 1 on each axis with the limit included. The two 0.9 cases differ only in grounded: a
  // coin below the sample is left alone by a rider on the ground and taken by one in the air.
  const Case cases[] = {
      {"x at reach", {1.0f, 0.0f, 0.0f}, true, true},
      {"x beyond", {-1.01f, 0.0f, 0.0f}, true, false},
      {"z at reach", {0.0f, 0.0f, -1.0f}, true, true},
      {"z beyond", {0.0f, 0.0f, 1.01f}, true, false},
      {"above at reach", {0.0f, 1.0f, 0.0f}, true, true},
      {"above beyond", {0.0f, 1.01f, 0.0f}, false, false},
      {"0.9 below, grounded", {0.0f, -0.9f, 0.0f}, true, false},
      {"0.9 below, airborne", {0.0f, -0.9f, 0.0f}, false, true},
      {"below beyond, airborne", {0.0f, -1.01f, 0.0f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rider.grounded = c.grounded;
    Coin* coin = PutCoin(Current(), p + c.offset);
    powerups->CheckCoins(p, &Current());
    // Taking a coin leaves three traces that must agree: it is gone from the cell's list, no
    // longer active, and parked in the manager's InactiveCoins.
    EXPECT_EQ(Has(Current().m_Coins, coin), !c.taken);
    EXPECT_EQ(coin->IsActive, !c.taken);
    EXPECT_EQ(Has(manager->InactiveCoins, coin), c.taken);
    Current().m_Coins.clear();
    // A taken coin was already handed back by CheckCoins, so only an untaken one is returned here.
    if (!c.taken) manager->DestroyCoin(coin);
  }
}

TEST_F(PlayerPowerupsTest, ATakenCoinCreditsTheRunScoresAndReportsOnce) {
  TempData::HasDoubleCoinsUpgrade = true;
  TempData::CoinMultiplier = 2;
  TempData::InnerScoreMultiplier = 3;
  Coin* arc = PutCoin(Current(), p);
  arc->FromCurve = true;
  PutCoin(Current(), p + Vector3(0.5f, 0.0f, 0.0f), /*shiny=*/true);

  powerups->CheckCoins(p, &Current());
  // The ordinary coin is doubled, the shiny one not; both are multiplied.
  EXPECT_EQ(TempData::CoinsCollectedOnRun, 1 * 2 * 2 + 1 * 2);
  EXPECT_EQ(TempData::CoinHUDString, "6");
  // Score ignores both the coin doubling and CoinMultiplier: two coins, times the score multiplier
  // 3, times 10 gives 60.
  EXPECT_FLOAT_EQ(TempData::ScoreThisRun, 2 * 3 * 10.0f);
  EXPECT_TRUE(Current().m_Coins.empty());
  EXPECT_TRUE(manager->Coins.empty() && manager->SpecialCoins.empty());
  // Last to first: the shiny coin was taken first.
  EXPECT_EQ(feedback.sounds, (std::vector<bool>{false, true}));
  EXPECT_EQ(feedback.displays, 2);
  EXPECT_EQ(rider.particles, 2);
}

TEST_F(PlayerPowerupsTest, CoinsAreLookedForBehindHereAndAheadButNoFurther) {
  // All four coins share the same position, so only the cell they belong to can decide which are
  // taken.
  Coin* behind = PutCoin(Behind(), p);
  Coin* here = PutCoin(Current(), p);
  Coin* next = PutCoin(Next(), p);
  Coin* after = PutCoin(After(), p);
  powerups->UpdateCoins(p);
  EXPECT_FALSE(behind->IsActive);
  EXPECT_FALSE(here->IsActive);
  EXPECT_FALSE(next->IsActive);
  EXPECT_TRUE(after->IsActive);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, 3);
}

// ---- Rings ----

TEST_F(PlayerPowerupsTest, RingsCloseWithinReachAndEverySampleInsideEmitsAParticle) {
  struct Case {
    const char* name;
    Vector3 offset;  // ring minus sample point
    bool inside;
  };
  // A ring reaches 1 in x and y but 2 along z, limits included.
  const Case cases[] = {
      {"x at reach", {1.0f, 0.0f, 0.0f}, true},  {"x beyond", {-1.01f, 0.0f, 0.0f}, false},
      {"z at reach", {0.0f, 0.0f, 2.0f}, true},  {"z beyond", {0.0f, 0.0f, -2.01f}, false},
      {"y at reach", {0.0f, -1.0f, 0.0f}, true}, {"y beyond", {0.0f, 1.01f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rider.particles = 0;
    Current().m_CoinCircles.clear();
    CoinCircleGenerator& ring = PutRing(Current(), p + c.offset);
    // Cleared so that finding the manager set again below proves that collecting the ring assigned
    // it.
    ring.m_CoinManager = nullptr;
    powerups->UpdateCoinRingsForCell(p, &Current());
    // The second call meets a ring that is already collected. It must still emit a particle, which
    // is why an inside case expects 2.
    powerups->UpdateCoinRingsForCell(p, &Current());
    EXPECT_EQ(ring.collected, c.inside);
    EXPECT_EQ(rider.particles, c.inside ? 2 : 0);
    if (c.inside) {
      EXPECT_EQ(ring.m_CoinManager, manager);
      // Collecting sends the ring's move target from its radius to 0 at speed 5; a missed ring
      // keeps its radius as target.
      EXPECT_FLOAT_EQ(ring.moveTarget, 0.0f);
      EXPECT_FLOAT_EQ(ring.ringSpeed, 5.0f);
    } else {
      EXPECT_FLOAT_EQ(ring.moveTarget, ring.radius);
    }
  }
}

// The window differs from that of coins: rings are checked from the current cell to two ahead,
// coins from one behind to one ahead.
TEST_F(PlayerPowerupsTest, RingsAreLookedForHereAndTwoCellsAheadButNotBehind) {
  CoinCircleGenerator& behind = PutRing(Behind(), p);
  CoinCircleGenerator& here = PutRing(Current(), p);
  CoinCircleGenerator& next = PutRing(Next(), p);
  CoinCircleGenerator& after = PutRing(After(), p);
  // Lies at the same point and in the same cell as a ring that is collected, so only its release
  // can explain why it is passed over.
  CoinCircleGenerator& released = PutRing(Current(), p);
  released.Release();
  powerups->UpdateCoinRings(p);
  EXPECT_FALSE(behind.collected);
  EXPECT_TRUE(here.collected);
  EXPECT_TRUE(next.collected);
  EXPECT_TRUE(after.collected);
  EXPECT_FALSE(released.collected);
}

// ---- Water and fire ----

TEST_F(PlayerPowerupsTest, WaterAndFireMoveTheGaugeWithinTheirReach) {
  struct Case {
    const char* name;
    GoodBadType type;
    int gaugeBefore;
    Vector3 offset;
    bool taken;
    int gaugeAfter;
  };
  // The box is 0.5 in x and z and 1 in y, limits included; the corner case tries all three limits
  // at once. Water adds 10 and fire takes 5, but the gauge stops at 0, and fire on an empty gauge
  // still counts as collected.
  const Case cases[] = {
      {"water at the corner of reach", GoodBadType::Water, 0, {0.5f, 1.0f, -0.5f}, true, 10},
      {"fire on an empty gauge", GoodBadType::Fire, 0, {}, true, 0},
      {"fire on 10", GoodBadType::Fire, 10, {}, true, 5},
      {"water beyond in x", GoodBadType::Water, 0, {0.51f, 0.0f, 0.0f}, false, 0},
      {"water beyond in z", GoodBadType::Water, 0, {0.0f, 0.0f, 0.51f}, false, 0},
      {"water beyond in y", GoodBadType::Water, 0, {0.0f, -1.01f, 0.0f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempData::GoodBadCount = c.gaugeBefore;
    TempData::PowerupsCollected = 0;
    Current().goodBadObjects.clear();
    // The mesh pointer is kept aside because taking the item removes its entry from the cell's
    // list, while the mesh still has to be checked afterwards.
    KitManagedObject* mesh = PutItem(c.type, p + c.offset).mesh;
    powerups->UpdatePowerUpCollisions(p);
    EXPECT_EQ(TempData::GoodBadCount, c.gaugeAfter);
    EXPECT_EQ(TempData::PowerupsCollected, c.taken ? 1 : 0);
    EXPECT_EQ(Current().goodBadObjects.size(), c.taken ? 0u : 1u);
    EXPECT_EQ(mesh->activeInScene(), !c.taken);
    if (!c.taken) Current().goodBadObjects.back().Release();
  }
}

TEST_F(PlayerPowerupsTest, OnlyTheCurrentCellsItemsCount) {
  Next().goodBadObjects.emplace_back(PoolingManager::Create(itemTemplate, p), GoodBadType::Water);
  powerups->UpdatePowerUpCollisions(p);
  EXPECT_EQ(TempData::GoodBadCount, 0);
  EXPECT_EQ(Next().goodBadObjects.size(), 1u);
}

// ---- Coin sprint ----

class CoinSprintTest : public PlayerPowerupsTest {
 protected:
  // Steps frames until the sprint flag drops. The cap of 10000 frames turns a sprint that never
  // ends into failed expectations instead of a hanging test.
  int FinishSprint() {
    int frames = 0;
    while (TempData::CoinSprintEnabled && frames < 10000) {
      RunFrame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(CoinSprintTest, EachSprintStartsAtItsThresholdAndTheThresholdStopsAt500) {
  // With the tutorial done, the sprints here leave out the step that ends it.
  SaveData::SetCompletedTutorial(true);
  // Thresholds that follow each sprint: 100 leads to 200, and so on up to 500, which then repeats.
  int expectedNext[] = {200, 300, 400, 500, 500, 500};
  int threshold = 100;
  for (int next : expectedNext) {
    SCOPED_TRACE(threshold);
    // One short of the threshold must not start a sprint; the single item added next must.
    TempData::GoodBadCount = threshold - 1;
    RunFrame();
    ASSERT_FALSE(TempData::CoinSprintEnabled);
    TempData::AddGoodBadItems(1);
    RunFrame();
    ASSERT_TRUE(TempData::CoinSprintEnabled);
    // The next threshold is already in place while the sprint runs, not only once it has ended.
    EXPECT_EQ(TempData::CoinSprintValue, next);
    // The gauge is frozen for the sprint and emptied at its end.
    TempData::AddGoodBadItems(10);
    EXPECT_EQ(TempData::GoodBadCount, threshold);
    FinishSprint();
    EXPECT_EQ(TempData::GoodBadCount, 0);
    EXPECT_EQ(TempData::CoinSprint, 0);
    threshold = next;
  }
}

TEST_F(CoinSprintTest, SprintLastsItsCoinBoostTimeOfRingsAndTwoSecondsMore) {
  SaveData::SetCompletedTutorial(true);
  struct Case {
    int level;
    float seconds;
    bool logged;
  };
  // Levels outside the table are clamped with one warning: -1 lasts as long as level 0 (11 s) and
  // 12 as long as level 8 (33 s).
  const Case cases[] = {
      {0, 11.0f, false}, {3, 22.0f, false}, {8, 33.0f, false}, {-1, 11.0f, true}, {12, 33.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetCoinBoostLevel(c.level);
    // A new object for each case, so that the wait for the first ring does not carry over from the
    // previous sprint.
    powerups = std::make_unique<PlayerPowerups>(PlayerPowerups::Links{&rider, manager, nullptr});
    // Capture begins after the object is built, so the warning counted below comes from the frame
    // that starts the sprint.
    engine::CapturingLogSink log;
    After().m_CoinCircles.clear();

    // Read afresh for each case, since every sprint may have raised the threshold.
    TempData::GoodBadCount = TempData::CoinSprintValue;
    RunFrame();
    EXPECT_FLOAT_EQ(TempData::CoinSprintTime, c.seconds);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.logged ? 1 : 0);

    // Rings come while the time runs, then the track stays empty for 2 s.
    // The time starts counting on the frame after the sprint starts.
    int elapsed = 0;
    int lastRingFrame = 0;
    std::size_t rings = 0;
    while (TempData::CoinSprintEnabled && elapsed < 10000) {
      RunFrame();
      ++elapsed;
      if (After().m_CoinCircles.size() != rings) {
        rings = After().m_CoinCircles.size();
        lastRingFrame = elapsed;
      }
    }
    const float ended = static_cast<float>(elapsed) * kDt;
    const float lastRing = static_cast<float>(lastRingFrame) * kDt;
    // The float countdown may need one frame more than the exact time.
    EXPECT_GE(ended, c.seconds + 2.0f - 1e-3f);
    EXPECT_LE(ended, c.seconds + 2.0f + kDt + 1e-3f);
    EXPECT_LT(lastRing, c.seconds);
    // Rings come 55 frames apart, about 0.92 s, so the last one must fall within the final second
    // of the sprint time.
    EXPECT_GT(lastRing, c.seconds - 1.0f);
    // The start frame counts towards the first ring's wait too.
    EXPECT_EQ(rings, static_cast<std::size_t>(std::floor((c.seconds + kDt) / (55 * kDt))));
  }
}

TEST_F(CoinSprintTest, TheFirstSprintOfAnUnfinishedTutorialEndsIt) {
  struct Case {
    const char* name;
    bool completedBefore;
    enCellSubTheme subTheme;
    enCellSubTheme duringSprint;
    enCellSubTheme afterSprint;
  };
  const Case cases[] = {
      {"tutorial", false, enCellSubTheme::Tutorial, enCellSubTheme::Default, enCellSubTheme::Default},
      {"tutorial done", true, enCellSubTheme::City2, enCellSubTheme::City2, enCellSubTheme::City2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveData::SetCompletedTutorial(c.completedBefore);
    TempData::ShowEndTutorial = false;
    TempData::CurrentSubTheme = c.subTheme;
    // Any value but zero would do; it makes the reset visible.
    TrkSegmentManager::timeSinceTransition = 12.0f;
    TempData::GoodBadCount = TempData::CoinSprintValue;
    RunFrame();
    EXPECT_EQ(TempData::CurrentSubTheme, c.duringSprint);
    // Starting the sprint already leaves the tutorial sub-theme, but the saved completion flag
    // must wait until the sprint has ended.
    EXPECT_FALSE(SaveData::CompletedTutorial() && !c.completedBefore);
    // Set again so that the zero expected below can only come from the end of the sprint, not from
    // its start.
    TrkSegmentManager::timeSinceTransition = 12.0f;

    FinishSprint();
    EXPECT_EQ(TempData::CurrentSubTheme, c.afterSprint);
    EXPECT_TRUE(SaveData::CompletedTutorial());
    EXPECT_EQ(TempData::ShowEndTutorial, !c.completedBefore);
    EXPECT_FLOAT_EQ(TrkSegmentManager::timeSinceTransition, 0.0f);
  }
}

// ---- Ring spawning ----

TEST_F(PlayerPowerupsTest, SprintRingsKeepWithinOneLaneOfEachOther) {
  // CreateCoinRings is called directly here, without the full update, so the sprint time stays at
  // 5 for all 100 rings.
  TempData::CoinSprintTime = 5.0f;
  TempData::PlayerPosition = Vector3(0.0f, 0.0f, 12.0f);
  std::set<float> lanes;
  std::set<float> heights;
  float previous = 0.0f;
  for (int i = 0; i < 100; ++i) {
    // The faster speed puts the ring further ahead: 0.3 gives 55 units and 0.46 gives 75, so with
    // the rider at z 12 the rings stand at 67 and 87.
    TempData::PlayerRunSpeed = i % 2 == 0 ? 0.3f : 0.46f;
    // The wait has to be exceeded, not just met, so starting at the limit and adding one frame
    // yields exactly one ring per pass.
    powerups->timeSinceLastCoin = PlayerPowerups::kRingSpawnTime;
    Frame();
    powerups->CreateCoinRings();
    ASSERT_EQ(After().m_CoinCircles.size(), static_cast<std::size_t>(i + 1));
    const Vector3 at = After().m_CoinCircles.back()->GetRingPos();
    // Lanes lie 1.5 apart, so this rules out a jump from one outer lane to the other. The first
    // ring is measured from the middle lane.
    EXPECT_LE(std::fabs(at.x - previous), 1.5f) << i;
    EXPECT_FLOAT_EQ(at.z, 12.0f + (i % 2 == 0 ? 55.0f : 75.0f));
    lanes.insert(at.x);
    heights.insert(at.y);
    previous = at.x;
  }
  EXPECT_EQ(lanes, (std::set<float>{-1.5f, 0.0f, 1.5f}));
  EXPECT_EQ(heights, (std::set<float>{0.7f, 1.5f}));
  // Each ring is a centre coin and five ring coins on the ring's cell.
  EXPECT_EQ(After().m_Coins.size(), 100u * 6u);
  EXPECT_EQ(After().m_CoinCircles.back()->coins.size(), 5u);
}

TEST_F(PlayerPowerupsTest, NoRingWithoutSprintTimeALivingRiderOrATileHere) {
  struct Case {
    const char* name;
    float sprintTime;
    PlayerState state;
    bool tileHere;
    bool cellTwoAhead;
  };
  // Each case breaks one condition and leaves the other three met.
  const Case cases[] = {
      {"sprint time over", 0.0f, PlayerState::Running, true, true},
      {"dead", 5.0f, PlayerState::Dead, true, true},
      {"no tile here", 5.0f, PlayerState::Running, false, true},
      {"no cell two ahead", 5.0f, PlayerState::Running, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempData::CoinSprintTime = c.sprintTime;
    rider.state = c.state;
    Current().TileDefinition = c.tileHere ? &KitTile::StraightEmpty() : nullptr;
    Next().NeighbourN = c.cellTwoAhead ? &After() : nullptr;
    // The wait is made to be over in every case, so a missing ring is due to the broken condition
    // and not to the timer.
    powerups->timeSinceLastCoin = PlayerPowerups::kRingSpawnTime;
    Frame();
    powerups->CreateCoinRings();
    EXPECT_TRUE(After().m_CoinCircles.empty());
    // Links the cells up again at once, so the chain is whole for whatever runs after the case.
    Next().NeighbourN = &After();
  }
}

TEST_F(PlayerPowerupsTest, RingsComeEveryNinthOfASecondAndALittleMore) {
  TempData::CoinSprintTime = 100.0f;
  std::vector<int> ringFrames;
  for (int frame = 1; frame <= 200; ++frame) {
    const std::size_t before = After().m_CoinCircles.size();
    Frame();
    powerups->CreateCoinRings();
    if (After().m_CoinCircles.size() != before) ringFrames.push_back(frame);
  }
  // More than 0.9 s of frames (54 of them) must pass between two rings.
  ASSERT_EQ(ringFrames.size(), 3u);
  EXPECT_EQ(ringFrames[0], 55);
  EXPECT_EQ(ringFrames[1] - ringFrames[0], 55);
}

// ---- Timers ----

TEST_F(PlayerPowerupsTest, TimedMultipliersFallBackToOneTheFrameAfterTheirTimeRunsOut) {
  // The lambdas capture nothing and so convert to plain function pointers. They take the object
  // because the double jump flag lives there, while the multipliers are static.
  struct Case {
    const char* name;
    float* time;
    void (*arm)(PlayerPowerups&);
    bool (*restored)(const PlayerPowerups&);
  };
  const Case cases[] = {
      {"coin multiplier", &TempData::CoinMultiplierTimeRemaining,
       [](PlayerPowerups&) { TempData::CoinMultiplier = 3; },
       [](const PlayerPowerups&) { return TempData::CoinMultiplier == 1; }},
      {"score multiplier", &TempData::ScoreMultiplierTimeRemaining,
       [](PlayerPowerups&) { TempData::InnerScoreMultiplier = 3; },
       [](const PlayerPowerups&) { return TempData::InnerScoreMultiplier == 1; }},
      {"double jump", &TempData::DoubleJumpTimeRemaining, [](PlayerPowerups& pw) { pw.CanDoubleJump = true; },
       [](const PlayerPowerups& pw) { return !pw.CanDoubleJump; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *c.time = 0.04f;
    c.arm(*powerups);
    // From 0.04 s, three frames of 1/60 s leave about 0.023, 0.007 and -0.01. The time is thus
    // over after the third frame, yet the effect holds until the fourth.
    for (int frame = 1; frame <= 3; ++frame) {
      RunFrame();
      EXPECT_FALSE(c.restored(*powerups)) << frame;
    }
    EXPECT_LE(*c.time, 0.0f);
    RunFrame();
    EXPECT_TRUE(c.restored(*powerups));
    const float stopped = *c.time;
    RunFrame();
    EXPECT_EQ(*c.time, stopped);
  }
}

TEST_F(PlayerPowerupsTest, EveryPowerupTimeCountsDownToItsEndAndStops) {
  float* const times[] = {&TempData::SprintTimeRemaining, &TempData::MagnetTimeRemaining,
                          &TempData::BoostTimeRemaining, &TempData::InvincibilityTimeRemaining};
  for (float* t : times) *t = 0.5f;
  // 29 frames leave one frame's worth of the 0.5 s. The thirtieth may overshoot zero, but by less
  // than a frame, and the value then stays put.
  for (int frame = 0; frame < 29; ++frame) RunFrame();
  for (float* t : times) EXPECT_GT(*t, 0.0f);
  RunFrame();
  for (float* t : times) {
    EXPECT_LE(*t, 0.0f);
    EXPECT_GT(*t, -kDt);
  }
  const float stopped = TempData::MagnetTimeRemaining;
  RunFrame();
  EXPECT_EQ(TempData::MagnetTimeRemaining, stopped);
}

TEST_F(PlayerPowerupsTest, InvincibilityFlickersThroughItsLastSecondThenCoolsDown) {
  powerups->Start(nullptr, &feedback);
  TempData::InvincibilityTimeRemaining = 2.0f;
  // 59 frames leave about 1.017 s, just short of the last second, so nothing may have flickered
  // yet.
  for (int frame = 0; frame < 59; ++frame) RunFrame();
  EXPECT_TRUE(feedback.alphas.empty());
  while (TempData::InvincibilityTimeRemaining > 0.0f) RunFrame();
  // Through the last second: off first, then on and off in eighths of a
  // second; off for good when the time is up.
  ASSERT_FALSE(feedback.alphas.empty());
  // Lengths of the stretches of equal alpha, in frames. An eighth of a second is 7.5 frames, so
  // each lasts 7 or 8. Eight of them fill the second and the ninth is the single switch-off at the
  // end; with an odd count the series starts and ends on 0.
  std::vector<std::size_t> runs{1};
  for (std::size_t i = 1; i < feedback.alphas.size(); ++i) {
    if (feedback.alphas[i] != feedback.alphas[i - 1]) {
      runs.push_back(1);
    } else {
      ++runs.back();
    }
  }
  EXPECT_EQ(feedback.alphas.front(), 0.0f);
  EXPECT_EQ(feedback.alphas.back(), 0.0f);
  ASSERT_EQ(runs.size(), 9u);
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    EXPECT_GE(runs[i], 7u) << i;
    EXPECT_LE(runs[i], 8u) << i;
  }
  EXPECT_EQ(runs.back(), 1u);
  // The cooldown is set in full on the frame the invincibility ends and loses its first frame only
  // on the next one.
  EXPECT_FLOAT_EQ(TempData::InvincibilityCooldown, 5.0f);
  RunFrame();
  EXPECT_FLOAT_EQ(TempData::InvincibilityCooldown, 5.0f - kDt);
}

// ---- Magnet ----

TEST_F(PlayerPowerupsTest, AMagnetPullsCoinsAndRingsWithinTenOnEveryAxis) {
  Coin* near = PutCoin(Current(), p + Vector3(0.0f, 0.0f, 5.0f));
  Coin* far = PutCoin(Current(), p + Vector3(0.0f, 0.0f, 10.5f));
  // Just outside the reach of 1, so it is left alone without a magnet, yet one pull is enough to
  // bring it in.
  Coin* close = PutCoin(Current(), p + Vector3(0.0f, 0.0f, 1.1f));
  CoinCircleGenerator& ring = PutRing(Next(), p + Vector3(0.5f, 0.0f, 1.0f));
  // Gives the checks a frame time, on which the length of a pull depends.
  Frame();
  powerups->CheckCoins(p, &Current());
  powerups->UpdateCoinRingsForCell(p, &Next());
  EXPECT_TRUE(Has(Current().m_Coins, close));  // out of reach, and no magnet
  ExpectNear(near->Position, p + Vector3(0.0f, 0.0f, 5.0f));
  EXPECT_TRUE(ring.collected);

  // Reopened so that the magnet pass can show it does not collect the ring itself.
  ring.collected = false;
  TempData::MagnetTimeRemaining = 1.0f;
  powerups->CheckCoins(p, &Current());
  powerups->UpdateCoinRingsForCell(p, &Next());
  // The pull covers 10 units a second, about 0.167 in a frame, which takes the close coin from 1.1
  // to about 0.933.
  const float step = 10.0f * kDt;
  ExpectNear(near->Position, p + Vector3(0.0f, 0.0f, 5.0f - step));
  // Position and the scene transform must move together, or the coin would be drawn away from
  // where it is tested.
  ExpectNear(near->transform().position(), near->Position);
  ExpectNear(far->Position, p + Vector3(0.0f, 0.0f, 10.5f));
  ExpectNear(close->Position, p + Vector3(0.0f, 0.0f, 1.1f - step));
  // Pulled, not ridden through.
  EXPECT_TRUE(ring.OnMagnet);
  EXPECT_FALSE(ring.collected);
  // The pulled coin is now within reach.
  powerups->CheckCoins(p, &Current());
  EXPECT_FALSE(Has(Current().m_Coins, close));
}

// ---- Super boost ----

class SuperBoostTest : public PlayerPowerupsTest {
 protected:
  // One check must use up the request flag; left set, it would ask for the same boost again on the
  // next check.
  void Request(int level) {
    TempData::SuperBoostLevel = level;
    TempData::IsSuperBoosting = true;
    powerups->CheckSuperBoost();
    EXPECT_FALSE(TempData::IsSuperBoosting);
  }
};

TEST_F(SuperBoostTest, ABoostRidesFifteenSecondsLandingAtTwo) {
  Frame();
  Request(1);
  EXPECT_EQ(rider.state, PlayerState::SuperBoost);
  EXPECT_EQ(rider.boostStarts, 1);
  int frames = 0;
  int landed = -1;
  while (rider.state == PlayerState::SuperBoost && frames < 2000) {
    RunFrame();
    ++frames;
    // Keeps the first frame on which riding resumed. With 2 of the 15 seconds left, that is about
    // 13 s after the start.
    if (landed < 0 && rider.ridingResumes > 0) landed = frames;
  }
  EXPECT_EQ(rider.state, PlayerState::Running);
  EXPECT_EQ(rider.ridingResumes, 1);
  EXPECT_NEAR(static_cast<float>(landed) * kDt, 13.0f, 2 * kDt);
  EXPECT_NEAR(static_cast<float>(frames) * kDt, 15.0f, 2 * kDt);
  EXPECT_LE(TempData::SuperBoostTime, 0.0f);
  EXPECT_FALSE(powerups->IsSuperBoostRunning());
}

TEST_F(SuperBoostTest, FurtherLevelsAddFiveSecondsWithoutANewStart) {
  Frame();
  Request(1);
  Request(2);
  // 15 s and 5 s more, less a single frame: two checks ran, but only one frame's worth has been
  // counted off.
  EXPECT_NEAR(TempData::SuperBoostTime, 20.0f - kDt, 1e-4f);
  EXPECT_EQ(rider.boostStarts, 1);
}

TEST_F(SuperBoostTest, TheCountdownHoldsWhilePausedAndEndsWithTheRun) {
  Frame();
  Request(1);
  RunFrame();
  const float before = TempData::SuperBoostTime;
  // The pause state and the IsPaused flag are tried one at a time, as either alone must hold the
  // countdown.
  TempData::GameState = GameState::Pause;
  for (int i = 0; i < 30; ++i) RunFrame();
  TempData::GameState = GameState::Playing;
  TempData::IsPaused = true;
  for (int i = 0; i < 30; ++i) RunFrame();
  EXPECT_EQ(TempData::SuperBoostTime, before);
  TempData::IsPaused = false;
  RunFrame();
  EXPECT_LT(TempData::SuperBoostTime, before);

  TempData::GameState = GameState::Death;
  RunFrame();
  EXPECT_FALSE(powerups->IsSuperBoostRunning());
  // Death drops the boost without moving the rider to another state; that change belongs to a
  // boost that runs its course.
  EXPECT_EQ(rider.state, PlayerState::SuperBoost);
}

TEST_F(SuperBoostTest, ARiderThatCrashedDuringTheBoostStaysDown) {
  Frame();
  Request(1);
  rider.state = PlayerState::Dead;
  // 16 s outlast the 15 s boost, so both the landing and the end come due while the rider is dead,
  // and neither may bring it back to running.
  for (int i = 0; i < 16 * 60; ++i) RunFrame();
  EXPECT_EQ(rider.state, PlayerState::Dead);
  EXPECT_EQ(rider.ridingResumes, 0);
  EXPECT_FALSE(powerups->IsSuperBoostRunning());
}

}  // namespace
