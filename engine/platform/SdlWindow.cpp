/*
 * Opens an SDL window with an OpenGL ES context and turns SDL's events into the engine's input,
 * focus and quit state. Open works in strict order and gives up at the first required step that
 * fails. After that, PumpEvents drains the queue through Handle and then samples the pads once.
 * Positions are converted with the size and scale that RefreshSize last stored, so it runs again
 * on every size change. A left-button drag and real fingers share one touch feed, the mouse as
 * touch 0.
 */
#include "engine/platform/SdlWindow.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

KeyCode KeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    // Relies on KeyCode keeping its letters in alphabetical order without gaps: SDLK_d is 3 past
    // SDLK_a, so it becomes A + 3. The digits below work the same way from Alpha0.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    // The phone's back button arrives as AC Back.
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_PAUSE:
      return KeyCode::Pause;
    default:
      return KeyCode::None;
  }
}

// SDL counts left, middle, right as 1, 2, 3, while the engine's order is left 0, right 1, middle
// 2. Other buttons answer -1, which Handle drops.
int MouseButtonFor(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

bool Fails(std::string* whyNot, const char* what) {
  // SDL_GetError holds the latest message only, so this must run before another SDL call can
  // replace it. `whyNot` may be null.
  if (whyNot) *whyNot = std::string(what) + ": " + SDL_GetError();
  return false;
}

}  // namespace

// Answers null on failure, with the reason in `whyNot` when that is given. The hints come before
// SDL_Init because the video driver is chosen there.
std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string* whyNot) {
#if defined(__linux__) && !defined(__ANDROID__)
  // A desktop without a display says so at once, and SDL's probing of one
  // would print its own complaints.
  if (!options.offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    if (whyNot) *whyNot = "no display";
    return nullptr;
  }
#endif
  // An earlier offscreen attempt that failed before SDL_Quit could clear its
  // hint must not pin this one to that driver.
  if (options.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  // Touches are touches and the mouse is the mouse: the pump makes mouse drags
  // into touches itself, once.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Fails(whyNot, "cannot start the video system");
    return nullptr;
  }
  // Pads are a bonus: a machine without them, or without the subsystem, still
  // plays. A window that only carries a picture's context has no player.
  const bool standIn = options.offscreen && options.drawsIntoTargets;
  if (!standIn && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info("No game controllers: {}", SDL_GetError());
  }
  // From here on every early return destroys `w`, and its destructor releases what exists so far
  // and shuts SDL down.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  const char* driver = SDL_GetCurrentVideoDriver();
  // With no display SDL falls back to drivers that show nothing: that is no
  // window for a player.
  if (!options.offscreen && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    if (whyNot) *whyNot = "no display";
    return nullptr;
  }

  // These attributes take effect only for windows and contexts created afterwards, so they precede
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  w->standInSurface_ = standIn;
  w->width_ = options.width;
  w->height_ = options.height;
  const int surfaceWidth = w->standInSurface_ ? 1 : options.width;
  const int surfaceHeight = w->standInSurface_ ? 1 : options.height;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                surfaceWidth, surfaceHeight, flags);
  if (!w->window_) {
    Fails(whyNot, "cannot open a window");
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Fails(whyNot, "cannot make an OpenGL ES 3.0 context");
    return nullptr;
  }
  // Needs the context to be current, which SDL_GL_CreateContext has just made it. epoxy reports
  // versions as major * 10 + minor, so 30 means 3.0.
  if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
    if (whyNot) *whyNot = "the context is not OpenGL ES 3.0 or later";
    return nullptr;
  }
  // Frames paced by the display where it can; an offscreen window has none.
  if (!options.offscreen) SDL_GL_SetSwapInterval(1);
  // Set before RefreshSize, which scales it into Screen::safeArea.
  w->safeAreaPoints_ = options.safeArea;
  w->RefreshSize();
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->window_), &dpi, nullptr, nullptr) == 0) {
    // Uses the pointScale_ that RefreshSize has just worked out: 110 dots per inch at a scale of 2
    // becomes 220. If SDL cannot tell, Screen::dpi keeps its value.
    Screen::dpi = dpi * w->pointScale_;
  }
  return w;
}

SdlWindow::~SdlWindow() {
  // Also runs for a window that Open abandoned halfway, hence the null checks. Pads and context go
  // first, because SDL_Quit ends the subsystems they belong to.
  for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

const char* SdlWindow::driver() const { return SDL_GetCurrentVideoDriver(); }

void SdlWindow::RefreshSize() {
  if (standInSurface_) {
    pointScale_ = 1.0f;
  } else {
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // A width of zero would divide by zero, so the scale falls back to 1.
    pointScale_ = pointsW > 0 ? static_cast<float>(width_) / static_cast<float>(pointsW) : 1.0f;
  }
  Screen::width = width_;
  Screen::height = height_;
  Screen::safeArea = safeAreaPoints_.Scaled(pointScale_, pointScale_);
}

// SDL measures in points from the top left, the engine in pixels from the bottom left. With a
// scale of 2 and a height of 1440, (50, 100) becomes (100, 1240).
Vector2 SdlWindow::ToPixels(int x, int y) const {
  return {static_cast<float>(x) * pointScale_,
          static_cast<float>(height_) - static_cast<float>(y) * pointScale_};
}

// Maps SDL's 64-bit finger ids to small numbers, counted upwards and not handed out again after a
// finger lifts. Only a finger going down passes `create`; for others an unknown finger answers -1.
int SdlWindow::FingerFor(std::int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  const int id = nextFinger_++;
  fingers_.emplace(sdlFinger, id);
  return id;
}

void SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // After the events, so that pads added or removed in this pump are already accounted for.
  SamplePads();
}

// Merges every open pad into one state, so any pad can play, and hands that to padKeys_ once per
// pump.
void SdlWindow::SamplePads() {
  GamepadState all;
  for (const auto& [id, pad] : pads_) {
    // The init-capture copies the pointer, as C++17 lambdas cannot capture a structured binding by
    // name.
    auto button = [pad = pad](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) != 0;
    };
    auto axis = [pad = pad](SDL_GameControllerAxis a) {
      // Raw values run from -32768 to 32767, so a full push to the negative side lands a hair
      // beyond -1.
      return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    };
    GamepadState one;
    one.a = button(SDL_CONTROLLER_BUTTON_A);
    one.b = button(SDL_CONTROLLER_BUTTON_B);
    one.start = button(SDL_CONTROLLER_BUTTON_START);
    one.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    one.down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    one.left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    one.right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // SDL's stick y grows downwards.
    one.stick = {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
    all.Merge(one);
  }
  padKeys_.Update(all);
}

bool SdlWindow::Rumble(int ms) {
  bool any = false;
  for (const auto& [id, pad] : pads_) {
    // The call stands left of the ||, so each pad rumbles even after an earlier one succeeded. The
    // strength is three quarters of SDL's maximum of 0xFFFF, and a negative duration counts as 0.
    any = SDL_GameControllerRumble(pad, 0xC000, 0xC000, static_cast<Uint32>(std::max(0, ms))) == 0 || any;
  }
  return any;
}

void SdlWindow::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Application::Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Application::SetFocused(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Application::SetFocused(true);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Application::Quit();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Application::SetFocused(false);
          // Releases that happen elsewhere never reach us: end the drags now.
          if (mouseDragging_) Input::Feed::TouchCancel(0);
          mouseDragging_ = false;
          for (const auto& [sdlFinger, id] : fingers_) Input::Feed::TouchCancel(id);
          // With the map empty, later motion or release of a cancelled finger finds no id and is
          // ignored.
          fingers_.clear();
          padKeys_.ReleaseAll();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Application::SetFocused(true);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          RefreshSize();
          break;
        default:
          break;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // An added event carries a device index but a removed event an instance id, so pads_ is
        // keyed by the instance id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts opens per pad: if the same pad is announced twice, this gives back the extra
        // one and leaves the stored handle open.
        if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its down event; only the first press is passed on.
      if (event.key.repeat) break;
      const KeyCode key = KeyFor(event.key.keysym.sym);
      if (key == KeyCode::None) break;
      if (event.type == SDL_KEYDOWN) {
        Input::Feed::KeyDown(key);
      } else {
        Input::Feed::KeyUp(key);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      // Skips mouse events SDL made from touches, which arrive as finger events as well and would
      // count twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p = ToPixels(event.motion.x, event.motion.y);
      Input::Feed::MouseMove(p);
      if (mouseDragging_) Input::Feed::TouchMove(0, p);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const int button = MouseButtonFor(event.button.button);
      if (button < 0) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = ToPixels(event.button.x, event.button.y);
      // The position goes first, so that the button change is reported where the pointer is now.
      Input::Feed::MouseMove(p);
      Input::Feed::MouseButton(button, down);
      // A drag with the left button is a finger on the screen.
      if (button == 0 && down && !mouseDragging_) {
        mouseDragging_ = true;
        Input::Feed::TouchDown(0, p);
      } else if (button == 0 && !down && mouseDragging_) {
        // A release after a focus loss does not get here, because the flag was cleared when the
        // touch was cancelled.
        mouseDragging_ = false;
        Input::Feed::TouchUp(0, p);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window with y growing downwards: y = 0.25 at a
      // height of 1080 becomes 810 from the bottom.
      const Vector2 p(event.tfinger.x * static_cast<float>(width_),
                      (1.0f - event.tfinger.y) * static_cast<float>(height_));
      const std::int64_t sdlFinger = event.tfinger.fingerId;
      if (event.type == SDL_FINGERDOWN) {
        Input::Feed::TouchDown(FingerFor(sdlFinger, true), p);
      } else if (event.type == SDL_FINGERMOTION) {
        const int id = FingerFor(sdlFinger, false);
        if (id >= 0) Input::Feed::TouchMove(id, p);
      } else {
        const int id = FingerFor(sdlFinger, false);
        if (id >= 0) Input::Feed::TouchUp(id, p);
        // Erasing a finger that is not in the map does nothing.
        fingers_.erase(sdlFinger);
      }
      break;
    }
    default:
      break;
  }
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
