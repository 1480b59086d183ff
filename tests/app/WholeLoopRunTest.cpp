// The whole game loop headless: the autopilot riding and playing the menus
// between its rides, and scripts pressing through the menus; what the
// summary records of the way through them.
#include "fixtures/GameCommand.hpp"

#include "engine/platform/SqliteSettingsStore.hpp"
#include "persistence/SaveData.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class WholeLoopRun : public GameFolderTest {
 protected:
  void Saved(int coins) {
    fs::create_directories(dir_ / "data");
    auto store = engine::SqliteSettingsStore::Open(dir_ / "data" / "settings.db");
    ASSERT_TRUE(store);
    SaveData::Attach(store.get());
    SaveData::SetCompletedTutorial(true);
    SaveData::SetCoins(coins);
    SaveData::SaveCoins();
    ASSERT_TRUE(SaveData::SaveAll());
    SaveData::Attach(nullptr);
  }

  // The summary; the game must end well.
  nlohmann::json Game(const std::string& args) {
    const GameOutcome r =
        RunGame("--headless --data-dir " + (dir_ / "data").string() + " " + args + " --summary -");
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out, nullptr, /*allow_exceptions=*/false);
  }

  std::string Log() const {
    std::ifstream in(dir_ / "data" / "pedalosaur.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static int Count(const nlohmann::json& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
  }

  static int Crashes(const nlohmann::json& summary) {
    int n = 0;
    for (const auto& ride : summary["rides"]) n += ride["end"] != "time" ? 1 : 0;
    return n;
  }
};

}  // namespace

// A quarter of an hour from a fresh start takes about a second headless.
TEST_F(WholeLoopRun, TheAutopilotPlaysRunAfterRunThroughTheMenus) {
  const nlohmann::json summary = Game("--autopilot --seconds 900 --seed 2");
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(summary["frames"], 54000);
  EXPECT_TRUE(summary["tutorial_completed"].get<bool>());
  EXPECT_GE(summary["saved"]["TotalRuns"].get<int>(), 3);
  EXPECT_GE(summary["revives"]["paid"].get<int>(), 1);
  EXPECT_EQ(summary["revives"]["video"], 0);
  const nlohmann::json& menus = summary["menus"];
  EXPECT_EQ(menus[0], "MainMenu");
  EXPECT_GE(Count(menus, "GameOverPopUp"), 2);
  EXPECT_GE(Count(menus, "RevivePopUp"), 3);
  // Every crash was a lapse of attention, each offered a revive.
  EXPECT_LE(Crashes(summary), summary["autopilot"]["lapses"].get<int>());
  EXPECT_GT(summary["autopilot"]["presses"].get<int>(), summary["saved"]["TotalRuns"].get<int>());
  EXPECT_EQ(summary["log"]["error"], 0);
  EXPECT_EQ(summary["log"]["warning"], 0);
  EXPECT_EQ(Log().find("[error]"), std::string::npos);
  EXPECT_TRUE(summary["purchases"].empty());
  EXPECT_TRUE(summary["alerts"].empty());
}

TEST_F(WholeLoopRun, WithTheCoinsItBuysTheCheapestDinosaurAndRidesIt) {
  // Enough to pay every revive it can and still have a dinosaur's price at
  // the first game over.
  Saved(25000);
  const nlohmann::json summary = Game("--autopilot --seconds 900 --seed 9");
  ASSERT_TRUE(summary.is_object());
  ASSERT_EQ(summary["purchases"], nlohmann::json::array({1})) << summary["menus"];
  EXPECT_TRUE(summary["saved"]["TriceratopsUnlocked"].get<bool>());
  EXPECT_FALSE(summary["saved"]["DilophosaurusUnlocked"].get<bool>());
  EXPECT_EQ(summary["saved"]["CurrentCharacter"], 1);
  // Home, the characters, and straight from there into a run.
  const nlohmann::json& menus = summary["menus"];
  const auto select = std::find(menus.begin(), menus.end(), "MenuDinosaursSelect");
  ASSERT_NE(select, menus.end());
  EXPECT_EQ(*std::prev(select), "MainMenu");
  ASSERT_NE(std::next(select), menus.end());
  EXPECT_EQ(*std::next(select), "HUD");
  EXPECT_EQ(summary["log"]["error"], 0);
}

TEST_F(WholeLoopRun, AScriptVisitsTheCharactersBuysNothingAndPlays) {
  const nlohmann::json summary =
      Game("--seconds 8 --seed 2" + Script("1 press CharactersButton\n2 press BackButton\n3 press TapToPlay\n"
                                           "5 key Escape\n5.5 press ResumeButton\n"));
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(summary["menus"],
            nlohmann::json::array({"MainMenu", "MenuDinosaursSelect", "MainMenu", "HUD", "PauseMenu"}));
  EXPECT_TRUE(summary["purchases"].empty());
  EXPECT_EQ(summary["saved"]["Coins"].get<int>(), 100 + summary["rides"][0]["coins"].get<int>());
  // The resume pops back to the HUD: the run goes on to the end.
  ASSERT_EQ(summary["rides"].size(), 1u);
  EXPECT_EQ(summary["rides"][0]["end"], "time");
  EXPECT_EQ(summary["revives"], nlohmann::json({{"paid", 0}, {"video", 0}}));
}

TEST_F(WholeLoopRun, RevivesAreCountedByHowTheyWereHad) {
  // Riding straight on, this seed's rider crashes about 13 s in; the revive
  // popup is up a second later and waits about three.
  struct Case {
    const char* button;
    int paid, video;
  };
  for (const Case& c : {Case{"SaveMeButton", 1, 0}, Case{"WatchVideoButton", 0, 1}}) {
    Saved(100);
    const nlohmann::json summary = Game(
        "--seconds 30 --seed 1" + Script(std::string("1 press TapToPlay\n15.5 press ") + c.button + "\n"));
    ASSERT_TRUE(summary.is_object()) << c.button;
    EXPECT_EQ(summary["revives"], nlohmann::json({{"paid", c.paid}, {"video", c.video}})) << c.button;
    ASSERT_GE(summary["rides"].size(), 2u) << c.button;
    EXPECT_EQ(summary["rides"][1]["revives"], 1) << c.button;
    EXPECT_EQ(summary["log"]["warning"], 0) << c.button;
    fs::remove_all(dir_ / "data");
  }
}

TEST_F(WholeLoopRun, AlertsAreRecordedByTheirTitles) {
  // The quit question, answered no, twice.
  const nlohmann::json summary =
      Game("--seconds 4 --seed 1" +
           Script("1 key Escape\n1.5 press NoButton\n2 key Escape\n2.5 press NoButton\n"));
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(summary["alerts"], nlohmann::json::array({"ARE YOU SURE?", "ARE YOU SURE?"}));
  EXPECT_EQ(summary["menus"], nlohmann::json::array({"MainMenu"}));
}

TEST_F(WholeLoopRun, TheMenusKeptAreTheLastFifty) {
  // 1 + 2 x 30 pushes: the main menu, then the character select and back.
  std::ostringstream script;
  for (int i = 0; i < 30; ++i) {
    script << 1.0 + 1.5 * i << " press CharactersButton\n" << 1.7 + 1.5 * i << " press BackButton\n";
  }
  const nlohmann::json summary = Game("--seconds 48 --seed 1" + Script(script.str()));
  ASSERT_TRUE(summary.is_object());
  const nlohmann::json& menus = summary["menus"];
  ASSERT_EQ(menus.size(), 50u);
  // Push 11 of 0..60 comes first: a character select; the last is the main menu.
  EXPECT_EQ(menus.front(), "MenuDinosaursSelect");
  EXPECT_EQ(menus.back(), "MainMenu");
  EXPECT_EQ(Count(menus, "MainMenu"), 25);
  EXPECT_EQ(summary["log"]["warning"], 0);
}
