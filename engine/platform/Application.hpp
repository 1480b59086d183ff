#pragma once
#include "engine/input/Input.hpp"
#include "engine/input/InputRecord.hpp"

namespace engine {

// The application's life as the platform reports it. Quitting is a request:
// the platform's loop ends at the next frame boundary. A platform that
// cannot quit (a browser tab: the page stays) says so through canQuit, so
// that nothing offers the player a way out that leads nowhere. Focus is
// written by the platform's event pump; it starts focused.
class Application {
 public:
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }

  static bool canQuit() { return canQuit_; }
  static void SetCanQuit(bool canQuit) { canQuit_ = canQuit; }

  static bool focused() { return focused_; }
  // A recording sees a change of focus as an input: a run pauses on it.
  static void SetFocused(bool focused) {
    if (focused != focused_) {
      if (InputObserver* observer = Input::observer()) {
        InputRecord record;
        record.kind = InputRecord::Kind::Focus;
        record.down = focused;
        observer->OnInput(record);
      }
    }
    focused_ = focused;
  }

  // Back to a fresh process (tests).
  static void Reset() {
    quitRequested_ = false;
    focused_ = true;
    canQuit_ = kPlatformCanQuit;
  }

 private:
#ifdef __EMSCRIPTEN__
  static constexpr bool kPlatformCanQuit = false;
#else
  static constexpr bool kPlatformCanQuit = true;
#endif
  static inline bool quitRequested_ = false;
  static inline bool canQuit_ = kPlatformCanQuit;
  static inline bool focused_ = true;
};

}  // namespace engine
