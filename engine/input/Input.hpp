#pragma once
// One process-wide input state. The game reads it through Input; the platform
// layer, an input script or a bot writes it through Input::Feed, once per
// frame before Update. Positions are in pixels with the origin at the
// bottom-left of the screen; the platform turns its own coordinates round.
#include "engine/base/Math.hpp"

#include <cstdint>

namespace engine {

class InputObserver;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Canceled;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};  // since the last frame
  float deltaTime = 0.0f;       // game time since this touch last changed
  int tapCount = 0;
};

// The phone's back button arrives as Escape.
enum class KeyCode : std::uint8_t {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  Pause,  // the keyboard's Pause key and a pad's Start
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Count
};

class Input {
 public:
  static constexpr int kMaxTouches = 10;
  static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle
  // A touch is a tap if it ends within this long and this near (0.25 inch, at
  // 160 dpi when the screen does not say) of where it began; the next tap
  // counts on from it if it begins within kMultiTapInterval of its end and that
  // near its spot.
  static constexpr float kMaxTapDuration = 0.5f;
  static constexpr float kMultiTapInterval = 0.5f;
  static float TapRadius();

  // Touches in the order they began. An index out of range gives a Canceled
  // touch with finger 0.
  static int touchCount();
  static Touch GetTouch(int index);

  static Vector3 mousePosition();  // z is 0
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // In g; a device held upright in portrait reads (0, -1, 0), no sensor reads 0.
  static Vector3 acceleration();

  static void Reset();

  // Who is told of every write below and of widgets pressed by name (a
  // recording); null for nobody. Not owned.
  static void Observe(InputObserver* observer);
  static InputObserver* observer();

  // The writing side. A touch that begins and ends within one frame still
  // shows Began in that frame and Ended in the next, so no tap is lost between
  // two reads. Keys and buttons pressed and released in one frame show both
  // Down and Up in it.
  class Feed {
   public:
    // Opens a frame: forgets this frame's downs and ups, drops touches that
    // ended or were cancelled, and turns the others Stationary until they move.
    static void BeginFrame();

    // A touch that begins when kMaxTouches are down is ignored. Moves and ends
    // of fingers not down are ignored.
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);

    static void MouseMove(Vector2 position);
    static void MouseButton(int button, bool down);

    // Repeats of a held key are ignored.
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);

    static void SetAcceleration(Vector3 g);
  };
};

}  // namespace engine
