// Input scripts through the input manager: what a script writes must reach
// the recognisers exactly as a finger or a mouse would.
#include "InputFixture.hpp"

#include "engine/input/InputScript.hpp"

#include <memory>
#include <string>
#include <vector>

namespace {

using Entry = InputRecorder::Entry;
using Entries = std::vector<Entry>;

// The parameter goes to Manager() in Play and picks the recogniser, false for the default and true
// for delta tracking, so each TEST_P here must hold for both.
class ScriptedSwipe : public InputFixture, public testing::WithParamInterface<bool> {
 protected:
  // The script is fed absolute game time, so its times count from the clock's start and not from
  // this call. A parse failure ends only Play, and the caller's expectations still run.
  void Play(std::string_view text, int frames) {
    std::string error;
    std::optional<engine::InputScript> script = engine::ParseInputScript(text, "s.txt", &error);
    ASSERT_TRUE(script) << error;
    player = std::make_unique<engine::InputScriptPlayer>(std::move(*script));
    Manager(GetParam());
    for (int i = 0; i < frames; ++i) {
      Frame([this] { player->Feed(engine::Time::timeAsDouble()); });
    }
  }
  // rfind at position 0 matches only a leading "swipe", while find also takes "double tap"; order
  // and frames are kept.
  Entries SwipesAndTaps() const {
    Entries out;
    for (const Entry& e : recorder.entries) {
      if (e.what.rfind("swipe", 0) == 0 || e.what.find("tap") != std::string::npos) out.push_back(e);
    }
    return out;
  }
  std::unique_ptr<engine::InputScriptPlayer> player;
};

// The finger goes down on frame 30 (0.5 s) and the swipe is seen as it
// moves, on frame 31, by either recogniser.
TEST_P(ScriptedSwipe, OneSwipeOnTheFrameAfterItsTime) {
  Play("0.5 swipe left\n", 90);
  EXPECT_EQ(SwipesAndTaps(), (Entries{{"swipe Left", 31}}));
}

TEST_P(ScriptedSwipe, EachDirectionAndNothingDownwards) {
  // A plus sign counts from the entry before, so these start on frames 30, 60, 90 and 120. Finger
  // swipes show one frame later, the key on its own frame.
  Play("0.5 swipe up\n+0.5 swipe down\n+0.5 swipe right\n+0.5 key LeftArrow\n", 150);
  EXPECT_EQ(SwipesAndTaps(), (Entries{{"swipe Up", 31}, {"swipe Right", 91}, {"swipe Left", 120}}));
}

TEST_P(ScriptedSwipe, SwipesOnABigAndASmallScreenAndAtTheLowestSensitivity) {
  TempData::OptionSensitivity = 0.1f;
  engine::Screen::height = 480;
  engine::Screen::width = 270;
  Play("0.1 swipe right\n", 20);
  engine::Screen::height = 2400;
  engine::Screen::width = 1080;
  // The first Play used 20 frames, so 0.5 s is still 10 frames ahead.
  Play("0.5 swipe up\n", 40);
  EXPECT_EQ(recorder.Swipes(), (std::vector<std::string>{"swipe Right", "swipe Up"}));
}

INSTANTIATE_TEST_SUITE_P(Recognisers, ScriptedSwipe, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "DeltaTracking" : "Default");
                         });

TEST_F(InputFixture, ScriptedTapsAndMouseDragsReachTheDefaultRecogniser) {
  std::string error;
  std::optional<engine::InputScript> script = engine::ParseInputScript(
      "1 tap 100 100\n+0.1 tap 100 100\n2 mouse drag 300 300 200 310\n", "s.txt", &error);
  ASSERT_TRUE(script) << error;
  engine::InputScriptPlayer player(std::move(*script));
  for (int i = 0; i < 150; ++i) Frame([&] { player.Feed(engine::Time::timeAsDouble()); });
  // The taps start on frames 60 and 66 and are raised one frame later, close enough together to
  // pair.
  EXPECT_EQ(recorder.entries, (std::vector<InputRecorder::Entry>{
                                  {"tap", 61}, {"tap", 67}, {"double tap", 67}, {"swipe Left", 123}}));
}

}  // namespace
