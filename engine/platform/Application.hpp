#pragma once

namespace engine {

// The application's life as the platform reports it. Quitting is a request:
// the platform's loop ends at the next frame boundary, and a platform that
// cannot quit (a browser tab) simply never acts on it. Focus is written by
// the platform's event pump; it starts focused.
class Application {
 public:
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }

  static bool focused() { return focused_; }
  static void SetFocused(bool focused) { focused_ = focused; }

  // Back to a fresh process (tests).
  static void Reset() {
    quitRequested_ = false;
    focused_ = true;
  }

 private:
  static inline bool quitRequested_ = false;
  static inline bool focused_ = true;
};

}  // namespace engine
