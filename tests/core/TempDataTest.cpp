/*
 * Checks the static state of a run: how coins and the good/bad gauge change, which fields each
 * reset touches, and what is read from saved data. Each test sets the fields it needs directly,
 * makes one call and reads them back. The fixture returns everything to its initial values before
 * and after, because the fields outlive a test, and backs SaveData with an in-memory store of the
 * test's own.
 */
#include "core/TempData.hpp"

#include <gtest/gtest.h>

#include "core/GameConstants.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "persistence/SaveData.hpp"

namespace {

class TempDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TempData::ResetToInitial();
    SaveData::Attach(&store);
  }
  // SaveData lets go of the store before the fixture destroys it, and the reset keeps this test's
  // values from reaching other tests in the same process.
  void TearDown() override {
    SaveData::Attach(nullptr);
    TempData::ResetToInitial();
  }

  engine::MemorySettingsStore store;
};

TEST_F(TempDataTest, AddCoinsToRunDoublesOnlyOrdinaryCoinsAndMultipliesBoth) {
  struct Case {
    bool doubler;
    int multiplier;
    int coins;
    bool shiny;
    int added;
  };
  // An ordinary coin with the doubler and a multiplier of 3 gives 1 * 2 * 3 = 6, while five shiny
  // ones skip the doubling and give 5 * 3 = 15.
  const Case cases[] = {
      {true, 1, 5, true, 5},                            // shiny coins never doubled
      {true, 1, 1, false, 2},                           // ordinary coin doubled
      {false, 1, 1, false, 1}, {true, 3, 1, false, 6},  // doubled, then multiplied
      {true, 3, 5, true, 15},                           // shiny still multiplied
      {false, 2, 4, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "doubler " << c.doubler << " x" << c.multiplier << " coins "
                                      << c.coins << " shiny " << c.shiny);
    TempData::HasDoubleCoinsUpgrade = c.doubler;
    TempData::CoinMultiplier = c.multiplier;
    // Starting from 7 rather than 0 shows that coins are added to the total and do not replace it.
    TempData::CoinsCollectedOnRun = 7;
    TempData::AddCoinsToRun(c.coins, c.shiny);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 7 + c.added);
  }
}

TEST_F(TempDataTest, AddGoodBadItemsMovesGaugeExceptWhenEmptyOrSprinting) {
  struct Case {
    bool sprint;
    int before;
    int count;
    int after;
  };
  // Only a gauge at exactly zero refuses a drain. The value before the call decides, so 3 goes to
  // -2 in one step, and -2 goes on down to -7. A gain from zero does count.
  const Case cases[] = {
      {false, 0, -5, 0},                        // an empty gauge is not drained
      {false, 0, 0, 0},    {false, 3, -5, -2},  // a drain may overshoot below zero
      {false, -2, -5, -7}, {false, 0, 10, 10},
      {false, 40, 10, 50}, {true, 3, -5, 3},  // frozen during a sprint
      {true, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "sprint " << c.sprint << " before " << c.before << " count " << c.count);
    TempData::CoinSprintEnabled = c.sprint;
    TempData::GoodBadCount = c.before;
    TempData::AddGoodBadItems(c.count);
    EXPECT_EQ(TempData::GoodBadCount, c.after);
  }
}

TEST_F(TempDataTest, ResetDataPreparesRunAndLeavesOwnedFieldsAlone) {
  // These two go through the store, because the reset reads them back from there: the best score
  // and the doubler checked below are never set in TempData by this test.
  SaveData::SetBestScore(42.0f);
  SaveData::SetIntSecure(SaveData::DoubleCoinsKey, 1);

  // The first five fields must come through the reset unchanged; those from PlayerRunSpeed on must
  // be overwritten. Each gets a value unlike its reset value, so a field that was skipped shows.
  TempData::GameState = GameState::Playing;
  TempData::CurrentSubTheme = enCellSubTheme::City2;
  // A null entry is enough, as only the list's size is checked.
  TempData::TileSpawnList.push_back(nullptr);
  TempData::InnerScoreMultiplier = 3;
  TempData::CoinMultiplier = 2;
  TempData::PlayerRunSpeed = 0.9f;
  TempData::DistanceThisRun = 500;
  TempData::ScoreThisRun = 1234.0f;
  TempData::CoinsCollectedOnRun = 17;
  TempData::GoodBadCount = 60;
  TempData::CoinSprintValue = 300;
  TempData::CoinSprintEnabled = true;
  TempData::HitHighscore = true;
  TempData::HasSeenDeathScreenThisRun = true;
  TempData::ChavsHit = 4;

  TempData::ResetData();

  EXPECT_EQ(TempData::GameState, GameState::Playing);
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::City2);
  EXPECT_EQ(TempData::TileSpawnList.size(), 1u);
  EXPECT_EQ(TempData::InnerScoreMultiplier, 3);
  EXPECT_EQ(TempData::CoinMultiplier, 2);

  EXPECT_FLOAT_EQ(TempData::ResurrectionCooldownLeft, 4.0f);
  EXPECT_FLOAT_EQ(TempData::PlayerRunSpeed, 0.3f);
  EXPECT_EQ(TempData::DistanceThisRun, 0);
  EXPECT_FLOAT_EQ(TempData::ScoreThisRun, 0.0f);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
  EXPECT_EQ(TempData::GoodBadCount, 0);
  // Not every counter restarts at zero: this one returns to 100, and ChavsHit below to 1.
  EXPECT_EQ(TempData::CoinSprintValue, 100);
  EXPECT_FALSE(TempData::CoinSprintEnabled);
  EXPECT_FALSE(TempData::HitHighscore);
  EXPECT_FALSE(TempData::HasSeenDeathScreenThisRun);
  EXPECT_EQ(TempData::ChavsHit, 1);
  EXPECT_EQ(TempData::CoinHUDString, "0");
  EXPECT_EQ(TempData::BestScore, 42);
  EXPECT_TRUE(TempData::HasDoubleCoinsUpgrade);

  // Initial and reset values differ for these; sprint and coin-multiplier
  // times are not in the run reset at all.
  EXPECT_FLOAT_EQ(TempData::MagnetTimeRemaining, 0.0f);
  EXPECT_FLOAT_EQ(TempData::ScoreMultiplierTimeRemaining, 0.0f);
  EXPECT_FLOAT_EQ(TempData::DoubleJumpTimeRemaining, 0.0f);
  // This is still the initial value left by SetUp. ResetPlayerValues is the call that brings both
  // of these times to zero.
  EXPECT_FLOAT_EQ(TempData::SprintTimeRemaining, -10000.0f);
  EXPECT_FLOAT_EQ(TempData::CoinMultiplierTimeRemaining, -10000.0f);
}

TEST_F(TempDataTest, CoinDoublerCountsOnlyWhenSavedValueIsOne) {
  // The 2 tells an exact comparison with one from a mere test for nonzero.
  for (const int saved : {0, 1, 2}) {
    SaveData::SetIntSecure(SaveData::DoubleCoinsKey, saved);
    TempData::ResetData();
    EXPECT_EQ(TempData::HasDoubleCoinsUpgrade, saved == 1) << "saved " << saved;
  }
}

// The fraction is cut off, not rounded: 99.9 becomes 99.
TEST_F(TempDataTest, LoadSavedDataDropsFractionOfBestScore) {
  SaveData::SetBestScore(99.9f);
  TempData::LoadSavedData();
  EXPECT_EQ(TempData::BestScore, 99);
  // The largest saved best reads back as a float just past the int range.
  store.SetInt("BestScore", 2147483647);
  TempData::LoadSavedData();
  // As a float, 2147483647 rounds up to 2147483648, which no int can hold, and converting that
  // directly would be undefined. The expected result is the next float below it, 2^31 - 128.
  EXPECT_EQ(TempData::BestScore, 2147483520);
}

TEST_F(TempDataTest, ResetPlayerValuesClearsPlayerFieldsTheRunResetKeeps) {
  // Every field starts away from its reset value. Most go to zero, but HelicopterMod returns to 1
  // and ChavTimeUntilAvailable to 10. The forced spawn list is emptied, unlike TileSpawnList in
  // the run reset.
  TempData::CoinSprint = 100;
  TempData::SprintTimeRemaining = 3.0f;
  TempData::CoinMultiplierTimeRemaining = 3.0f;
  TempData::HelicopterMod = 2.0f;
  TempData::ChavTimeUntilAvailable = 1.0f;
  TempData::BoughtResurrectionsThisRun = 2;
  TempData::TileForceSpawnList.push_back(enCellType::Run);

  TempData::ResetPlayerValues();

  EXPECT_EQ(TempData::CoinSprint, 0);
  EXPECT_FLOAT_EQ(TempData::SprintTimeRemaining, 0.0f);
  EXPECT_FLOAT_EQ(TempData::CoinMultiplierTimeRemaining, 0.0f);
  EXPECT_FLOAT_EQ(TempData::HelicopterMod, 1.0f);
  EXPECT_FLOAT_EQ(TempData::ChavTimeUntilAvailable, 10.0f);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 0);
  EXPECT_TRUE(TempData::TileForceSpawnList.empty());
}

TEST_F(TempDataTest, GlobalPowerupChanceDropsAtSpeedPointSixSix) {
  TempData::PlayerRunSpeed = 0.65f;
  EXPECT_FLOAT_EQ(GameConstants::GlobalPowerupChance(), 95.0f);
  // The lower chance already applies at 0.66 itself, not only above it.
  TempData::PlayerRunSpeed = 0.66f;
  EXPECT_FLOAT_EQ(GameConstants::GlobalPowerupChance(), 75.0f);
}

// The version is read in two places, the function and the TempData field, and both must change
// together with this test.
TEST_F(TempDataTest, VersionNumberIsPlainBuildVersion) {
  EXPECT_EQ(GameConstants::VersionNumber(), "1.0.0");
  EXPECT_EQ(TempData::VersionNumber, "1.0.0");
}

}  // namespace
