// `pedalosaur --headless --input FILE`, the way CI and bots run it.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameOutput {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

class InputScriptRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pedalosaur-input-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Script(const std::string& text) {
    const fs::path path = dir_ / "script.txt";
    std::ofstream(path) << text;
    return path;
  }

  GameOutput Game(const std::string& args) {
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = std::string(PEDALOSAUR_GAME_EXE) + " --headless --data-dir " +
                                (dir_ / "data").string() + " " + args + " 2>" + err.string();
    GameOutput r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
  }

  fs::path dir_;
};

}  // namespace

TEST_F(InputScriptRun, SwipesReachTheGame) {
  const fs::path script = Script(
      "# one of each\n"
      "1 swipe left\n"
      "+0.5 swipe right\n"
      "+0.5 swipe up\n"
      "+0.5 swipe down\n"
      "2.5 mouse drag 100 100 100 300\n"
      "3 key RightArrow\n");
  const GameOutput r = Game("--seed 1 --seconds 4 --input " + script.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["input"]["events"], 6);
  EXPECT_EQ(summary["input"]["played"], 6);
  EXPECT_EQ(summary["input"]["swipes"], nlohmann::json({{"Up", 2}, {"Left", 1}, {"Right", 2}}));
  EXPECT_EQ(summary["log"]["error"], 0);
}

TEST_F(InputScriptRun, AScriptedRunLastsTwoSecondsPastItsLastEvent) {
  // Untouched, a new player's tutorial rider waits at its first prompt: the
  // run cannot end early.
  const fs::path script = Script("12 key P\n");
  const GameOutput r = Game("--seed 1 --input " + script.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["frames"], 840);
  EXPECT_EQ(summary["input"]["played"], 1);
}

TEST_F(InputScriptRun, ABadLineStopsTheGameBeforeItStarts) {
  const fs::path script = Script("0.5 swipe left\n\n1 swipe sideways\n");
  const GameOutput r = Game("--input " + script.string() + " --summary -");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(script.string() + ":3: 'sideways' is not a swipe direction"), std::string::npos)
      << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_FALSE(fs::exists(dir_ / "data" / "settings.db"));
}

TEST_F(InputScriptRun, AMissingScriptStopsTheGameToo) {
  const GameOutput r = Game("--input " + (dir_ / "none.txt").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("none.txt: cannot be read"), std::string::npos) << r.err;
}

TEST_F(InputScriptRun, APressOfAMissingWidgetWarnsAndThePlayGoesOn) {
  const fs::path script = Script("0.5 press PlayButton\n1 swipe up\n");
  const GameOutput r = Game("--seconds 2 --input " + script.string() + " --summary -");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("no active widget \"PlayButton\" to press"), std::string::npos) << r.err;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["input"]["swipes"]["Up"], 1);
  EXPECT_EQ(summary["frames"], 120);
}
