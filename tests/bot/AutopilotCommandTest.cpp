// `pedalosaur --headless --autopilot`: a new player's first minute, played
// by the autopilot through the tutorial's prompts.
#include "fixtures/GameCommand.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

TEST(AutopilotCommand, PlaysTheTutorialAndTheSummaryCountsItsSwipes) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pedalosaur-autopilot-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const GameOutcome r =
      RunGame("--headless --autopilot --seconds 60 --seed 2 --data-dir " + dir.string() + " --summary -");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json summary = nlohmann::json::parse(r.out);
  const nlohmann::json& autopilot = summary["autopilot"];
  // A minute of the tutorial: past its prompted steps, alive.
  EXPECT_GT(autopilot["decisions"].get<int>(), 60 * 50);
  EXPECT_GE(autopilot["swipes"]["Left"].get<int>(), 1);
  EXPECT_GE(autopilot["swipes"]["Right"].get<int>(), 1);
  EXPECT_GE(autopilot["swipes"]["Up"].get<int>(), 1);
  // Every swipe it made was recognised by the input manager, as a finger's is.
  EXPECT_EQ(summary["input"]["swipes"], autopilot["swipes"]);
  EXPECT_TRUE(summary["tutorial_completed"].get<bool>());
  ASSERT_GE(summary["rides"].size(), 1u);
  EXPECT_GE(summary["rides"][0]["distance"].get<int>(), 10 * 25);
  // It rides well: a ride ends only when its attention has gone, which
  // waits for the tutorial's end.
  int crashes = 0;
  for (const auto& ride : summary["rides"]) crashes += ride["end"] != "time" ? 1 : 0;
  EXPECT_LE(crashes, autopilot["lapses"].get<int>());
}

// Ten minutes from a fresh save, twice: the tutorial is done, the game's first
// ride is a long one, the log stays clean, and a seed replays the same game.
TEST(AutopilotCommand, TenMinutesFromAFreshSaveReplayExactly) {
  nlohmann::json summaries[2];
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pedalosaur-autopilot-" + std::to_string(::getpid()) + "-" + std::to_string(i));
    std::filesystem::remove_all(dir);
    const GameOutcome r =
        RunGame("--headless --autopilot --seconds 600 --seed 1 --data-dir " + dir.string() + " --summary -");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.out;
    summaries[i] = nlohmann::json::parse(r.out);
  }
  const nlohmann::json& s = summaries[0];
  EXPECT_TRUE(s["tutorial_completed"].get<bool>());
  EXPECT_TRUE(s["saved"]["CompletedTutorial"].get<bool>());
  ASSERT_GE(s["rides"].size(), 1u);
  EXPECT_GE(s["rides"][0]["distance"].get<int>(), 2500);
  EXPECT_EQ(s["log"]["error"], 0);
  for (nlohmann::json& summary : summaries) {
    summary.erase("frame_us");
    // Each game has a folder of its own.
    summary["store"].erase("path");
  }
  EXPECT_EQ(summaries[0], summaries[1]);
}
