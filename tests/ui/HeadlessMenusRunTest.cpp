// The headless game with its menus, run as CI and bots run it: it starts its
// own run and stops after the first ride, unless a script presses the
// widgets, which then drives the menus itself.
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

class HeadlessMenusRun : public GameFolderTest {
 protected:
  // A player who has been through the tutorial: the first ride meets obstacles.
  void TutorialDone() {
    auto store = engine::SqliteSettingsStore::Open(dir_ / "settings.db");
    ASSERT_TRUE(store);
    SaveData::Attach(store.get());
    SaveData::SetCompletedTutorial(true);
    ASSERT_TRUE(SaveData::SaveAll());
    SaveData::Attach(nullptr);
  }

  // The summary of a run; the status must be 0.
  nlohmann::json Game(const std::string& args) {
    const GameOutcome r =
        RunGame("--headless --seed 2 --data-dir " + dir_.string() + " " + args + " --summary -");
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out, nullptr, /*allow_exceptions=*/false);
  }
};

TEST_F(HeadlessMenusRun, TheGameStartsItsRunAndStopsWithItsFirstRide) {
  TutorialDone();
  const nlohmann::json summary = Game("--seconds 120");
  ASSERT_TRUE(summary.is_object());
  ASSERT_EQ(summary["rides"].size(), 1u);
  EXPECT_EQ(summary["rides"][0]["end"], "crash");
  EXPECT_LT(summary["frames"].get<long>(), 7200);
  EXPECT_EQ(summary["log"]["error"], 0);
  EXPECT_EQ(summary["log"]["warning"], 0);
  // The run's coins are saved with it.
  EXPECT_EQ(summary["saved"]["Coins"].get<int>(), 100 + summary["rides"][0]["coins"].get<int>());
}

TEST_F(HeadlessMenusRun, AScriptThatPressesWidgetsPlaysOnPastTheGameOver) {
  TutorialDone();
  const nlohmann::json summary = Game("--seconds 40" + Script("1 press TapToPlay\n"));
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(summary["frames"], 2400);
  ASSERT_EQ(summary["rides"].size(), 1u);
  EXPECT_EQ(summary["rides"][0]["end"], "crash");
}

TEST_F(HeadlessMenusRun, AScriptThatPressesNothingToPlayStartsNoRun) {
  const nlohmann::json summary = Game("--seconds 3" + Script("2 press CharactersButton\n"));
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(summary["frames"], 180);
  EXPECT_TRUE(summary["rides"].empty());
}

TEST_F(HeadlessMenusRun, QuittingFromTheMainMenuEndsTheGame) {
  const nlohmann::json summary = Game("--seconds 10" + Script("1 key Escape\n1.5 press YesButton\n"));
  ASSERT_TRUE(summary.is_object());
  EXPECT_LT(summary["frames"].get<long>(), 100);
  EXPECT_TRUE(summary["rides"].empty());
}

}  // namespace
