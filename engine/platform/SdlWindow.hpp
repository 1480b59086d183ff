#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context. Its event pump
// writes the engine's input state, the screen size and the application's
// focus and quit flags.
#include "engine/base/EdgeInsets.hpp"
#include "engine/base/Math.hpp"
#include "engine/input/GamepadKeys.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

struct WindowOptions {
  int width = 540;  // in screen points; a high-DPI screen has more pixels
  int height = 960;
  std::string title = "Window";
  // No window on screen (SDL's offscreen driver): pictures and tests.
  bool offscreen = false;
  // With `offscreen`: every frame is drawn into targets of the caller's (a
  // picture), never into the window. Its surface, which nothing shows, is
  // then one pixel instead of a full-size colour and depth buffer; width()
  // and height() still give the size asked for.
  bool drawsIntoTargets = false;
  // The screen's unsafe edges in screen points, where the platform does not
  // report them (SDL 2 has no call for them): tests and pictures of a phone.
  EdgeInsets safeArea;
};

class SdlWindow {
 public:
  // Null when no window can be made here (no display, no GL ES 3.0); `whyNot`
  // then says why. Never opens a window on a display-less fallback driver
  // unless `offscreen` asks for one.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string* whyNot);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Call at step 1 of the frame, after the input state has opened the frame.
  void PumpEvents();
  void Swap();

  // The drawable in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  const char* driver() const;

  // Rumbles every connected pad for `ms` milliseconds; false when none can.
  bool Rumble(int ms);

 private:
  SdlWindow() = default;
  void Handle(const SDL_Event& event);
  void RefreshSize();
  Vector2 ToPixels(int x, int y) const;  // window points, top-left origin
  int FingerFor(std::int64_t sdlFinger, bool create);
  void SamplePads();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  float pointScale_ = 1.0f;      // drawable pixels per window point
  bool standInSurface_ = false;  // drawsIntoTargets: the size is the one asked for
  EdgeInsets safeAreaPoints_;
  bool mouseDragging_ = false;
  std::unordered_map<std::int64_t, int> fingers_;
  int nextFinger_ = 1;  // 0 is the mouse
  // Open game controllers by joystick instance id.
  std::unordered_map<std::int32_t, _SDL_GameController*> pads_;
  GamepadKeys padKeys_;
};

}  // namespace engine
