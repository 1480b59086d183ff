#include "core/DailyRide.hpp"

#include "core/RunSeed.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "persistence/SaveData.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using engine::CivilDate;

class DailyRideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveData::Attach(&store);
    DailyRide::Reset();
  }
  void TearDown() override {
    DailyRide::Reset();
    RunSeed::StartSession(0);  // arming forced the next run's seed
    SaveData::Attach(nullptr);
  }
  engine::MemorySettingsStore store;
};

TEST_F(DailyRideTest, EachDayHasItsOwnSeedAndKeepsIt) {
  // Kept bests and replays name their day's seed: a change to the hash or the
  // salt would disown every one of them.
  EXPECT_EQ(DailyRide::SeedFor({2027, 1, 2}), 7438422785487322026ull);
  EXPECT_EQ(DailyRide::SeedFor(*CivilDate::Parse("2027-01-02")), 7438422785487322026ull);
  const CivilDate days[] = {{2027, 1, 1},   {2027, 1, 2},   {2027, 2, 1},  {2028, 1, 1},
                            {2027, 12, 31}, {2026, 12, 31}, {2027, 10, 1}, {2027, 1, 10}};
  std::set<std::uint64_t> seeds;
  for (const CivilDate& day : days) seeds.insert(DailyRide::SeedFor(day));
  EXPECT_EQ(seeds.size(), std::size(days));
}

TEST_F(DailyRideTest, OnlyTheRunStartedAfterArmingIsTheDaysRide) {
  EXPECT_FALSE(DailyRide::DayOfRun());
  DailyRide::Arm({2027, 1, 2});
  EXPECT_EQ(RunSeed::PeekNext(), DailyRide::SeedFor({2027, 1, 2}));
  EXPECT_FALSE(DailyRide::DayOfRun());  // not before it starts
  DailyRide::OnRunStart();
  ASSERT_TRUE(DailyRide::DayOfRun());
  EXPECT_EQ(*DailyRide::DayOfRun(), (CivilDate{2027, 1, 2}));
  EXPECT_FALSE(DailyRide::BestSetByRun());
  DailyRide::Record({2027, 1, 1}, 900);  // another day's best is not this ride's
  EXPECT_FALSE(DailyRide::BestSetByRun());
  DailyRide::Record({2027, 1, 2}, 300);
  EXPECT_TRUE(DailyRide::BestSetByRun());
  DailyRide::OnRunStart();  // the next run, from tap to play
  EXPECT_FALSE(DailyRide::DayOfRun());
  EXPECT_FALSE(DailyRide::BestSetByRun());
}

TEST_F(DailyRideTest, TheBestOfEachDayIsKeptAndOnlyRaised) {
  const CivilDate today{2027, 1, 2};
  EXPECT_EQ(DailyRide::BestOn(today), 0);
  EXPECT_TRUE(DailyRide::Record(today, 500));
  EXPECT_FALSE(DailyRide::Record(today, 499));
  EXPECT_FALSE(DailyRide::Record(today, 500));
  EXPECT_TRUE(DailyRide::Record({2027, 1, 1}, 80));
  EXPECT_TRUE(DailyRide::Record(today, 1200));
  EXPECT_EQ(DailyRide::BestOn(today), 1200);
  EXPECT_EQ(DailyRide::BestOn({2027, 1, 1}), 80);
  EXPECT_EQ(SaveData::DailyBests(), "2027-01-02=1200,2027-01-01=80");
  // What a new process reads from the same store.
  SaveData::Attach(&store);
  EXPECT_EQ(DailyRide::BestOn(today), 1200);
}

TEST_F(DailyRideTest, OnlyTheLastThirtyDaysAreKept) {
  CivilDate first{2026, 12, 1};
  for (int i = 0; i < 40; ++i) {
    DailyRide::Record(CivilDate::FromDayNumber(first.DayNumber() + i), 100 + i);
  }
  const CivilDate newest = CivilDate::FromDayNumber(first.DayNumber() + 39);
  EXPECT_EQ(DailyRide::BestOn(newest), 139);
  EXPECT_EQ(DailyRide::BestOn(CivilDate::FromDayNumber(newest.DayNumber() - 29)), 110);
  EXPECT_EQ(DailyRide::BestOn(CivilDate::FromDayNumber(newest.DayNumber() - 30)), 0);
  const std::string list = SaveData::DailyBests();
  EXPECT_EQ(std::count(list.begin(), list.end(), '='), 30) << list;
  // A ride of a day already out of the window is not kept.
  EXPECT_FALSE(DailyRide::Record(first, 5000));
  EXPECT_EQ(DailyRide::BestOn(first), 0);
  // A clock set back keeps the newer days.
  EXPECT_TRUE(DailyRide::Record(CivilDate::FromDayNumber(newest.DayNumber() - 5), 9000));
  EXPECT_EQ(DailyRide::BestOn(newest), 139);
}

TEST_F(DailyRideTest, ABrokenListLosesOnlyTheEntriesThatDoNotRead) {
  SaveData::SetDailyBests("2027-01-02=300,garbage,2027-02-30=5,2027-01-01=-4,2026-12-31=7x,,2026-12-30=42");
  EXPECT_EQ(DailyRide::BestOn({2027, 1, 2}), 300);
  EXPECT_EQ(DailyRide::BestOn({2026, 12, 30}), 42);
  EXPECT_EQ(DailyRide::BestOn({2027, 1, 1}), 0);
  DailyRide::Record({2027, 1, 3}, 10);
  EXPECT_EQ(SaveData::DailyBests(), "2027-01-03=10,2027-01-02=300,2026-12-30=42");
}

}  // namespace
