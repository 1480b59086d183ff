// Runs the real executable the way players and CI do.
#include "engine/platform/SqliteSettingsStore.hpp"
#include "fixtures/GameCommand.hpp"
#include "persistence/SaveData.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using GameRun = GameFolderTest;

}  // namespace

// Frames default to 1/60 s, so 600 of them make 10 s of game time. The tolerance allows for
// rounding as the steps add up.
TEST_F(GameRun, HeadlessRunOnAFreshDataDirWritesTheSummary) {
  const GameOutcome r =
      RunGame("--headless --frames 600 --seed 1 --data-dir " + dir_.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["frames"], 600);
  EXPECT_NEAR(summary["game_time"].get<double>(), 10.0, 1e-6);
  EXPECT_EQ(summary["log"]["error"], 0);
  // Nothing was saved beforehand, so these are a new player's starting values: 100 coins, one of
  // the two riders unlocked and the other still locked.
  EXPECT_EQ(summary["saved"]["Coins"], 100);
  EXPECT_EQ(summary["saved"]["VelociraptorUnlocked"], true);
  EXPECT_EQ(summary["saved"]["TRexUnlocked"], false);
  // Timings differ from machine to machine, so only the presence of the figure is tested.
  EXPECT_TRUE(summary["frame_us"].contains("p99"));
  EXPECT_TRUE(fs::exists(dir_ / "settings.db"));
}

TEST_F(GameRun, TheMenuTrackStandsAfterTheBootStep) {
  // The run starts as soon as the track stands; a second in, the rider is
  // still on the start tile.
  const GameOutcome r =
      RunGame("--headless --seconds 1 --seed 3 --data-dir " + dir_.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["log"]["error"], 0);
  const auto& track = summary["track"];
  EXPECT_GE(track["cells"].get<int>(), 8);
  // The peak count can equal the present one but never be lower.
  EXPECT_GE(track["cells_max"].get<int>(), track["cells"].get<int>());
  // A fresh player has not done the tutorial.
  EXPECT_EQ(track["sub_theme"], "Tutorial");
  const auto& coins = track["coins"];
  // A coin is either on the track or waiting to be placed. How they divide depends on the layout,
  // but the sum must stay at 200 here and 100 for the shiny ones; a coin lost or counted twice
  // would change it.
  EXPECT_EQ(coins["ordinary"]["on_track"].get<int>() + coins["ordinary"]["waiting"].get<int>(), 200);
  EXPECT_EQ(coins["shiny"]["on_track"].get<int>() + coins["shiny"]["waiting"].get<int>(), 100);
  // Asserted first because indexing a const JSON object with an absent key is undefined behaviour.
  ASSERT_TRUE(track["pool"].contains("Environments/ForestTheme/ForestStartEnv"));
  EXPECT_EQ(track["pool"]["Environments/ForestTheme/ForestStartEnv"]["out"], 1);
}

TEST_F(GameRun, WithoutItsSceneTheGameStopsWithStatusTwo) {
  // The asset folder exists but is empty, so what fails is finding the scene rather than the
  // folder.
  fs::create_directories(dir_ / "assets" / "Resources");
  const GameOutcome r = RunGame("--headless --seconds 5 --data-dir " + dir_.string() + " --assets " +
                                (dir_ / "assets").string() + " --summary -");
  EXPECT_EQ(r.status, 2);
  // The summary is still written when the game stops with an error, so it can be parsed despite
  // status 2.
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["log"]["error"], 1);
  // Five seconds would be 300 frames; fewer than 60 means the game gave up within the first
  // second.
  EXPECT_LT(summary["frames"].get<int>(), 60);  // stopped at the boot step's load
}

TEST_F(GameRun, VersionAndBadArguments) {
  const GameOutcome version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  // The whole output is compared, newline included, so scripts can read the version without
  // trimming anything else away.
  EXPECT_EQ(version.out, "1.0.0\n");
  EXPECT_NE(RunGame("--frames -3").status, 0);
  EXPECT_NE(RunGame("--no-such-flag").status, 0);
}

TEST_F(GameRun, AGarbageStoreIsKeptAsideAndTheGameStartsWithDefaults) {
  {
    // The inner block closes the stream, putting the text on disk before the game opens the file.
    std::ofstream garbage(dir_ / "settings.db", std::ios::binary);
    garbage << "this is not a database, just a player's bad day\n";
  }
  const GameOutcome r = RunGame("--headless --frames 5 --data-dir " + dir_.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto summary = nlohmann::json::parse(r.out);
  // The damage is reported as exactly one error, yet the game carries on and ends with status 0.
  EXPECT_EQ(summary["log"]["error"], 1);
  EXPECT_EQ(summary["saved"]["Coins"], 100);

  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // A prefix test, since the rest of the kept file's name is not fixed here. The original
    // settings.db name does not match it.
    if (name.rfind("settings.db.corrupt", 0) == 0) {
      std::ifstream in(entry.path());
      std::string line;
      std::getline(in, line);
      EXPECT_EQ(line, "this is not a database, just a player's bad day");
      ++kept;
    }
  }
  // Exactly one copy: none would mean the player's file was lost, two that it was set aside twice.
  EXPECT_EQ(kept, 1);
}

TEST_F(GameRun, AHeadlessGameRidesOneRunAndReportsIt) {
  const GameOutcome r =
      RunGame("--headless --seconds 20 --seed 1 --data-dir " + dir_.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["log"]["error"], 0);
  EXPECT_EQ(summary["tutorial_completed"], false);
  ASSERT_TRUE(summary["rides"].is_array());
  ASSERT_EQ(summary["rides"].size(), 1u);
  const auto& ride = summary["rides"][0];
  // A fresh player rides the tutorial, which waits for swipes nobody makes.
  EXPECT_GE(ride["distance"].get<int>(), 25);
  EXPECT_GT(ride["score"].get<double>(), 0.0);
  // The tutorial ride may still be going when the 20 seconds run out, so both endings are
  // accepted.
  const std::string end = ride["end"];
  EXPECT_TRUE(end == "time" || end == "crash") << end;
  EXPECT_EQ(ride["revives"], 0);
  EXPECT_EQ(ride["relaxed"], false);
  EXPECT_TRUE(ride.contains("coins"));
  EXPECT_TRUE(ride.contains("obstacle"));
}

TEST_F(GameRun, AfterTheTutorialAnUnsteeredRideCrashesAndTheGameStopsThere) {
  SaveTutorialDone();
  // A fatal assertion inside a helper only returns from that helper; this line is what stops the
  // test if the saving failed.
  ASSERT_FALSE(HasFatalFailure());
  const GameOutcome r =
      RunGame("--headless --seconds 120 --seed 2 --data-dir " + dir_.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["log"]["error"], 0);
  EXPECT_EQ(summary["tutorial_completed"], true);
  // Nobody steers: an obstacle ends the ride well before the two minutes, and
  // with no menus to offer another run the game stops.
  EXPECT_LT(summary["frames"].get<int>(), 120 * 60);
  ASSERT_EQ(summary["rides"].size(), 1u);
  const auto& ride = summary["rides"][0];
  const std::string end = ride["end"];
  EXPECT_TRUE(end == "crash" || end == "drown") << end;
  EXPECT_FALSE(ride["obstacle"].get<std::string>().empty());
  EXPECT_GT(ride["distance"].get<int>(), 0);
  // The run's results are saved.
  EXPECT_EQ(summary["saved"]["TotalDistance"], ride["distance"]);
  EXPECT_EQ(summary["saved"]["FurthestDistance"], ride["distance"]);
}
