// `--daily` from the command line: the day's ride whatever the session's
// seed, its best kept, and the summary's account of it.
#include "engine/platform/SqliteSettingsStore.hpp"
#include "fixtures/GameCommand.hpp"
#include "game/ReplayFile.hpp"
#include "persistence/SaveData.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

class DailyRun : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    SaveTutorialDone();
  }

  static std::optional<ReplayFile> ReadReplay(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    std::optional<ReplayFile> file = ReplayFile::Decode(bytes, &error);
    EXPECT_TRUE(file) << path << ": " << error;
    return file;
  }

  nlohmann::json Ride(const std::string& args) {
    const GameOutcome r =
        RunGame("--headless --seconds 120 --data-dir " + dir_.string() + " " + args + " --summary -");
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out);
  }
};

TEST_F(DailyRun, TheDaysRideIsTheSameWhateverTheSessionSeedAndKeepsItsBest) {
  const auto first = Ride("--daily 2027-01-02 --seed 1");
  const auto second = Ride("--daily 2027-01-02 --seed 99");
  ASSERT_EQ(first["rides"].size(), 1u);
  ASSERT_EQ(second["rides"].size(), 1u);
  const auto& ride = first["rides"][0];
  EXPECT_EQ(ride["end"], "crash");
  EXPECT_EQ(second["rides"][0], ride);
  // Both boots recorded their run: the same seed and, second by second, the
  // same rider, generator and cells.
  std::vector<std::filesystem::path> runs;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "replays")) {
    if (entry.path().filename().string().rfind("run-", 0) == 0) runs.push_back(entry.path());
  }
  std::sort(runs.begin(), runs.end());
  ASSERT_EQ(runs.size(), 2u);
  const std::optional<ReplayFile> a = ReadReplay(runs[0]);
  const std::optional<ReplayFile> b = ReadReplay(runs[1]);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->seed, b->seed);
  EXPECT_GT(a->checks.size(), 5u);
  EXPECT_EQ(a->checks, b->checks);

  EXPECT_EQ(first["daily"]["date"], "2027-01-02");
  EXPECT_EQ(first["daily"]["seed"], 7438422785487322026ull);
  EXPECT_EQ(first["daily"]["ridden"], true);
  // The cells ridden up to the crash, the same whatever the session's seed.
  const auto& cells = first["daily"]["cells"];
  EXPECT_GT(cells.size(), 3u);
  EXPECT_LT(cells.size(), 50u);
  EXPECT_EQ(cells[0], "- / StartTile / Default");
  EXPECT_EQ(second["daily"]["cells"], cells);
  // The ride's score in the summary is rounded; the kept best drops the
  // fraction, as the saved best score does.
  const int best = first["daily"]["best"];
  EXPECT_GT(best, 0);
  EXPECT_NEAR(best, ride["score"].get<double>(), 1.0);
  EXPECT_EQ(second["saved"]["DailyBests"], "2027-01-02=" + std::to_string(best));

  // The best's replay is kept, and replays to the same score.
  EXPECT_EQ(first["daily"]["replay"], "daily-2027-01-02.pdr");
  const std::string proof = (dir_ / "replays" / "daily-2027-01-02.pdr").string();
  const GameOutcome replayed = RunGame("replay " + proof + " --summary -");
  ASSERT_EQ(replayed.status, 0) << replayed.out;
  const auto check = nlohmann::json::parse(replayed.out)["replay"];
  EXPECT_EQ(check["divergence"], nullptr);
  EXPECT_GT(check["checks_passed"].get<int>(), 0);
  EXPECT_EQ(check["checks_passed"], check["checks"]);
  EXPECT_EQ(static_cast<int>(check["recorded"]["score"].get<double>()), best);

  // A later day's best replaces the earlier day's proof.
  const auto later = Ride("--daily 2027-01-03 --seed 1");
  EXPECT_EQ(later["daily"]["replay"], "daily-2027-01-03.pdr");
  EXPECT_FALSE(std::filesystem::exists(proof));
  EXPECT_NE(later["daily"]["cells"], cells);

  // Without --daily the run is no daily ride.
  const auto plain = Ride("--seed 1");
  EXPECT_EQ(plain["daily"]["ridden"], false);
  EXPECT_EQ(plain["daily"]["cells"], nlohmann::json::array());
  EXPECT_NE(plain["rides"][0], ride);
}

TEST_F(DailyRun, AReplayProvesOnlyTheDayWhoseSeedItCarries) {
  Ride("--daily 2027-01-02 --seed 1");
  const std::filesystem::path proof = dir_ / "replays" / "daily-2027-01-02.pdr";
  ASSERT_TRUE(std::filesystem::exists(proof));
  std::optional<ReplayFile> forged = ReadReplay(proof);
  ASSERT_TRUE(forged);
  ++forged->seed;
  const std::filesystem::path forgedDir = dir_ / "forged";
  std::filesystem::create_directories(forgedDir);
  std::ofstream(forgedDir / "daily-2027-01-02.pdr", std::ios::binary) << forged->Encode();
  std::filesystem::copy_file(proof, forgedDir / "daily-2027-01-03.pdr");

  const GameOutcome genuine = RunGame("replay " + proof.string(), GameStderr::Apart);
  EXPECT_EQ(genuine.status, 0) << genuine.err;
  EXPECT_NE(genuine.out.find("the daily ride of 2027-01-02"), std::string::npos) << genuine.out;

  struct Case {
    std::string args, what;
  };
  const Case refused[] = {
      {(forgedDir / "daily-2027-01-02.pdr").string(), "a forged seed"},
      {(forgedDir / "daily-2027-01-03.pdr").string(), "a forged date"},
      {proof.string() + " --daily 2027-01-03", "another day asked for"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    const GameOutcome r = RunGame("replay " + c.args + " --summary -", GameStderr::Apart);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("not the daily ride of"), std::string::npos) << r.err;
  }
}

}  // namespace
