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
