#pragma once
// Timed input for headless runs: a readable text of one event per line,
// played into the input state through Input::Feed by game time, so scripted
// swipes take the same path through the recognisers as a person's.
//
//   # comment                        blank lines and comments are skipped
//   0.5 swipe left                   up, left or right (down: a drag that
//                                      nothing recognises), from mid-screen
//   +0.5 swipe up                    "+S": S seconds after the line above
//   1.2 tap 270 480                  a touch down and up at a point
//   3.0 touch down 0 100 200         raw touches: down|move|up FINGER X Y,
//   3.1 touch cancel 0                 cancel FINGER
//   4.0 mouse drag 100 100 100 300   the left button from one point to another
//   4.5 mouse down 10 20             raw mouse: down|up|move X Y
//   2.0 key Escape                   pressed on its frame, released on the next;
//   2.5 key down LeftArrow             or held with down|up NAME
//   6.0 press PlayButton             a widget of the menus, by name
//   6.5 set MusicSlider 0.25         a slider, pressed and dragged to a value 0..1
//
// Times are seconds of game time, never decreasing; points are pixels with the
// origin at the bottom-left of the screen. Words are not case-sensitive.
#include "engine/base/Math.hpp"
#include "engine/input/Input.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputScriptEvent {
  enum class Kind : std::uint8_t {
    Swipe,
    Tap,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseDown,
    MouseMove,
    MouseUp,
    MouseDrag,
    KeyPress,
    KeyDown,
    KeyUp,
    Press,
    Set,
  };

  double time = 0.0;
  Kind kind = Kind::Tap;
  int line = 0;  // in the file, for messages
  int finger = 0;
  Vector2 from{0.0f};       // the point; a drag's start
  Vector2 to{0.0f};         // a drag's end
  Vector2 direction{0.0f};  // a swipe's, unit length in screen axes
  KeyCode key = KeyCode::None;
  std::string widget;
  float value = 0.0f;  // what a set moves its slider to
};

struct InputScript {
  std::string fileName;
  std::vector<InputScriptEvent> events;  // in time order
};

// Parses a script. On a fault answers nothing and sets `error` to one line:
// "FILE:LINE: what is wrong".
std::optional<InputScript> ParseInputScript(std::string_view text, std::string_view fileName,
                                            std::string* error);
// Reads and parses a file; "FILE: cannot be read" when it cannot be opened.
std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error);

// Feeds a script's events into the input state as their times come. Call
// Feed once per frame, after Input::Feed::BeginFrame and before Update.
//
// Gestures (swipes, taps, drags) take a few frames, one step a frame; events
// that fall due meanwhile wait behind them, in order. Synthesised touches use
// finger 0.
class InputScriptPlayer {
 public:
  // A swipe covers this share of the screen height, half of it on the first
  // move: past the swipe thresholds of every recogniser at any sensitivity,
  // so it is recognised on the frame after its touch goes down.
  static constexpr float kSwipeLength = 0.2f;
  static constexpr int kSyntheticFinger = 0;

  explicit InputScriptPlayer(InputScript script);
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  // `now` is the game time of this frame (Time::timeAsDouble()).
  void Feed(double now);
  // Plays the script again from its first event, without copying it: a
  // player kept for a gesture made over and over costs nothing once made.
  // A gesture under way is broken off (its touch cancelled, its mouse
  // button let go) and keys waiting for release are released now.
  void Rewind();
  bool finished() const;
  // Events fed completely so far (a gesture under way is not yet).
  std::size_t played() const { return gesture_ ? next_ - 1 : next_; }

  // Who acts on `press WIDGET`; until someone does, each press is dropped
  // with a warning.
  using PressHandler = void (*)(void* context, const std::string& widget);
  void SetPressHandler(PressHandler handler, void* context);
  // Who acts on `set WIDGET VALUE`; without one each is dropped with a warning.
  using SetHandler = void (*)(void* context, const std::string& widget, float value);
  void SetSetHandler(SetHandler handler, void* context);

  const InputScript& script() const { return script_; }

 private:
  // Answers true when the gesture took its last step.
  bool Step(const InputScriptEvent& e, int step);
  void Apply(const InputScriptEvent& e);

  InputScript script_;
  std::size_t next_ = 0;
  // The gesture under way (an index into the events), and the step it takes next.
  std::optional<std::size_t> gesture_;
  int gestureStep_ = 0;
  std::array<bool, static_cast<std::size_t>(KeyCode::Count)> releaseNextFrame_{};
  PressHandler pressHandler_ = nullptr;
  void* pressContext_ = nullptr;
  SetHandler setHandler_ = nullptr;
  void* setContext_ = nullptr;
};

}  // namespace engine
