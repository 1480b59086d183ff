// The replay format: what is written reads back the same, and anything
// damaged, cut short, foreign or newer is refused with one line.
#include "game/ReplayFile.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = engine::InputRecord::Kind;

ReplayFile Sample() {
  ReplayFile f;
  f.build = "1.0.0";
  f.contentHash = 0x0123456789abcdefULL;
  f.seed = 0xfedcba9876543210ULL;
  f.startAfterStep = true;
  f.screenWidth = 1080;
  f.screenHeight = 1920;
  f.dpi = 440.0f;
  f.safeArea = {47.0f, 0.0f, 34.0f, 0.0f};
  f.savedValues = "i Coins 250\nf Sensitivity 0.5\n";
  // Equal steps run-length encoded, an odd one between.
  f.steps = {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 0.021f, 1.0f / 60.0f};
  auto input = [](long frame, Kind kind, int code, bool down, engine::Vector2 p, float z = 0.0f,
                  std::string widget = {}) {
    return ReplayInput{frame, {kind, code, down, p, z, std::move(widget)}};
  };
  f.inputs = {input(0, Kind::TouchDown, 0, true, {270.5f, 480.0f}),
              input(1, Kind::TouchMove, 0, true, {270.5f, 600.0f}),
              input(1, Kind::TouchUp, 0, false, {270.5f, 700.0f}),
              input(2, Kind::TouchCancel, 3, false, {0.0f, 0.0f}),
              input(2, Kind::MouseMove, 0, false, {-4.0f, 9.0f}),
              input(3, Kind::MouseButton, 1, true, {0.0f, 0.0f}),
              input(3, Kind::KeyDown, static_cast<int>(engine::KeyCode::Escape), true, {0.0f, 0.0f}),
              input(4, Kind::KeyUp, static_cast<int>(engine::KeyCode::Escape), false, {0.0f, 0.0f}),
              input(4, Kind::Acceleration, 0, false, {0.1f, -0.9f}, 0.2f),
              input(4, Kind::Focus, 0, false, {0.0f, 0.0f}),
              input(4, Kind::Press, 0, false, {0.0f, 0.0f}, 0.0f, "PauseButton")};
  f.checks = {{2, 1, {1, 2, 3, 4, 5, 6, 7}}, {4, 2, {~0ULL, 0, 0, 0, 0, 0, 42}}};
  f.result = R"({"distance":12,"score":34.5,"coins":2,"end":"crash"})";
  return f;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  const ReplayFile f = Sample();
  std::string error;
  const std::optional<ReplayFile> back = ReplayFile::Decode(f.Encode(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->build, f.build);
  EXPECT_EQ(back->contentHash, f.contentHash);
  EXPECT_EQ(back->seed, f.seed);
  EXPECT_EQ(back->startAfterStep, f.startAfterStep);
  EXPECT_EQ(back->screenWidth, f.screenWidth);
  EXPECT_EQ(back->screenHeight, f.screenHeight);
  EXPECT_EQ(back->dpi, f.dpi);
  EXPECT_EQ(back->safeArea.top, f.safeArea.top);
  EXPECT_EQ(back->safeArea.bottom, f.safeArea.bottom);
  EXPECT_EQ(back->savedValues, f.savedValues);
  EXPECT_EQ(back->steps, f.steps);
  EXPECT_EQ(back->inputs, f.inputs);
  EXPECT_EQ(back->checks, f.checks);
  EXPECT_EQ(back->result, f.result);
}

TEST(ReplayFile, AnHourOfEqualStepsTakesAFewBytes) {
  ReplayFile f = Sample();
  f.steps.assign(60 * 3600, 1.0f / 60.0f);
  EXPECT_LT(f.Encode().size(), Sample().Encode().size() + 8);
}

TEST(ReplayFile, DamagedCutShortForeignOrNewerFilesAreRefusedWithOneLine) {
  const std::string good = Sample().Encode();
  std::string newer = good;
  newer[4] = static_cast<char>(ReplayFile::kFormat + 1);
  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a replay"},
      {"foreign", "\x89PNG\r\n\x1a\n-------------", "not a replay"},
      {"newer", newer, "newer"},
      {"one byte changed", flipped, "damaged"},
      {"a byte more", good + "x", "damaged"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Decode(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
  // Cut short anywhere: refused, never read past the end (the sanitizers
  // and the fuzzer watch that).
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Decode(good.substr(0, n), &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
}

}  // namespace
