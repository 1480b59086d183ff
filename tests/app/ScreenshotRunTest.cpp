// `pedalosaur --screenshot PATH`: the game drawn offscreen, its last frame
// written as PNG. Skipped where the game finds no GL and runs headless.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the game through the shell with both output streams discarded and gives back its exit
// status, or -1 when the shell itself did not exit normally.
int RunGame(const std::string& args) {
  const std::string command = std::string(PEDALOSAUR_GAME_EXE) + " " + args + " >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The run's standard output (its summary with `--summary -`).
std::string RunGameOutput(const std::string& args) {
  // Only standard error is discarded, so log lines cannot mix with the JSON. The exit status is
  // not passed on; callers judge the run by what it printed.
  const std::string command = std::string(PEDALOSAUR_GAME_EXE) + " " + args + " 2>/dev/null";
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    // Each pass appends just the n bytes read, as the buffer has no terminator; a read of 0 ends
    // the loop.
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
      out.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return out;
}

// A missing file reads as an empty string, which RanHeadless takes as not headless and PngSize as
// 0 × 0.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header; 0 × 0 when it is no PNG.
std::array<std::uint32_t, 2> PngSize(const std::string& bytes) {
  // 24 bytes are the 8-byte signature, the chunk's length and type at 4 each, then width and
  // height at 4 each. Checking the size first keeps the reads below in range.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  // PNG numbers are big-endian: 00 00 01 0E gives 1 * 256 + 14 = 270. The cast to unsigned char
  // stops bytes of 0x80 and above from being sign-extended over the higher ones.
  const auto be = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be(16), be(20)};
}

class ScreenshotRun : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("pedalosaur-shot-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, and a log or picture left under the same name would be
    // taken for this run's.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Reads the log in dir_, so it has an answer only after a run that was given dir_ as its data
  // folder.
  bool RanHeadless() const {
    return Slurp(dir_ / "pedalosaur.log").find("running headless") != std::string::npos;
  }

  fs::path dir_;
};

TEST_F(ScreenshotRun, WritesTheLastFrameAtTheWindowsSize) {
  const fs::path picture = dir_ / "shot.png";
  const int status = RunGame("--frames 40 --seed 1 --window 270x480 --screenshot " + picture.string() +
                             " --data-dir " + dir_.string());
  // Asked before any check on the result, since a headless run draws no picture and would fail
  // them.
  if (RanHeadless()) GTEST_SKIP() << "no GL here: the game ran headless";
  ASSERT_EQ(status, 0);
  const std::array<std::uint32_t, 2> size = PngSize(Slurp(picture));
  EXPECT_EQ(size[0], 270u);
  EXPECT_EQ(size[1], 480u);
}

TEST_F(ScreenshotRun, APictureThatCannotBeWrittenFailsTheRun) {
  // The folder "missing" is never created, so the picture has nowhere to go.
  const int status = RunGame("--frames 5 --window 64x64 --screenshot " +
                             (dir_ / "missing" / "shot.png").string() + " --data-dir " + dir_.string());
  if (RanHeadless()) GTEST_SKIP() << "no GL here: the game ran headless";
  EXPECT_EQ(status, 1);
}

TEST_F(ScreenshotRun, AWindowSizeThatIsNotWxHIsRefused) {
  const fs::path picture = dir_ / "shot.png";
  for (const char* size : {"0x960", "540", "540x960x2", "wide", "-5x10", "9000x9000"}) {
    SCOPED_TRACE(size);
    EXPECT_NE(RunGame(std::string("--frames 1 --window ") + size + " --screenshot " + picture.string() +
                      " --data-dir " + dir_.string()),
              0);
    EXPECT_FALSE(fs::exists(picture));
  }
}

TEST_F(ScreenshotRun, TheSummaryOfADrawnRunSaysHowTheDrawingWent) {
  const std::string out =
      RunGameOutput("--frames 120 --seed 1 --window 270x480 --screenshot " + (dir_ / "shot.png").string() +
                    " --data-dir " + dir_.string() + " --summary -");
  if (RanHeadless()) GTEST_SKIP() << "no GL here: the game ran headless";
  // With exceptions off, bad JSON gives a discarded value, so the next check fails and shows the
  // output.
  const auto summary = nlohmann::json::parse(out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << out;
  ASSERT_TRUE(summary.contains("render")) << out;
  const nlohmann::json& render = summary["render"];
  // A missing field falls back to a value that fails its check: 0 here, 1e9 for the upper bound on
  // memory. The median also sets the floor for the p99: 50 fps means at least 20 ms, less 0.05 of
  // slack.
  const double fps = render.value("fps_median", 0.0);
  EXPECT_GT(fps, 0.0);
  EXPECT_LT(fps, 100000.0);
  // The slowest frames are no quicker than the median one.
  EXPECT_GE(render.value("frame_ms_p99", 0.0), 1000.0 / fps - 0.05);
  // The slowest frame after the first is one of the frames the p99 ranks.
  EXPECT_GE(render.value("frame_ms_max_after_first", 0.0), render.value("frame_ms_p99", 0.0) - 0.05);
  // Two seconds of fixed steps reach the main menu, which stands only after
  // the loading screen's first frame.
  const double firstFrame = render.value("first_frame_ms", 0.0);
  EXPECT_GT(firstFrame, 0.0);
  ASSERT_TRUE(render["startup_ms"].is_number()) << out;
  EXPECT_GT(render["startup_ms"].get<double>(), firstFrame);
  EXPECT_LT(render["startup_ms"].get<double>(), 60000.0);
  EXPECT_GT(render.value("peak_rss_mb", 0.0), 1.0);
  EXPECT_LT(render.value("peak_rss_mb", 1e9), 8192.0);
  // The sky at least, and the menu's widgets.
  EXPECT_GE(render.value("draw_calls_max", 0), 2);
}

TEST_F(ScreenshotRun, HeadlessDrawsNothing) {
  const fs::path picture = dir_ / "shot.png";
  EXPECT_EQ(
      RunGame("--headless --frames 5 --screenshot " + picture.string() + " --data-dir " + dir_.string()), 0);
  EXPECT_FALSE(fs::exists(picture));
  const auto summary = nlohmann::json::parse(
      RunGameOutput("--headless --frames 5 --data-dir " + dir_.string() + " --summary -"), nullptr, false);
  // Needed before the check below: contains() is false for anything but an object, so unparsed
  // output would pass as a run without drawing.
  ASSERT_TRUE(summary.is_object());
  EXPECT_FALSE(summary.contains("render"));
}

}  // namespace
