/*
 * Reads input scripts, one timed event per line, and plays them into Input::Feed. ParseInputScript
 * cuts the text into lines and tokens and has a LineParser fill an InputScriptEvent from each line
 * that is not blank, stopping at the first error. Times may not run backwards, which lets the
 * player walk the events with a single index. InputScriptPlayer::Feed counts one call as one
 * frame: it releases keys pressed the call before, then either steps the running gesture or
 * applies the events now due. Gestures spread over several calls through Step, while other events
 * go through Apply at once.
 */
#include "engine/input/InputScript.hpp"

#include "engine/base/DecimalText.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Screen.hpp"
#include "engine/input/KeyNames.hpp"

#include "engine/base/Format.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine {

namespace {

using Kind = InputScriptEvent::Kind;

// Events due within this much of the frame's time are fed in it, so that
// "0.5" lands on frame 30 at 1/60 s despite rounding in the sum of steps.
constexpr double kDueSlack = 1e-6;
constexpr double kMaxPixels = 100000.0;

// The text is a view into the line, so the script text must outlive the tokens. The offset lets
// names with blanks in them be cut from the line itself.
struct Token {
  std::string_view text;
  std::size_t offset = 0;  // in the line
};

// A carriage return counts as blank, so files with Windows line ends parse the same.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can be.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The text is checked first because strtod alone would also take leading blanks, hex and "inf" and
// ignore trailing junk. It needs a terminated string, hence the copy. A number too large for a
// double comes back infinite and is refused.
std::optional<double> ParseNumber(std::string_view s) {
  if (!IsDecimalText(s, Exponent::Refused)) return std::nullopt;
  const std::string copy(s);
  const double value = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Digits only, so a sign is refused. Six digits at most keep the value at 999999 or below, well
// inside an int.
std::optional<int> ParseFinger(std::string_view s) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Unit vectors with y up, as screen positions have it.
std::optional<Vector2> ParseDirection(std::string_view word) {
  const std::string w = Lower(word);
  if (w == "up") return Vector2(0.0f, 1.0f);
  if (w == "down") return Vector2(0.0f, -1.0f);
  if (w == "left") return Vector2(-1.0f, 0.0f);
  if (w == "right") return Vector2(1.0f, 0.0f);
  return std::nullopt;
}

// The kinds that take several frames to play. Feed hands them to Step, and Apply does nothing for
// them.
bool IsGesture(Kind kind) { return kind == Kind::Swipe || kind == Kind::Tap || kind == Kind::MouseDrag; }

// One line's parse. Messages name what is wrong; the caller adds file and line.
class LineParser {
 public:
  // Needs at least one token, as Parse reads the first without asking; ParseInputScript skips
  // lines that have none. The tokens must come from this same line, since names are cut out of it
  // by their offsets.
  LineParser(std::string_view line, std::vector<Token> tokens) : line_(line), tokens_(std::move(tokens)) {}

  std::string error;

  // `previous` is the time of the line above (0 for the first), which a
  // relative time "+S" counts from.
  bool Parse(InputScriptEvent& e, double previous) {
    // After a line at 1.5, "+0.5 swipe up" is due at 2.0. The plus sign is taken off before the
    // number is parsed, but messages quote the token whole.
    std::string_view timeText = tokens_[0].text;
    const bool relative = !timeText.empty() && timeText[0] == '+';
    if (relative) timeText.remove_prefix(1);
    const std::optional<double> time = ParseNumber(timeText);
    if (!time) return Fail(fmt::format("'{}' is not a time in seconds", tokens_[0].text));
    if (*time < 0.0) return Fail(fmt::format("the time {} is negative", tokens_[0].text));
    e.time = relative ? previous + *time : *time;
    // Two finite times can still add up to infinity.
    if (!std::isfinite(e.time)) return Fail(fmt::format("the time {} is too large", tokens_[0].text));
    if (e.time < previous) {
      // A slip in a time reads as a jump back; sorting would hide it.
      return Fail(
          fmt::format("the time {} comes before the time of the line above ({})", tokens_[0].text, previous));
    }
    if (tokens_.size() < 2) return Fail("a time needs an event after it");

    const std::string word = Lower(tokens_[1].text);
    if (word == "swipe") return Swipe(e);
    if (word == "tap") {
      e.kind = Kind::Tap;
      // Token indexes count the time and the event word: X and Y are tokens 2 and 3, so four
      // tokens make the whole line.
      return Point(2, "tap X Y", e.from) && End(4, "tap X Y");
    }
    if (word == "touch") return Touch(e);
    if (word == "mouse") return Mouse(e);
    if (word == "key") return Key(e);
    if (word == "press") {
      e.kind = Kind::Press;
      if (tokens_.size() < 3) return Fail("'press' needs the name of a widget");
      // The name runs to the end of the line with its inner blanks kept, so "1 press New Game"
      // presses "New Game". A name cannot hold '#', because the comment has already been cut off.
      std::string_view name = line_.substr(tokens_[2].offset);
      while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
      e.widget = std::string(name);
      return true;
    }
    if (word == "set") return Set(e);
    return Fail(
        fmt::format("unknown event '{}' (swipe, tap, touch, mouse, key, press or set)", tokens_[1].text));
  }

 private:
  // Returns false so that a caller can record the message and give up in one return statement.
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  // Takes the index of the last token needed, where End takes the number of tokens allowed.
  // Methods here chain such checks with &&, so the first failure sets the message and the rest do
  // not run.
  bool Has(std::size_t index, std::string_view usage) {
    if (index < tokens_.size()) return true;
    return Fail(fmt::format("too few values: {}", usage));
  }
  bool End(std::size_t count, std::string_view usage) {
    if (tokens_.size() <= count) return true;
    return Fail(fmt::format("too many values: {}", usage));
  }

  // Reads two tokens from index on. Asking for the second one covers the first as well.
  bool Point(std::size_t index, std::string_view usage, Vector2& out) {
    if (!Has(index + 1, usage)) return false;
    for (std::size_t i = 0; i < 2; ++i) {
      const std::optional<double> v = ParseNumber(tokens_[index + i].text);
      if (!v) return Fail(fmt::format("'{}' is not a number of pixels", tokens_[index + i].text));
      // Far past any screen, and beyond it the float would overflow.
      if (std::fabs(*v) > kMaxPixels) {
        return Fail(
            fmt::format("{} pixels is off any screen (at most {})", tokens_[index + i].text, kMaxPixels));
      }
      out[static_cast<int>(i)] = static_cast<float>(*v);
    }
    return true;
  }

  bool Finger(std::size_t index, std::string_view usage, int& out) {
    if (!Has(index, usage)) return false;
    const std::optional<int> f = ParseFinger(tokens_[index].text);
    if (!f) return Fail(fmt::format("'{}' is not a finger id (a whole number from 0)", tokens_[index].text));
    out = *f;
    return true;
  }

  // Keeps only the direction. Where the swipe starts and ends is worked out in Step from the
  // screen size at the time of playing.
  bool Swipe(InputScriptEvent& e) {
    e.kind = Kind::Swipe;
    if (!Has(2, "swipe up|down|left|right")) return false;
    const std::optional<Vector2> d = ParseDirection(tokens_[2].text);
    if (!d)
      return Fail(fmt::format("'{}' is not a swipe direction (up, down, left, right)", tokens_[2].text));
    e.direction = *d;
    return End(3, "swipe up|down|left|right");
  }

  bool Touch(InputScriptEvent& e) {
    if (!Has(2, "touch down|move|up FINGER X Y, or touch cancel FINGER")) return false;
    const std::string action = Lower(tokens_[2].text);
    if (action == "cancel") {
      e.kind = Kind::TouchCancel;
      return Finger(3, "touch cancel FINGER", e.finger) && End(4, "touch cancel FINGER");
    }
    if (action == "down") {
      e.kind = Kind::TouchDown;
    } else if (action == "move") {
      e.kind = Kind::TouchMove;
    } else if (action == "up") {
      e.kind = Kind::TouchUp;
    } else {
      return Fail(fmt::format("unknown touch action '{}' (down, move, up, cancel)", tokens_[2].text));
    }
    const std::string usage = fmt::format("touch {} FINGER X Y", action);
    return Finger(3, usage, e.finger) && Point(4, usage, e.from) && End(6, usage);
  }

  bool Mouse(InputScriptEvent& e) {
    if (!Has(2, "mouse down|move|up X Y, or mouse drag X1 Y1 X2 Y2")) return false;
    const std::string action = Lower(tokens_[2].text);
    if (action == "drag") {
      e.kind = Kind::MouseDrag;
      constexpr std::string_view usage = "mouse drag X1 Y1 X2 Y2";
      // Two points at tokens 3 and 5, each two tokens long, so the line has seven in all.
      return Point(3, usage, e.from) && Point(5, usage, e.to) && End(7, usage);
    }
    if (action == "down") {
      e.kind = Kind::MouseDown;
    } else if (action == "move") {
      e.kind = Kind::MouseMove;
    } else if (action == "up") {
      e.kind = Kind::MouseUp;
    } else {
      return Fail(fmt::format("unknown mouse action '{}' (down, move, up, drag)", tokens_[2].text));
    }
    const std::string usage = fmt::format("mouse {} X Y", action);
    return Point(3, usage, e.from) && End(5, usage);
  }

  // The name is everything between the word and the value, as a press's is.
  bool Set(InputScriptEvent& e) {
    e.kind = Kind::Set;
    // Time, word, at least one token of name, and the value.
    if (tokens_.size() < 4) return Fail("'set' needs a widget and a value: set WIDGET VALUE");
    const Token& last = tokens_.back();
    const std::optional<double> value = ParseNumber(last.text);
    // The last token is always the value, so "1 set Slider 2 0.5" sets "Slider 2" to 0.5, while "1
    // set Slider 2" fails for having too few tokens.
    if (!value || *value < 0.0 || *value > 1.0) {
      return Fail(fmt::format("set: '{}' is no value from 0 to 1", last.text));
    }
    // The cut stops where the value begins, which leaves the blanks between them to trim.
    std::string_view name = line_.substr(tokens_[2].offset, last.offset - tokens_[2].offset);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    e.widget = std::string(name);
    e.value = static_cast<float>(*value);
    return true;
  }

  bool Key(InputScriptEvent& e) {
    constexpr std::string_view usage = "key NAME, or key down|up NAME";
    if (!Has(2, usage)) return false;
    std::size_t nameAt = 2;
    // A plain "key NAME" is a press that the player itself releases on its next call. KeyDown and
    // KeyUp leave the release to the script.
    e.kind = Kind::KeyPress;
    const std::string first = Lower(tokens_[2].text);
    // "key down" alone names the Down arrow; with a name after it, it holds a key.
    if ((first == "down" || first == "up") && tokens_.size() > 3) {
      e.kind = first == "down" ? Kind::KeyDown : Kind::KeyUp;
      nameAt = 3;
    }
    const std::optional<KeyCode> key = ParseKeyName(tokens_[nameAt].text);
    if (!key) return Fail(fmt::format("unknown key '{}'", tokens_[nameAt].text));
    e.key = *key;
    // The name sits at token 2 or 3, so the allowed count moves with it.
    return End(nameAt + 1, usage);
  }

  std::string_view line_;
  std::vector<Token> tokens_;
};

// For "1  tap" this gives "1" at offset 0 and "tap" at offset 3. A blank line gives no tokens.
std::vector<Token> Tokenise(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    tokens.push_back({line.substr(start, i - start), start});
  }
  return tokens;
}

}  // namespace

// On failure the result is empty and error, if given, reads "file:line: message". Events from the
// lines before are discarded, so a script is taken whole or not at all. An empty text is a valid
// script without events.
std::optional<InputScript> ParseInputScript(std::string_view text, std::string_view fileName,
                                            std::string* error) {
  InputScript script;
  script.fileName = std::string(fileName);
  int lineNumber = 0;
  double previous = 0.0;
  std::size_t at = 0;
  // The bound includes the end of the text, so a last line without a newline is still read. When
  // no newline is left, the position is set one past the end, and that ends the loop.
  while (at <= text.size()) {
    const std::size_t newline = text.find('\n', at);
    std::string_view line =
        text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
    at = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
    ++lineNumber;

    // Cuts at the first '#' wherever it stands, even in the middle of a name.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    std::vector<Token> tokens = Tokenise(line);
    // Blank and comment lines still count towards the line number, but they leave the previous
    // time as it was, so "+S" reaches back over them.
    if (tokens.empty()) continue;

    InputScriptEvent e;
    e.line = lineNumber;
    LineParser parser(line, std::move(tokens));
    if (!parser.Parse(e, previous)) {
      if (error) *error = fmt::format("{}:{}: {}", fileName, lineNumber, parser.error);
      return std::nullopt;
    }
    previous = e.time;
    script.events.push_back(std::move(e));
  }
  return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error) {
  // Binary mode hands the bytes over unchanged; the tokeniser deals with carriage returns.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: cannot be read", path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseInputScript(text.str(), path, error);
}

// --- playing -----------------------------------------------------------------

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

// The context pointer is handed back on each call and must stay valid as long as the handler is
// set. With a null handler, presses are logged as a warning instead.
void InputScriptPlayer::SetPressHandler(PressHandler handler, void* context) {
  pressHandler_ = handler;
  pressContext_ = context;
}

// Works as SetPressHandler does, for set events, whose handler also gets the value.
void InputScriptPlayer::SetSetHandler(SetHandler handler, void* context) {
  setHandler_ = handler;
  setContext_ = context;
}

// Having fed the last event is not enough: a gesture may still need steps, and a pressed key is
// released only on the next Feed. Stopping earlier would leave the finger, button or key held.
bool InputScriptPlayer::finished() const {
  if (next_ < script_.events.size() || gesture_) return false;
  for (bool pending : releaseNextFrame_) {
    if (pending) return false;
  }
  return true;
}

// Lets go of what a running gesture or a key press still holds before going back to the first
// event; otherwise the input state would keep it down with nothing left to release it.
void InputScriptPlayer::Rewind() {
  if (gesture_) {
    if (script_.events[*gesture_].kind == Kind::MouseDrag) {
      Input::Feed::MouseButton(0, false);
    } else {
      // Cancelled rather than lifted, so a tap cut short does not count as one.
      Input::Feed::TouchCancel(kSyntheticFinger);
    }
  }
  for (std::size_t k = 0; k < releaseNextFrame_.size(); ++k) {
    if (!releaseNextFrame_[k]) continue;
    releaseNextFrame_[k] = false;
    Input::Feed::KeyUp(static_cast<KeyCode>(k));
  }
  next_ = 0;
  gesture_.reset();
  gestureStep_ = 0;
}

// Call once per frame with a time that does not run back. Due keys are released first, even while
// a gesture runs, so a press of the same key in this call finds it up and gives a new down edge.
void InputScriptPlayer::Feed(double now) {
  for (std::size_t k = 0; k < releaseNextFrame_.size(); ++k) {
    if (!releaseNextFrame_[k]) continue;
    releaseNextFrame_[k] = false;
    Input::Feed::KeyUp(static_cast<KeyCode>(k));
  }

  // A frame in which a gesture steps starts nothing else: a new touch-down
  // beside this frame's lift would hide its Began from the recognisers.
  if (gesture_) {
    // The step number goes up after use, and the gesture is dropped once Step reports its last
    // one. Events that fell due meanwhile wait for the next call.
    if (Step(script_.events[*gesture_], gestureStep_++)) gesture_.reset();
    return;
  }
  // Late events are caught up in file order within one call, up to the next gesture.
  while (next_ < script_.events.size() && script_.events[next_].time <= now + kDueSlack) {
    const std::size_t index = next_++;
    const InputScriptEvent& e = script_.events[index];
    if (IsGesture(e.kind)) {
      gestureStep_ = 0;
      // Step 0 runs in this same call and the rest follow one per call. With a tap and a swipe
      // both due at 1.0, the tap takes frames N and N+1 and the swipe begins at N+2.
      if (!Step(e, gestureStep_++)) gesture_ = index;
      return;
    }
    Apply(e);
  }
}

// Feeds one frame's part of a gesture and returns true after the last part. A tap takes two
// frames; a swipe or a drag takes four: press, halfway, end, release.
bool InputScriptPlayer::Step(const InputScriptEvent& e, int step) {
  const int finger = kSyntheticFinger;
  switch (e.kind) {
    case Kind::Tap:
      if (step == 0) {
        Input::Feed::TouchDown(finger, e.from);
        return false;
      }
      Input::Feed::TouchUp(finger, e.from);
      return true;
    case Kind::Swipe: {
      const Vector2 centre(static_cast<float>(Screen::width) * 0.5f,
                           static_cast<float>(Screen::height) * 0.5f);
      // The length is a share of the screen height in all four directions. On a 600 by 800 screen,
      // a swipe to the right starts at (300, 400) and ends 800 * kSwipeLength pixels further along
      // x.
      const Vector2 end = centre + e.direction * (kSwipeLength * static_cast<float>(Screen::height));
      switch (step) {
        case 0:
          Input::Feed::TouchDown(finger, centre);
          return false;
        case 1:
          // Stopping halfway gives the game two frames of movement instead of a single jump.
          Input::Feed::TouchMove(finger, (centre + end) * 0.5f);
          return false;
        case 2:
          Input::Feed::TouchMove(finger, end);
          return false;
        default:
          // The finger is already there, so the lift adds no further movement.
          Input::Feed::TouchUp(finger, end);
          return true;
      }
    }
    case Kind::MouseDrag:
      switch (step) {
        case 0:
          // The pointer goes to the start before the button does, so the press is read at the
          // right place.
          Input::Feed::MouseMove(e.from);
          Input::Feed::MouseButton(0, true);
          return false;
        case 1:
          Input::Feed::MouseMove((e.from + e.to) * 0.5f);
          return false;
        case 2:
          Input::Feed::MouseMove(e.to);
          return false;
        default:
          Input::Feed::MouseButton(0, false);
          return true;
      }
    // Feed keeps only gestures for stepping, so other kinds simply finish at once here.
    default:
      Apply(e);
      return true;
  }
}

// Feeds an event that fits in one frame. Several can be applied in the same call.
void InputScriptPlayer::Apply(const InputScriptEvent& e) {
  switch (e.kind) {
    case Kind::TouchDown:
      Input::Feed::TouchDown(e.finger, e.from);
      break;
    case Kind::TouchMove:
      Input::Feed::TouchMove(e.finger, e.from);
      break;
    case Kind::TouchUp:
      Input::Feed::TouchUp(e.finger, e.from);
      break;
    case Kind::TouchCancel:
      Input::Feed::TouchCancel(e.finger);
      break;
    case Kind::MouseDown:
      // The move comes first so that the press happens at this point.
      Input::Feed::MouseMove(e.from);
      Input::Feed::MouseButton(0, true);
      break;
    case Kind::MouseMove:
      Input::Feed::MouseMove(e.from);
      break;
    case Kind::MouseUp:
      Input::Feed::MouseMove(e.from);
      Input::Feed::MouseButton(0, false);
      break;
    case Kind::KeyPress:
      Input::Feed::KeyDown(e.key);
      // Indexed by the key's code, which Feed and Rewind cast back to a KeyCode. The key is thus
      // held for one frame, and two presses of it due in the same call act as one.
      releaseNextFrame_[static_cast<std::size_t>(e.key)] = true;
      break;
    case Kind::KeyDown:
      Input::Feed::KeyDown(e.key);
      break;
    case Kind::KeyUp:
      Input::Feed::KeyUp(e.key);
      break;
    case Kind::Press:
      if (pressHandler_) {
        pressHandler_(pressContext_, e.widget);
      } else {
        Log::Warning("{}:{}: press {}: widget presses are not available yet", script_.fileName, e.line,
                     e.widget);
      }
      break;
    case Kind::Set:
      if (setHandler_) {
        setHandler_(setContext_, e.widget, e.value);
      } else {
        Log::Warning("{}:{}: set {}: widget presses are not available yet", script_.fileName, e.line,
                     e.widget);
      }
      break;
    // Gestures go through Step; they are listed so that the switch names each kind.
    case Kind::Swipe:
    case Kind::Tap:
    case Kind::MouseDrag:
      break;
  }
}

}  // namespace engine
