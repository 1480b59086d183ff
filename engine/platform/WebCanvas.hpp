#pragma once
// The browser page's canvas: a WebGL2 (OpenGL ES 3.0) context on it, a
// portrait size that fills the window without stretching, and its touch,
// mouse, key, focus and visibility events. The browser delivers events
// between frames; they are queued and written into the engine's input state
// by PumpEvents, at step 1 of the frame, as every platform does.
#include "engine/base/EdgeInsets.hpp"
#include "engine/base/Math.hpp"
#include "engine/input/GamepadKeys.hpp"
#include "engine/input/Input.hpp"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class WebCanvas {
 public:
  // `selector` names the canvas element ("#canvas"). Null when the page gives
  // no WebGL2 context; `whyNot` then says why.
  static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string* whyNot);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  void PumpEvents();

  // The page's unsafe edges (env(safe-area-inset-*)) in CSS pixels, as last read.
  const EdgeInsets& safeAreaCss() const { return safeAreaCss_; }

  // The drawable in pixels.
  int width() const { return width_; }
  int height() const { return height_; }

  // Called when the page is hidden (tab switched, phone locked, page left),
  // the last moment the page can be sure to run code.
  std::function<void()> onHidden;

  // Widest canvas shape, width over height, that the page keeps: wider
  // windows get a centred portrait column.
  static constexpr double kWidestAspect = 9.0 / 16.0;
  // The drawable's pixels per CSS pixel at most, whatever the device's ratio.
  static constexpr double kMostPixelsPerCssPixel = 2.0;

 private:
  enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    int id = 0;  // finger, mouse button
    KeyCode key = KeyCode::None;
    bool down = false;
    Vector2 position{0.0f};
  };

  WebCanvas() = default;
  void RefreshSize();
  // Canvas coordinates in CSS pixels, top-left origin, to drawable pixels.
  Vector2 ToPixels(double x, double y) const;
  int FingerFor(long browserFinger, bool create);
  void CancelDrags();
  // Reads env(safe-area-inset-*) into Screen::safeArea, in drawable pixels.
  void RefreshSafeArea();
  // The browser's pads, sampled once a frame, as keys.
  void SamplePads();

  // Registers the page's event callbacks, which queue into pending_.
  void Listen();
  void Queue(const Event& event) { pending_.push_back(event); }

  std::string selector_;
  int context_ = 0;
  int width_ = 0;
  int height_ = 0;
  double pixelRatio_ = 1.0;  // drawable pixels per CSS pixel, capped
  bool mouseDragging_ = false;
  std::unordered_map<long, int> fingers_;
  int nextFinger_ = 1;  // 0 is the mouse
  std::vector<Event> pending_;
  static constexpr int kSafeAreaPollFrames = 60;
  EdgeInsets safeAreaCss_;
  int framesSinceSafeArea_ = 0;
  GamepadKeys padKeys_;
};

}  // namespace engine
