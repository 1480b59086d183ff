// `pedalosaur --headless --input FILE`, the way CI and bots run it.
#include "fixtures/GameCommand.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The game's data goes into a subfolder beside the script, so a test can tell whether the game
// created anything there.
class InputScriptRun : public GameFolderTest {
 protected:
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is used. A second call in the same test overwrites the first script.
  fs::path Script(const std::string& text) {
    const fs::path path = dir_ / "script.txt";
    std::ofstream(path) << text;
    return path;
  }

  // Standard error is kept apart so that the output holds the summary alone and parses as JSON,
  // while warnings can be searched on their own.
  GameOutcome Game(const std::string& args) {
    return RunGame("--headless --data-dir " + (dir_ / "data").string() + " " + args, GameStderr::Apart);
  }
};

}  // namespace

TEST_F(InputScriptRun, SwipesReachTheGame) {
  // A time with a plus counts from the event before, so the four swipes fall at 1, 1.5, 2 and 2.5
  // s; the other times count from the start.
  const fs::path script = Script(
      "# one of each\n"
      "1 swipe left\n"
      "+0.5 swipe right\n"
      "+0.5 swipe up\n"
      "+0.5 swipe down\n"
      "2.5 mouse drag 100 100 100 300\n"
      "3 key RightArrow\n");
  const GameOutcome r = Game("--seed 1 --seconds 4 --input " + script.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["input"]["events"], 6);
  EXPECT_EQ(summary["input"]["played"], 6);
  // Up is 2 from the swipe and the drag, whose y grows from 100 to 300. Right is 2 from the swipe
  // and the arrow key. The downward swipe is among the six events played but has no entry here.
  EXPECT_EQ(summary["input"]["swipes"], nlohmann::json({{"Up", 2}, {"Left", 1}, {"Right", 2}}));
  EXPECT_EQ(summary["log"]["error"], 0);
}

TEST_F(InputScriptRun, AScriptedRunLastsTwoSecondsPastItsLastEvent) {
  // Untouched, a new player's tutorial rider waits at its first prompt: the
  // run cannot end early.
  const fs::path script = Script("12 key P\n");
  const GameOutcome r = Game("--seed 1 --input " + script.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto summary = nlohmann::json::parse(r.out);
  // No length is given, so the script sets it: 12 s plus 2 s is 14 s, or 840 frames at 60 a
  // second.
  EXPECT_EQ(summary["frames"], 840);
  EXPECT_EQ(summary["input"]["played"], 1);
}

TEST_F(InputScriptRun, ABadLineStopsTheGameBeforeItStarts) {
  const fs::path script = Script("0.5 swipe left\n\n1 swipe sideways\n");
  const GameOutcome r = Game("--input " + script.string() + " --summary -");
  EXPECT_EQ(r.status, 2);
  // The empty second line is counted, which puts the bad one at 3, as an editor would show it.
  EXPECT_NE(r.err.find(script.string() + ":3: 'sideways' is not a swipe direction"), std::string::npos)
      << r.err;
  EXPECT_TRUE(r.out.empty());
  // No store means the script was rejected before the game opened its data folder.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "settings.db"));
}

TEST_F(InputScriptRun, AMissingScriptStopsTheGameToo) {
  const GameOutcome r = Game("--input " + (dir_ / "none.txt").string());
  EXPECT_EQ(r.status, 2);
  // The option parser lets a missing script through; the refusal comes from loading it, with the
  // same status 2.
  EXPECT_NE(r.err.find("none.txt: cannot be read"), std::string::npos) << r.err;
}

TEST_F(InputScriptRun, APressOfAMissingWidgetWarnsAndThePlayGoesOn) {
  const fs::path script = Script("0.5 press PlayButton\n1 swipe up\n");
  const GameOutcome r = Game("--seconds 2 --input " + script.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("no active widget \"PlayButton\" to press"), std::string::npos) << r.err;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["input"]["swipes"]["Up"], 1);
  // All 120 frames of the two seconds ran, and the swipe after the failed press was still counted.
  EXPECT_EQ(summary["frames"], 120);
}

// The options screen driven by a script: its sliders set, its toggles and a
// key row pressed; the summary tells what is in force, and the next start
// reads the same.
TEST_F(InputScriptRun, AScriptSetsTheOptionsAndTheNextStartKeepsThem) {
  // Pressing KeyJump makes the row wait for a key, so the W that follows becomes the new binding
  // for Jump. The steps are spaced out because each needs the effect of an earlier one, first of
  // all the opened options screen.
  const fs::path script = Script(
      "1 press OptionsButton\n"
      "2 set MusicSlider 0.25\n"
      "2.2 set SensitivitySlider 1\n"
      "2.4 press LargerTextToggle\n"
      "2.6 press HapticsToggle\n"
      "2.8 press KeyJump\n"
      "3 key W\n"
      "3.5 press BackButton\n");
  const GameOutcome r = Game("--seed 1 --seconds 5 --input " + script.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto summary = nlohmann::json::parse(r.out);
  // The whole object is compared, so a setting the script never touched, such as the sound level,
  // must not move either.
  const nlohmann::json expected = nlohmann::json::parse(R"({
    "music": 0.25, "sound": 1, "sensitivity": 1, "haptics": false,
    "reduced_motion": false, "relaxed_speed": false, "larger_text": true,
    "keys": {"Left": "LeftArrow", "Right": "RightArrow", "Jump": "W", "Pause": "Pause", "Back": "Escape P"}})");
  EXPECT_EQ(summary["options"], expected);
  // A pop back to the main menu is no push.
  EXPECT_EQ(summary["menus"], nlohmann::json({"MainMenu", "OptionsMenu"}));
  // A press on a widget that is not there would warn, so zero also shows that the script's widgets
  // were found.
  EXPECT_EQ(summary["log"]["warning"], 0);
  EXPECT_EQ(summary["saved"]["LargerText"], true);

  // Same data folder, but a script that changes no option: the altered values can only have come
  // from what the first run saved.
  const fs::path idle = Script("1 key Space\n");
  const GameOutcome again = Game("--seed 1 --seconds 2 --input " + idle.string() + " --summary -");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(nlohmann::json::parse(again.out)["options"], expected);
}
