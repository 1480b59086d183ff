// `pedalosaur replay` on runs the executable recorded: the same ride again,
// and one line with status 2 for a file it cannot play.
#include "AssetCopy.hpp"
#include "fixtures/GameCommand.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

using ReplayRun = GameFolderTest;

// Binary mode keeps the bytes exactly as they are on disk. A file that cannot be opened gives an
// empty string rather than an error, so callers check for that themselves.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(ReplayRun, ARecordedRunReplaysToTheSameRideWithEveryCheckPassed) {
  const GameOutcome played =
      RunGame("--headless --seconds 30 --seed 4 --autopilot --data-dir " + dir_.string() + " --summary -");
  ASSERT_EQ(played.status, 0) << played.out;
  const auto session = nlohmann::json::parse(played.out);
  const fs::path run = dir_ / "replays" / "run-000001.pdr";
  ASSERT_TRUE(fs::exists(run));
  EXPECT_TRUE(fs::exists(dir_ / "replays" / "best.pdr"));

  // Standard error is kept apart so that replayed.out holds only the summary and parses as JSON.
  const GameOutcome replayed = RunGame("replay " + run.string() + " --summary -", GameStderr::Apart);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const auto summary = nlohmann::json::parse(replayed.out);
  const auto& replay = summary["replay"];
  EXPECT_TRUE(replay["divergence"].is_null());
  EXPECT_EQ(replay["frames_played"], replay["frames"]);
  // The floor of 20 keeps the equality below from passing on a replay that checked nothing, where
  // 0 would equal 0.
  EXPECT_GE(replay["checks_passed"].get<int>(), 20);
  EXPECT_EQ(replay["checks_passed"], replay["checks"]);
  ASSERT_FALSE(summary["rides"].empty());
  const auto& ride = summary["rides"][0];
  const auto& recorded = session["rides"][0];
  for (const char* field : {"distance", "score", "coins", "end"})
    EXPECT_EQ(ride[field], recorded[field]) << field;
}

TEST_F(ReplayRun, AFileThatCannotBePlayedIsRefusedWithOneLine) {
  ASSERT_EQ(RunGame("--headless --seconds 8 --seed 2 --autopilot --data-dir " + dir_.string()).status, 0);
  const std::string good = ReadFile(dir_ / "replays" / "run-000001.pdr");
  ASSERT_FALSE(good.empty());
  AssetCopy otherContent("replay");
  otherContent.Edit("JSON/LevelData/ServerData_tiles", [](nlohmann::json&) {});  // rewritten: other bytes

  // Each case has one reason to be refused. The last plays the recording's bytes unchanged, so
  // only the assets folder it is given can be at fault.
  const struct {
    const char* name;
    std::string bytes;
    std::string extra;
    const char* says;
  } cases[] = {
      {"foreign.pdr", "these are someone's holiday notes\n", "", "not a replay"},
      {"cut.pdr", good.substr(0, good.size() / 2), "", "truncated"},
      {"other.pdr", good, " --assets " + otherContent.root().string(), "other content"},
  };
  for (const auto& c : cases) {
    const fs::path path = dir_ / c.name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    const GameOutcome r = RunGame("replay " + path.string() + c.extra, GameStderr::Apart);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    // Counting newlines holds the refusal to exactly one line: silence fails as much as a second
    // message.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
  }
  EXPECT_EQ(RunGame("replay " + (dir_ / "missing.pdr").string()).status, 2);
}

}  // namespace
