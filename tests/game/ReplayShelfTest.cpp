// The shelf keeps the last runs and the best inside its cap; a write that
// cannot land costs one warning.
#include "engine/base/Log.hpp"
#include "game/ReplayFile.hpp"
#include "game/ReplayShelf.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string RunBytes(float score, std::size_t padding = 0) {
  ReplayFile f;
  f.result = R"({"score":)" + std::to_string(score) + "}";
  f.savedValues.assign(padding, 'x');
  return f.Encode();
}

class ReplayShelfTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pedalosaur-shelf-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(ReplayShelfTest, KeepsTheLastRunsAndTheBestOfAll) {
  ReplayShelf shelf(dir_.string(), 3, 1u << 20);
  const float scores[] = {50, 900, 10, 20, 30, 40};
  for (const float score : scores) ASSERT_TRUE(shelf.Keep(RunBytes(score), score));
  const std::vector<std::string> runs = shelf.Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(Read(runs[0]), RunBytes(20));
  EXPECT_EQ(Read(runs[2]), RunBytes(40));
  EXPECT_EQ(Read(ReplayShelf::kBestName), RunBytes(900));

  const std::string exported = shelf.ExportLast(dir_.string());
  ASSERT_FALSE(exported.empty());
  std::ifstream in(exported, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), RunBytes(40));
}

TEST_F(ReplayShelfTest, TheCapDropsTheOldestAndARunBeyondItIsNotKept) {
  ReplayShelf shelf(dir_.string(), 10, 3000);
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(shelf.Keep(RunBytes(static_cast<float>(i), 900), static_cast<float>(i)));
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) total += entry.file_size();
  EXPECT_LE(total, 3000u);
  EXPECT_EQ(shelf.Runs().size(), 2u);  // two runs and the best fit
  engine::CapturingLogSink log;
  EXPECT_FALSE(shelf.Keep(RunBytes(1000, 5000), 1000));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(Read(ReplayShelf::kBestName), RunBytes(3, 900));
}

TEST_F(ReplayShelfTest, AFolderThatCannotBeMadeCostsOneWarning) {
  { std::ofstream(dir_) << "a file where the folder would be"; }
  ReplayShelf shelf((dir_ / "replays").string(), 3, 1u << 20);
  engine::CapturingLogSink log;
  EXPECT_FALSE(shelf.Keep(RunBytes(1), 1));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
