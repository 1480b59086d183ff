// How long a run lasts: frames when they are asked for, else game time, so
// that a window whose steps follow the wall clock still stops on time.
#include "app/game/RunLength.hpp"
#include "fixtures/GameCommand.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Steps a run until it is over, as the frame loop does: float steps summed in
// a double. Answers the frames run and the game time at the end.
std::pair<long, double> Play(const RunLength& length, const std::vector<float>& steps) {
  long frames = 0;
  double time = 0.0;
  while (!length.Over(frames, time)) {
    time += steps[static_cast<std::size_t>(frames) % steps.size()];
    ++frames;
    if (frames > 100'000'000) break;
  }
  return {frames, time};
}

Options WithSeconds(double seconds, float dt = 1.0f / 60.0f) {
  Options o;
  o.seconds = seconds;
  o.dt = dt;
  return o;
}

TEST(RunLength, StopsAtTheFirstFrameAtOrPastTheGameTimeAskedFor) {
  struct Case {
    const char* name;
    double seconds;
    std::vector<float> steps;
    long frames;  // 0: whatever it takes
  };
  const std::vector<Case> cases = {
      {"a fixed 60 Hz step", 10.0, {1.0f / 60.0f}, 600},
      {"a step a hair short of a tenth of the length", 7.0, {0.7f}, 10},
      {"wall-clock steps of a fast window", 120.0, {0.0021f, 0.0034f, 0.0029f}, 0},
      {"wall-clock steps of a slow window", 120.0, {0.033f, 0.041f, 1.0f / 15.0f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [frames, time] = Play(RunLength(WithSeconds(c.seconds), std::nullopt, false), c.steps);
    if (c.frames > 0) {
      EXPECT_EQ(frames, c.frames);
    }
    EXPECT_GE(time, c.seconds - 1e-6);
    EXPECT_LT(time, c.seconds + 1.0 / 15.0);
  }
}

TEST(RunLength, FramesWhenAskedForAndTheScriptsTailWhenNothingIs) {
  Options frames;
  frames.frames = 42;
  frames.seconds = 1.0;  // frames win
  EXPECT_EQ(Play(RunLength(frames, std::nullopt, false), {0.5f}).first, 42);

  // Nothing asked for: ten seconds, or two past a later script's last event.
  const Options none;
  EXPECT_NEAR(Play(RunLength(none, std::nullopt, false), {0.25f}).second, 10.0, 1e-9);
  EXPECT_NEAR(Play(RunLength(none, 3.0, false), {0.25f}).second, 10.0, 1e-9);
  EXPECT_NEAR(Play(RunLength(none, 20.0, false), {0.25f}).second, 22.0, 1e-9);
  // A script's time may be any finite number; the run is still bounded.
  const RunLength far(none, 1e300, false);
  EXPECT_FALSE(far.Over(0, kMaxSeconds - 1.0));
  EXPECT_TRUE(far.Over(0, kMaxSeconds));

  // A window left to the player runs until it is closed.
  const RunLength untilClosed(none, std::nullopt, true);
  EXPECT_FALSE(untilClosed.Over(std::numeric_limits<long>::max(), 1e12));
}

class WindowRun : public GameFolderTest {};

TEST_F(WindowRun, AWindowStopsAtTheGameTimeAskedFor) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
  const GameOutcome r =
      RunGame("--seconds 2 --seed 1 --window 270x480 --data-dir " + dir_.string() + " --summary -",
              GameStderr::Discard, "xvfb-run -a -s '-screen 0 540x960x24' ");
  std::ifstream log(dir_ / "pedalosaur.log");
  const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  if (text.find("running headless") != std::string::npos) GTEST_SKIP() << "no window here";
  ASSERT_EQ(r.status, 0);
  const auto summary = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << r.out;
  ASSERT_TRUE(summary.contains("render")) << "not drawn";
  // Wall-clock steps: the time lands within one step (at most 1/15 s) past it.
  EXPECT_GE(summary["game_time"].get<double>(), 2.0 - 1e-3);
  EXPECT_LE(summary["game_time"].get<double>(), 2.0 + 1.0 / 15.0 + 1e-3);
}

}  // namespace
