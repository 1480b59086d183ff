/*
 * Checks that a text script of timed input becomes a list of events, and that playing the list
 * produces the right touches, mouse buttons and keys in the right frames. ParseInputScript and
 * LoadInputScript return the script or nothing plus a one-line error; InputScriptPlayer is then
 * fed the current time once a frame and writes into the static Input state. The playing tests
 * record each frame's changes as text and compare the whole record, so both a missing and an extra
 * change fail. Time, Input and Screen are shared by the whole process and are reset before each of
 * those tests.
 */
#include "engine/input/InputScript.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using Kind = InputScriptEvent::Kind;

// A failed parse is reported with its message but does not stop the test; the caller gets an empty
// script. The name s.txt given here turns up again in the warnings the player logs.
InputScript Parse(std::string_view text) {
  std::string error;
  std::optional<InputScript> script = ParseInputScript(text, "s.txt", &error);
  EXPECT_TRUE(script) << error;
  return script.value_or(InputScript{});
}

TEST(InputScriptParse, EveryKindOfLine) {
  // Covers the loose spellings too: indentation, a trailing carriage return, comments after an
  // event, and event words in either case. A time with a plus sign counts from the event above, so
  // +0.25 after 0.5 is 0.75, and +.5 after 2 is 2.5.
  const InputScript s = Parse(
      "# a ride\n"
      "\n"
      "0.5 swipe left   # the first lane change\n"
      "+0.25 SWIPE Up\n"
      "  1 swipe right\r\n"
      "1 swipe down\n"
      "2 tap 270 480.5\n"
      "+.5 touch down 3 100 200\n"
      "2.5 touch move 3 -4 260\n"
      "2.5 touch up 3 100 300\n"
      "3 touch cancel 12\n"
      "4 mouse drag 100 100 100 300\n"
      "4 mouse down 10 20\n"
      "4 mouse move 30 20\n"
      "4 mouse up 40 20\n"
      "5 key Escape\n"
      "5 key p\n"
      "5 key down\n"
      "5 key down LeftArrow\n"
      "5 key up left\n"
      "6 press Play Button  \n"
      "7 set Music Slider  0.25\n"
      "7 set Sound 1\n");
  // Fatal on a mismatch, because the checks below index up to e[20]. The 23 lines hold one comment
  // and one blank, which leaves 21 events.
  ASSERT_EQ(s.events.size(), 21u);
  const auto& e = s.events;

  EXPECT_EQ(e[0].kind, Kind::Swipe);
  EXPECT_EQ(e[0].direction, Vector2(-1, 0));
  // Line numbers start at 1 and count comments and blank lines, so that messages point at the
  // place in the file.
  EXPECT_EQ(e[0].line, 3);
  EXPECT_DOUBLE_EQ(e[1].time, 0.75);
  // Up is positive y, as in the rest of the input coordinates.
  EXPECT_EQ(e[1].direction, Vector2(0, 1));
  EXPECT_EQ(e[2].line, 5);
  EXPECT_EQ(e[3].direction, Vector2(0, -1));

  EXPECT_EQ(e[4].kind, Kind::Tap);
  EXPECT_EQ(e[4].from, Vector2(270, 480.5f));
  EXPECT_EQ(e[5].kind, Kind::TouchDown);
  EXPECT_DOUBLE_EQ(e[5].time, 2.5);
  EXPECT_EQ(e[5].finger, 3);
  EXPECT_EQ(e[6].kind, Kind::TouchMove);
  // Coordinates may lie off the screen, here to the left of it.
  EXPECT_EQ(e[6].from, Vector2(-4, 260));
  EXPECT_EQ(e[7].kind, Kind::TouchUp);
  EXPECT_EQ(e[8].kind, Kind::TouchCancel);
  EXPECT_EQ(e[8].finger, 12);

  EXPECT_EQ(e[9].kind, Kind::MouseDrag);
  EXPECT_EQ(e[9].from, Vector2(100, 100));
  EXPECT_EQ(e[9].to, Vector2(100, 300));
  EXPECT_EQ(e[10].kind, Kind::MouseDown);
  EXPECT_EQ(e[11].kind, Kind::MouseMove);
  EXPECT_EQ(e[12].kind, Kind::MouseUp);
  EXPECT_EQ(e[12].from, Vector2(40, 20));

  EXPECT_EQ(e[13].kind, Kind::KeyPress);
  EXPECT_EQ(e[13].key, KeyCode::Escape);
  // Key names are found regardless of case, and short forms work as well: "left" below gives
  // LeftArrow.
  EXPECT_EQ(e[14].key, KeyCode::P);
  // "key down" alone is the down arrow; with a name it holds that key.
  EXPECT_EQ(e[15].kind, Kind::KeyPress);
  EXPECT_EQ(e[15].key, KeyCode::DownArrow);
  EXPECT_EQ(e[16].kind, Kind::KeyDown);
  EXPECT_EQ(e[16].key, KeyCode::LeftArrow);
  EXPECT_EQ(e[17].kind, Kind::KeyUp);
  EXPECT_EQ(e[17].key, KeyCode::LeftArrow);

  EXPECT_EQ(e[18].kind, Kind::Press);
  // A widget name runs to the end of the line, inner spaces included, with the trailing ones cut
  // off. For "set" the last word is the value and everything before it is the name.
  EXPECT_EQ(e[18].widget, "Play Button");
  EXPECT_EQ(e[19].kind, Kind::Set);
  EXPECT_EQ(e[19].widget, "Music Slider");
  EXPECT_FLOAT_EQ(e[19].value, 0.25f);
  EXPECT_EQ(e[20].widget, "Sound");
  EXPECT_FLOAT_EQ(e[20].value, 1.0f);
  EXPECT_EQ(s.events.back().line, 23);
}

// A script without events is a success, not an error; Parse would report a failure otherwise.
TEST(InputScriptParse, EmptyScriptsAreFine) {
  EXPECT_TRUE(Parse("").events.empty());
  EXPECT_TRUE(Parse("# nothing\n\n   \n").events.empty());
}

struct BadLine {
  const char* text;
  const char* error;  // the whole message
};

class InputScriptErrors : public testing::TestWithParam<BadLine> {};

// The message must match as a whole: the file name just as it was passed in, the line, then the
// fault.
TEST_P(InputScriptErrors, NameFileLineAndFault) {
  std::string error;
  EXPECT_FALSE(ParseInputScript(GetParam().text, "dir/s.txt", &error));
  EXPECT_EQ(error, GetParam().error);
}

// Numbers are plain decimals, so exponents and hexadecimal are refused even where the value would
// fit. 1e39 is turned down as a number, while 200000 is a valid number that fails the limit of
// 100000 pixels. Times may repeat but never go back from one event to the next. Finger ids are
// limited in length as well as sign: 12 passes in the test above, 1234567 does not. A lone "set
// 0.5" fails because its only word cannot serve as both widget and value.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrors,
    testing::Values(
        BadLine{"0.5 swipe left\nsoon swipe up\n", "dir/s.txt:2: 'soon' is not a time in seconds"},
        BadLine{"1e3 tap 1 2", "dir/s.txt:1: '1e3' is not a time in seconds"},
        BadLine{"0x10 tap 1 2", "dir/s.txt:1: '0x10' is not a time in seconds"},
        BadLine{"# c\n-1 tap 1 2", "dir/s.txt:2: the time -1 is negative"},
        BadLine{"+-1 tap 1 2", "dir/s.txt:1: the time +-1 is negative"},
        BadLine{"2 tap 1 2\n1 tap 1 2",
                "dir/s.txt:2: the time 1 comes before the time of the line above (2)"},
        BadLine{"\n\n3", "dir/s.txt:3: a time needs an event after it"},
        BadLine{"1 jump", "dir/s.txt:1: unknown event 'jump' (swipe, tap, touch, mouse, key, press or set)"},
        BadLine{"1 swipe", "dir/s.txt:1: too few values: swipe up|down|left|right"},
        BadLine{"1 swipe sideways",
                "dir/s.txt:1: 'sideways' is not a swipe direction (up, down, left, right)"},
        BadLine{"1 swipe up now", "dir/s.txt:1: too many values: swipe up|down|left|right"},
        BadLine{"1 tap 5", "dir/s.txt:1: too few values: tap X Y"},
        BadLine{"1 tap 5 six", "dir/s.txt:1: 'six' is not a number of pixels"},
        BadLine{"1 tap 5 nan", "dir/s.txt:1: 'nan' is not a number of pixels"},
        BadLine{"1 tap 5 1e39", "dir/s.txt:1: '1e39' is not a number of pixels"},
        BadLine{"1 tap 5 200000", "dir/s.txt:1: 200000 pixels is off any screen (at most 100000)"},
        BadLine{"1 tap 1 2 3", "dir/s.txt:1: too many values: tap X Y"},
        BadLine{"1 touch",
                "dir/s.txt:1: too few values: touch down|move|up FINGER X Y, or touch cancel FINGER"},
        BadLine{"1 touch press 0 1 2", "dir/s.txt:1: unknown touch action 'press' (down, move, up, cancel)"},
        BadLine{"1 touch down -1 1 2", "dir/s.txt:1: '-1' is not a finger id (a whole number from 0)"},
        BadLine{"1 touch down 1234567 1 2",
                "dir/s.txt:1: '1234567' is not a finger id (a whole number from 0)"},
        BadLine{"1 touch up 0 1", "dir/s.txt:1: too few values: touch up FINGER X Y"},
        BadLine{"1 touch cancel", "dir/s.txt:1: too few values: touch cancel FINGER"},
        BadLine{"1 touch cancel 0 1", "dir/s.txt:1: too many values: touch cancel FINGER"},
        BadLine{"1 mouse click 1 2", "dir/s.txt:1: unknown mouse action 'click' (down, move, up, drag)"},
        BadLine{"1 mouse drag 1 2 3", "dir/s.txt:1: too few values: mouse drag X1 Y1 X2 Y2"},
        BadLine{"1 mouse down 1 2 3", "dir/s.txt:1: too many values: mouse down X Y"},
        BadLine{"1 key", "dir/s.txt:1: too few values: key NAME, or key down|up NAME"},
        BadLine{"1 key Hyper", "dir/s.txt:1: unknown key 'Hyper'"},
        BadLine{"1 key down Escape now", "dir/s.txt:1: too many values: key NAME, or key down|up NAME"},
        BadLine{"1 press", "dir/s.txt:1: 'press' needs the name of a widget"},
        BadLine{"1 set MusicSlider", "dir/s.txt:1: 'set' needs a widget and a value: set WIDGET VALUE"},
        BadLine{"1 set 0.5", "dir/s.txt:1: 'set' needs a widget and a value: set WIDGET VALUE"},
        BadLine{"1 set MusicSlider 1.5", "dir/s.txt:1: set: '1.5' is no value from 0 to 1"},
        BadLine{"1 set MusicSlider loud", "dir/s.txt:1: set: 'loud' is no value from 0 to 1"},
        BadLine{"1 set MusicSlider 1e-1", "dir/s.txt:1: set: '1e-1' is no value from 0 to 1"},
        // Only the first fault is told.
        BadLine{"1 tap 1 2\n2 nope\n3 nope",
                "dir/s.txt:2: unknown event 'nope' (swipe, tap, touch, mouse, key, press or set)"}));

// Nothing was read, so the message carries no line number.
TEST(InputScriptLoad, UnreadableFileIsOneLine) {
  std::string error;
  EXPECT_FALSE(LoadInputScript("no/such/script.txt", &error));
  EXPECT_EQ(error, "no/such/script.txt: cannot be read");
}

TEST(InputScriptLoad, ReadsAFile) {
  // The process id keeps test processes running side by side from using the same file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("input-script-" + std::to_string(::getpid()) + ".txt");
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before it is loaded.
  std::ofstream(path) << "0.5 swipe up\n1 key P\n";
  std::string error;
  const std::optional<InputScript> script = LoadInputScript(path.string(), &error);
  // Removed before the ASSERT below, which would leave the test early and the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->events.size(), 2u);
  EXPECT_EQ(script->fileName, path.string());
}

// --- playing -----------------------------------------------------------------

class InputScriptPlay : public testing::Test {
 protected:
  // The frame numbers expected below count on the clock starting at zero, and the swipe positions
  // on the default screen size.
  void SetUp() override {
    Time::Reset();
    Input::Reset();
    Screen::Reset();
  }
  void TearDown() override { Input::Reset(); }

  // Runs frames at 1/60 s until frame `last`, recording what changed in the
  // input state in each.
  void Run(InputScriptPlayer& player, int last) {
    // The frame label starts at 1 in every call while the clock runs on, so after a second call
    // the labels no longer tell the time since the start of the test.
    for (int f = 1; f <= last; ++f) {
      Time::BeginFrame(1.0f / 60.0f);
      // Has to come before the player feeds: it closes the previous frame, so that the down and up
      // queries below report only what this frame brought.
      Input::Feed::BeginFrame();
      player.Feed(Time::timeAsDouble());
      std::string state;
      for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // A resting finger is no change; recording it would add an entry for every frame it is
        // held.
        if (t.phase == TouchPhase::Stationary) continue;
        state += fmt::format("touch{} {} {},{};", t.fingerId, static_cast<int>(t.phase), t.position.x,
                             t.position.y);
      }
      if (Input::GetMouseButtonDown(0)) state += "mouse down;";
      if (Input::GetMouseButtonUp(0)) state += "mouse up;";
      if (Input::GetKeyDown(KeyCode::Escape)) state += "escape down;";
      if (Input::GetKeyUp(KeyCode::Escape)) state += "escape up;";
      // Quiet frames leave no entry, which is why the expected lists jump from one frame number to
      // a later one.
      if (!state.empty()) frames.push_back(fmt::format("{}: {}", f, state));
    }
  }

  std::vector<std::string> frames;
};

// Run prints phases as integers, so the expected strings take them from the enum instead of
// spelling out the numbers.
constexpr int kBegan = static_cast<int>(TouchPhase::Began);
constexpr int kMoved = static_cast<int>(TouchPhase::Moved);
constexpr int kEnded = static_cast<int>(TouchPhase::Ended);

// At 60 frames a second, 0.5 s falls on frame 30. The whole way is 192 pixels, in two moves of 96:
// 270, 174, 78. The finger lifts a frame after the last move, at the same place.
TEST_F(InputScriptPlay, SwipeIsFingerDownMovesAndUpFromItsFrameOn) {
  InputScriptPlayer player(Parse("0.5 swipe left\n"));
  Run(player, 40);
  // 0.2 of the 960-pixel height from mid-screen, half of it on the first move.
  const std::vector<std::string> expected{
      fmt::format("30: touch0 {} 270,480;", kBegan), fmt::format("31: touch0 {} 174,480;", kMoved),
      fmt::format("32: touch0 {} 78,480;", kMoved), fmt::format("33: touch0 {} 78,480;", kEnded)};
  EXPECT_EQ(frames, expected);
  EXPECT_TRUE(player.finished());
}

TEST_F(InputScriptPlay, EventsDueDuringAGestureWaitBehindIt) {
  // The tap is due at frame 6 and takes frames 6 and 7, so the key due at the same time waits
  // until 8. The drag is due at 0.15 s, frame 9, and starts on time: a key waiting for its release
  // does not hold up what follows. The drag's moves in frames 10 and 11 are not recorded, as Run
  // looks only at the button.
  InputScriptPlayer player(Parse("0.1 tap 10 20\n0.1 key Escape\n+0.05 mouse drag 0 0 0 50\n"));
  Run(player, 14);
  const std::vector<std::string> expected{
      fmt::format("6: touch0 {} 10,20;", kBegan), fmt::format("7: touch0 {} 10,20;", kEnded),
      // The key goes down the frame after the tap and is let go of on the next.
      "8: escape down;", "9: mouse down;escape up;", "12: mouse up;"};
  EXPECT_EQ(frames, expected);
  // Counts script events, not the single steps a gesture is played in.
  EXPECT_EQ(player.played(), 3u);
}

TEST_F(InputScriptPlay, RawTouchesAndHeldKeysAsWritten) {
  // Unlike gestures, raw events take up no frames of their own: the touch and the key due at 0.05
  // s both land in frame 3, and both releases in frame 9. Finger 2 and the key stay down in
  // between without further events.
  InputScriptPlayer player(
      Parse("0.05 touch down 2 5 5\n0.05 key down Escape\n0.1 touch move 2 5 60\n0.15 touch up 2 5 60\n"
            "0.15 key up Escape"));
  Run(player, 10);
  const std::vector<std::string> expected{fmt::format("3: touch2 {} 5,5;escape down;", kBegan),
                                          fmt::format("6: touch2 {} 5,60;", kMoved),
                                          fmt::format("9: touch2 {} 5,60;escape up;", kEnded)};
  EXPECT_EQ(frames, expected);
}

TEST_F(InputScriptPlay, RewindBreaksOffWhatIsUnderWayAndPlaysTheScriptAgain) {
  InputScriptPlayer player(Parse("0 key Escape\n0 swipe up\n"));
  Run(player, 1);
  ASSERT_EQ(frames, std::vector<std::string>{fmt::format("1: touch0 {} 270,480;escape down;", kBegan)});

  // Mid-swipe with the key still down: both are let go of at once.
  Time::BeginFrame(1.0f / 60.0f);
  Input::Feed::BeginFrame();
  // Called after the input frame has begun, so the releases it makes belong to this frame and can
  // be checked straight away. The broken-off finger ends as Canceled, not Ended, so that a
  // half-finished swipe is not taken for a complete one.
  player.Rewind();
  EXPECT_FALSE(player.finished());
  EXPECT_EQ(player.played(), 0u);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  frames.clear();
  Run(player, 5);
  // The same start as before the rewind, now played to its end. Upwards adds to y: 480, 576, 672.
  // The key is let go of in frame 2 while the swipe goes on.
  const std::vector<std::string> again{fmt::format("1: touch0 {} 270,480;escape down;", kBegan),
                                       fmt::format("2: touch0 {} 270,576;escape up;", kMoved),
                                       fmt::format("3: touch0 {} 270,672;", kMoved),
                                       fmt::format("4: touch0 {} 270,672;", kEnded)};
  EXPECT_EQ(frames, again);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(player.played(), 2u);
}

TEST_F(InputScriptPlay, WidgetPressesWarnUntilSomeoneTakesThem) {
  InputScriptPlayer player(Parse("0.1 press PlayButton\n0.2 press Characters\n"));
  // Has to exist before the first Run, whose warning it is to catch.
  CapturingLogSink log;
  // Seven frames reach about 0.117 s, enough for the press at 0.1 but not for the one at 0.2. The
  // second Run carries the clock to about 0.233 s and plays that one with the handler in place.
  Run(player, 7);
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "s.txt:1: press PlayButton: widget presses are not available yet"));
  std::vector<std::string> pressed;
  // The lambda captures nothing; the vector's address travels as the context pointer and is cast
  // back inside, so the vector must outlive the playing.
  player.SetPressHandler(
      [](void* c, const std::string& w) { static_cast<std::vector<std::string>*>(c)->push_back(w); },
      &pressed);
  Run(player, 7);
  // The press that found no handler is used up by its warning and is not delivered later.
  EXPECT_EQ(pressed, std::vector<std::string>{"Characters"});
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
