/*
 * Keeps the process's touches, mouse, keys and acceleration in g_input, which the Input getters
 * read and Input::Feed writes. BeginFrame has to come before a frame's other writes, since it
 * clears the down and up edges and moves touches on to their next phase. The other Feed functions
 * report the call to the observer before filtering it, so a recording also holds calls the state
 * then ignores. Touch and tap timing reads Time::time, which must therefore already stand at the
 * frame's time when touches are fed.
 */
#include "engine/input/Input.hpp"

#include "engine/input/InputRecord.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"

#include <array>
#include <bitset>

namespace engine {

namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

struct TouchRecord {
  Touch touch;
  Vector2 start{0.0f};
  float startTime = 0.0f;
  float changeTime = 0.0f;  // of the last frame it changed in
  bool changedThisFrame = false;
  bool strayed = false;  // went farther than a tap may
  // Ended or Canceled, held back because the touch began this frame.
  bool endPending = false;
  TouchPhase pendingPhase = TouchPhase::Ended;
};

struct LastTap {
  bool valid = false;
  Vector2 position{0.0f};
  float time = 0.0f;
  int count = 0;
};

struct State {
  std::array<TouchRecord, Input::kMaxTouches> touches{};
  int touchCount = 0;
  LastTap lastTap;
  std::bitset<kKeys> keyHeld, keyDown, keyUp;
  std::bitset<Input::kMouseButtons> mouseHeld, mouseDown, mouseUp;
  Vector3 mouse{0.0f};
  Vector3 acceleration{0.0f};
  bool warnedFull = false;
};

State g_input;

// A code out of range maps to 0, the index of KeyCode::None, which the getters and Feed both
// refuse.
std::size_t KeyIndex(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeys ? i : 0;
}

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

// A held-back end counts too, although the phase still reads Began: after a down and up in one
// frame Live no longer finds the touch, and another down of that finger takes a new record.
bool Finished(const TouchRecord& r) {
  return r.endPending || r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
}

// The finger's touch that has not ended yet.
TouchRecord* Live(int fingerId) {
  for (int i = 0; i < g_input.touchCount; ++i) {
    TouchRecord& r = g_input.touches[static_cast<std::size_t>(i)];
    if (r.touch.fingerId == fingerId && !Finished(r)) return &r;
  }
  return nullptr;
}

// Adds to deltaPosition, so moves of 3 and then 4 pixels to the right in one frame report 7.
// Straying is measured from the start and sticks: coming back to the start does not make the touch
// a tap again.
void MoveTo(TouchRecord& r, Vector2 position) {
  const float now = Time::time;
  r.touch.deltaPosition += position - r.touch.position;
  r.touch.position = position;
  // Several events in one frame share its time: measure from the last frame's change.
  if (!r.changedThisFrame) {
    r.touch.deltaTime = now - r.changeTime;
    r.changeTime = now;
    r.changedThisFrame = true;
  }
  if (glm::distance(position, r.start) > Input::TapRadius()) r.strayed = true;
}

// A touch still in its Began frame keeps that phase. The next BeginFrame swaps in the pending one,
// and the BeginFrame after that drops the record.
void End(TouchRecord& r, TouchPhase phase) {
  if (r.touch.phase == TouchPhase::Began) {
    r.endPending = true;
    r.pendingPhase = phase;
  } else {
    r.touch.phase = phase;
  }
}

}  // namespace

// 80 pixels at 320 dpi, 40 when the screen gives no dpi.
float Input::TapRadius() { return 0.25f * (Screen::dpi > 0.0f ? Screen::dpi : 160.0f); }

int Input::touchCount() { return g_input.touchCount; }

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= g_input.touchCount) return Touch{};
  return g_input.touches[static_cast<std::size_t>(index)].touch;
}

Vector3 Input::mousePosition() { return g_input.mouse; }

bool Input::GetMouseButton(int button) {
  return ValidButton(button) && g_input.mouseHeld.test(static_cast<std::size_t>(button));
}
bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && g_input.mouseDown.test(static_cast<std::size_t>(button));
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && g_input.mouseUp.test(static_cast<std::size_t>(button));
}

bool Input::GetKey(KeyCode key) { return KeyIndex(key) != 0 && g_input.keyHeld.test(KeyIndex(key)); }
bool Input::GetKeyDown(KeyCode key) { return KeyIndex(key) != 0 && g_input.keyDown.test(KeyIndex(key)); }
bool Input::GetKeyUp(KeyCode key) { return KeyIndex(key) != 0 && g_input.keyUp.test(KeyIndex(key)); }

Vector3 Input::acceleration() { return g_input.acceleration; }

// The observer lives outside State, so it stays set.
void Input::Reset() { g_input = State{}; }

namespace {
InputObserver* g_observer = nullptr;

// Kinds without a position pass a zero point, and z matters for acceleration alone.
void Tell(InputRecord::Kind kind, int code, bool down, Vector2 point, float z = 0.0f) {
  if (!g_observer) return;
  InputRecord r;
  r.kind = kind;
  r.code = code;
  r.down = down;
  r.point = point;
  r.z = z;
  g_observer->OnInput(r);
}
}  // namespace

void Input::Observe(InputObserver* observer) { g_observer = observer; }
InputObserver* Input::observer() { return g_observer; }

// --- Feed --------------------------------------------------------------------

void Input::Feed::BeginFrame() {
  State& s = g_input;
  s.keyDown.reset();
  s.keyUp.reset();
  s.mouseDown.reset();
  s.mouseUp.reset();

  // Compact in place, keeping the order the touches began in.
  int kept = 0;
  for (int i = 0; i < s.touchCount; ++i) {
    TouchRecord r = s.touches[static_cast<std::size_t>(i)];
    if (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled) continue;
    if (r.endPending) {
      r.endPending = false;
      r.touch.phase = r.pendingPhase;
    } else {
      r.touch.phase = TouchPhase::Stationary;
    }
    r.touch.deltaPosition = Vector2(0.0f);
    r.changedThisFrame = false;
    // kept never passes i, so this overwrites only slots the loop has already read.
    s.touches[static_cast<std::size_t>(kept++)] = r;
  }
  s.touchCount = kept;
}

void Input::Feed::TouchDown(int fingerId, Vector2 position) {
  Tell(InputRecord::Kind::TouchDown, fingerId, true, position);
  State& s = g_input;
  if (TouchRecord* live = Live(fingerId)) {
    // A down we missed the up of: carry on with the same touch.
    MoveTo(*live, position);
    // A touch that began this frame must go on reading Began, or the game would miss its start.
    if (live->touch.phase != TouchPhase::Began) live->touch.phase = TouchPhase::Moved;
    return;
  }
  // Touches that ended this frame still fill their slots until the next BeginFrame, so they count
  // here too.
  if (s.touchCount == kMaxTouches) {
    if (!s.warnedFull) {
      Log::Warning("Input: more than {} touches at once, the extra ones are ignored", kMaxTouches);
      s.warnedFull = true;
    }
    return;
  }
  const float now = Time::time;
  const LastTap& last = s.lastTap;
  // After a tap that ended at 1.0 s, a down near it at 1.4 s carries on the count (tapCount 2),
  // while one at 1.6 s starts again from 1.
  const bool follows = last.valid && now - last.time <= kMultiTapInterval &&
                       glm::distance(position, last.position) <= TapRadius();

  TouchRecord& r = s.touches[static_cast<std::size_t>(s.touchCount++)];
  r = TouchRecord{};
  r.touch.fingerId = fingerId;
  r.touch.phase = TouchPhase::Began;
  r.touch.position = position;
  r.touch.tapCount = follows ? last.count + 1 : 1;
  r.start = position;
  r.startTime = now;
  r.changeTime = now;
  // Marks the first frame as changed, so moves within it leave deltaTime at 0.
  r.changedThisFrame = true;
}

void Input::Feed::TouchMove(int fingerId, Vector2 position) {
  Tell(InputRecord::Kind::TouchMove, fingerId, true, position);
  TouchRecord* r = Live(fingerId);
  // An unchanged position is no move: the touch stays Stationary.
  if (!r || r->touch.position == position) return;
  MoveTo(*r, position);
  if (r->touch.phase != TouchPhase::Began) r->touch.phase = TouchPhase::Moved;
}

void Input::Feed::TouchUp(int fingerId, Vector2 position) {
  Tell(InputRecord::Kind::TouchUp, fingerId, false, position);
  TouchRecord* r = Live(fingerId);
  if (!r) return;
  // The lift may come at a new place. Moving there first puts it into deltaPosition and into the
  // straying test below.
  if (r->touch.position != position) MoveTo(*r, position);
  End(*r, TouchPhase::Ended);

  LastTap& last = g_input.lastTap;
  const float now = Time::time;
  // A touch that strayed or lasted too long clears the last tap, so the next touch counts from 1.
  if (!r->strayed && now - r->startTime <= kMaxTapDuration) {
    last = LastTap{true, position, now, r->touch.tapCount};
  } else {
    last = LastTap{};
  }
}

void Input::Feed::TouchCancel(int fingerId) {
  Tell(InputRecord::Kind::TouchCancel, fingerId, false, Vector2(0.0f));
  TouchRecord* r = Live(fingerId);
  if (!r) return;
  End(*r, TouchPhase::Canceled);
  // A cancelled touch is no tap and also breaks a run of taps.
  g_input.lastTap = LastTap{};
}

void Input::Feed::MouseMove(Vector2 position) {
  Tell(InputRecord::Kind::MouseMove, 0, false, position);
  g_input.mouse = Vector3(position, 0.0f);
}

void Input::Feed::MouseButton(int button, bool down) {
  Tell(InputRecord::Kind::MouseButton, button, down, Vector2(0.0f));
  if (!ValidButton(button)) return;
  const auto b = static_cast<std::size_t>(button);
  State& s = g_input;
  // Edges are set only on a real change, so a repeated down does not show as pressed this frame
  // again.
  if (down == s.mouseHeld.test(b)) return;
  s.mouseHeld.set(b, down);
  (down ? s.mouseDown : s.mouseUp).set(b);
}

void Input::Feed::KeyDown(KeyCode key) {
  Tell(InputRecord::Kind::KeyDown, static_cast<int>(key), true, Vector2(0.0f));
  const std::size_t k = KeyIndex(key);
  if (k == 0 || g_input.keyHeld.test(k)) return;
  g_input.keyHeld.set(k);
  g_input.keyDown.set(k);
}

void Input::Feed::KeyUp(KeyCode key) {
  Tell(InputRecord::Kind::KeyUp, static_cast<int>(key), false, Vector2(0.0f));
  const std::size_t k = KeyIndex(key);
  // A release without a press before it leaves no up edge.
  if (k == 0 || !g_input.keyHeld.test(k)) return;
  g_input.keyHeld.reset(k);
  g_input.keyUp.set(k);
}

void Input::Feed::SetAcceleration(Vector3 g) {
  Tell(InputRecord::Kind::Acceleration, 0, false, Vector2(g.x, g.y), g.z);
  g_input.acceleration = g;
}

}  // namespace engine
