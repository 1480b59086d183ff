#include "engine/platform/WebCanvas.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Screen.hpp"
#include "engine/platform/Application.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// KeyboardEvent.code names the key's place, whatever the layout prints on it.
KeyCode KeyFor(const char* code) {
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0') {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
  }
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0') {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
  }
  struct Named {
    const char* code;
    KeyCode key;
  };
  static constexpr Named kNamed[] = {
      {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},
      {"Enter", KeyCode::Return},          {"Escape", KeyCode::Escape},
      {"Space", KeyCode::Space},           {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow},
      {"ArrowDown", KeyCode::DownArrow},   {"ShiftLeft", KeyCode::LeftShift},
      {"ShiftRight", KeyCode::RightShift}, {"Pause", KeyCode::Pause},
  };
  for (const Named& n : kNamed) {
    if (std::strcmp(code, n.code) == 0) return n.key;
  }
  return KeyCode::None;
}

// The DOM numbers buttons left, middle, right; the engine left, right, middle.
int MouseButtonFor(unsigned short button) {
  switch (button) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    // The back and forward buttons, 3 and 4 in the DOM, end here, and onMouse leaves them to the
    // browser.
    default:
      return -1;
  }
}

// Where the canvas stands in the window, in CSS pixels.
// clang-format off
EM_JS(double, PedalosaurCanvasLeft, (const char* selector), {
  return document.querySelector(UTF8ToString(selector)).getBoundingClientRect().left;
});
EM_JS(double, PedalosaurCanvasTop, (const char* selector), {
  return document.querySelector(UTF8ToString(selector)).getBoundingClientRect().top;
});
// The page's safe-area insets, measured on a hidden probe padded by them,
// and the canvas's rectangle, so that a centred column takes only the part of
// an inset that reaches it. Nine numbers: top, right, bottom, left insets,
// the canvas's top, right, bottom and left gaps to the window's edges, and
// its width, all in CSS pixels.
EM_JS(void, PedalosaurSafeArea, (const char* selector, double* out), {
  var probe = Module.pedalosaurSafeProbe;
  if (!probe) {
    probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
      'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
      'env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    Module.pedalosaurSafeProbe = probe;
  }
  var cs = getComputedStyle(probe);
  var r = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
  var v = [parseFloat(cs.paddingTop), parseFloat(cs.paddingRight), parseFloat(cs.paddingBottom),
           parseFloat(cs.paddingLeft), r.top, window.innerWidth - r.right,
           window.innerHeight - r.bottom, r.left, r.width];
  for (var i = 0; i < 9; i++) HEAPF64[(out >> 3) + i] = isFinite(v[i]) ? v[i] : 0;
});
// clang-format on

// A phone's CSS pixel is about 1/160 inch (one Android "dp"), so the tap and
// swipe distances in inches come out as on a native phone.
constexpr float kDotsPerCssPixel = 160.0f;

}  // namespace

// Answers null when there is no usable context, with the reason in `whyNot` unless that is null.
std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string* whyNot) {
  std::unique_ptr<WebCanvas> c(new WebCanvas());
  c->selector_ = selector;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  // A phone's GPU should not be asked for the discrete one.
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector.c_str(), &attributes);
  if (context <= 0) {
    if (whyNot) *whyNot = "the page gives no WebGL2 context";
    return nullptr;
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    // context_ has not been given this handle yet, so it is destroyed by hand.
    emscripten_webgl_destroy_context(context);
    if (whyNot) *whyNot = "the WebGL2 context cannot be made current";
    return nullptr;
  }
  c->context_ = static_cast<int>(context);
  // Comes before Listen, whose callbacks need pixelRatio_ and height_ to turn positions into
  // pixels.
  c->RefreshSize();
  c->Listen();
  return c;
}

// A null callback removes the handler. Each target here must match the one used in Listen: a
// handler left behind would be called with a pointer to a destroyed object. Anything newly
// registered there needs its line here.
WebCanvas::~WebCanvas() {
  const char* target = selector_.c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::RefreshSize() {
  const double windowW = EM_ASM_DOUBLE({ return window.innerWidth; });
  const double windowH = EM_ASM_DOUBLE({ return window.innerHeight; });
  // Portrait: the full height, and no wider than the widest portrait shape.
  const double cssH = std::max(1.0, windowH);
  const double cssW = std::max(1.0, std::min(windowW, std::floor(cssH * kWidestAspect)));
  // Past two pixels per CSS pixel a phone's screen shows no more detail, but
  // a ratio of three would shade 2.25 times the pixels.
  pixelRatio_ = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostPixelsPerCssPixel);
  width_ = static_cast<int>(std::lround(cssW * pixelRatio_));
  height_ = static_cast<int>(std::lround(cssH * pixelRatio_));
  // The backing store has the shape the page shows, so nothing is stretched.
  emscripten_set_element_css_size(selector_.c_str(), cssW, cssH);
  emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
  Screen::width = width_;
  Screen::height = height_;
  Screen::dpi = kDotsPerCssPixel * static_cast<float>(pixelRatio_);
}

// Takes CSS pixels from the canvas's top left corner and answers canvas pixels from its bottom
// left. With a ratio of 2 and a height_ of 1600, y = 100 becomes 1600 - 200 = 1400.
Vector2 WebCanvas::ToPixels(double x, double y) const {
  return {static_cast<float>(x * pixelRatio_),
          static_cast<float>(static_cast<double>(height_) - y * pixelRatio_)};
}

// A browser may use an identifier again once its touch has ended, so each new touch gets the next
// number from our own counter. Without `create` an unknown finger gives -1, and the caller drops
// the event.
int WebCanvas::FingerFor(long browserFinger, bool create) {
  auto it = fingers_.find(browserFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  const int id = nextFinger_++;
  fingers_.emplace(browserFinger, id);
  return id;
}

// Ends every press still down, for times when the real release may never arrive. The mouse drag is
// finger 0, as in onMouse.
void WebCanvas::CancelDrags() {
  if (mouseDragging_) Queue({Kind::TouchCancel, 0});
  mouseDragging_ = false;
  for (const auto& [browserFinger, id] : fingers_) Queue({Kind::TouchCancel, id});
  // If the browser still reports one of these fingers later, FingerFor no longer finds it, so no
  // move or second end follows the cancel.
  fingers_.clear();
}

void WebCanvas::RefreshSafeArea() {
  double v[9] = {};
  PedalosaurSafeArea(selector_.c_str(), v);
  auto reach = [](double inset, double gap) {
    return static_cast<float>(std::max(0.0, inset - std::max(0.0, gap)));
  };
  const EdgeInsets css{reach(v[0], v[4]), reach(v[1], v[5]), reach(v[2], v[6]), reach(v[3], v[7])};
  if (css != safeAreaCss_) {
    Log::Info("Safe area {},{},{},{} CSS px (top, right, bottom, left)", css.top, css.right, css.bottom,
              css.left);
  }
  safeAreaCss_ = css;
  // Drawable pixels per CSS pixel, whatever scale the canvas is drawn at.
  const double cssW = v[8];
  const float ratio = cssW > 0.0 ? static_cast<float>(width_ / cssW) : static_cast<float>(pixelRatio_);
  Screen::safeArea = safeAreaCss_.Scaled(ratio, ratio);
}

void WebCanvas::SamplePads() {
  GamepadState all;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
      EmscriptenGamepadEvent pad;
      if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
      // The "standard" layout numbers A, B, Start and the d-pad thus; other
      // layouts at least have their first buttons and axes there.
      auto button = [&pad](int b) { return b < pad.numButtons && pad.digitalButton[b]; };
      auto axis = [&pad](int a) { return a < pad.numAxes ? static_cast<float>(pad.axis[a]) : 0.0f; };
      GamepadState one;
      one.a = button(0);
      one.b = button(1);
      one.start = button(9);
      one.up = button(12);
      one.down = button(13);
      one.left = button(14);
      one.right = button(15);
      // The page's stick y grows downwards.
      one.stick = {axis(0), -axis(1)};
      all.Merge(one);
    }
  }
  padKeys_.Update(all);
}

void WebCanvas::Listen() {
  const char* target = selector_.c_str();
  RefreshSafeArea();
  // Touches on the canvas are the game's: answering true stops the page
  // from scrolling, zooming or making mouse events of them.
  const em_touch_callback_func onTouch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
    auto* c = static_cast<WebCanvas*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const Vector2 p = c->ToPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        c->Queue({Kind::TouchDown, c->FingerFor(t.identifier, true), KeyCode::None, true, p});
        continue;
      }
      const int id = c->FingerFor(t.identifier, false);
      if (id < 0) continue;
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        c->Queue({Kind::TouchMove, id, KeyCode::None, true, p});
      } else {
        c->Queue({type == EMSCRIPTEN_EVENT_TOUCHEND ? Kind::TouchUp : Kind::TouchCancel, id, KeyCode::None,
                  false, p});
        c->fingers_.erase(t.identifier);
      }
    }
    return EM_TRUE;
  };
  emscripten_set_touchstart_callback(target, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(target, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(target, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(target, this, EM_TRUE, onTouch);

  // A press starts on the canvas; moves and the release are followed over
  // the whole window, so a drag that leaves the canvas still ends. Positions
  // are taken against the canvas either way.
  const em_mouse_callback_func onMouse = [](int type, const EmscriptenMouseEvent* e, void* self) -> EM_BOOL {
    auto* c = static_cast<WebCanvas*>(self);
    double left = 0.0;
    double top = 0.0;
    if (type != EMSCRIPTEN_EVENT_MOUSEDOWN) {
      left = PedalosaurCanvasLeft(c->selector_.c_str());
      top = PedalosaurCanvasTop(c->selector_.c_str());
    }
    const Vector2 p =
        type == EMSCRIPTEN_EVENT_MOUSEDOWN
            ? c->ToPixels(static_cast<double>(e->targetX), static_cast<double>(e->targetY))
            : c->ToPixels(static_cast<double>(e->clientX) - left, static_cast<double>(e->clientY) - top);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      c->Queue({Kind::MouseMove, 0, KeyCode::None, false, p});
      if (c->mouseDragging_) c->Queue({Kind::TouchMove, 0, KeyCode::None, true, p});
      return EM_FALSE;
    }
    const int button = MouseButtonFor(e->button);
    if (button < 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    c->Queue({Kind::MouseMove, 0, KeyCode::None, false, p});
    c->Queue({Kind::MouseButton, button, KeyCode::None, down, p});
    // A drag with the left button is a finger on the screen.
    if (button == 0 && down && !c->mouseDragging_) {
      c->mouseDragging_ = true;
      c->Queue({Kind::TouchDown, 0, KeyCode::None, true, p});
    } else if (button == 0 && !down && c->mouseDragging_) {
      c->mouseDragging_ = false;
      c->Queue({Kind::TouchUp, 0, KeyCode::None, false, p});
    }
    return down ? EM_TRUE : EM_FALSE;
  };
  emscripten_set_mousedown_callback(target, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);

  // Only the keys the game knows are kept from the page; the browser's own
  // (reload, developer tools) still work.
  const em_key_callback_func onKey = [](int type, const EmscriptenKeyboardEvent* e, void* self) -> EM_BOOL {
    const KeyCode key = KeyFor(e->code);
    if (key == KeyCode::None || e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
    if (!e->repeat) {
      static_cast<WebCanvas*>(self)->Queue(
          {type == EMSCRIPTEN_EVENT_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, 0, key});
    }
    return EM_TRUE;
  };
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);

  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                 [](int, const EmscriptenUiEvent*, void* self) -> EM_BOOL {
                                   auto* c = static_cast<WebCanvas*>(self);
                                   c->RefreshSize();
                                   // A phone turned round has its notch on another edge.
                                   c->RefreshSafeArea();
                                   return EM_FALSE;
                                 });

  emscripten_set_visibilitychange_callback(
      this, EM_TRUE, [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
        auto* c = static_cast<WebCanvas*>(self);
        Application::SetFocused(!e->hidden);
        if (e->hidden) {
          // Releases that happen while hidden never reach us.
          c->CancelDrags();
          if (c->onHidden) c->onHidden();
        }
        return EM_FALSE;
      });
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                               [](int, const EmscriptenFocusEvent*, void* self) -> EM_BOOL {
                                 Application::SetFocused(false);
                                 static_cast<WebCanvas*>(self)->CancelDrags();
                                 static_cast<WebCanvas*>(self)->padKeys_.ReleaseAll();
                                 return EM_FALSE;
                               });
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                [](int, const EmscriptenFocusEvent*, void*) -> EM_BOOL {
                                  Application::SetFocused(true);
                                  return EM_FALSE;
                                });
}

void WebCanvas::PumpEvents() {
  for (const Event& e : pending_) {
    switch (e.kind) {
      case Kind::TouchDown:
        Input::Feed::TouchDown(e.id, e.position);
        break;
      case Kind::TouchMove:
        Input::Feed::TouchMove(e.id, e.position);
        break;
      case Kind::TouchUp:
        Input::Feed::TouchUp(e.id, e.position);
        break;
      case Kind::TouchCancel:
        Input::Feed::TouchCancel(e.id);
        break;
      case Kind::MouseMove:
        Input::Feed::MouseMove(e.position);
        break;
      case Kind::MouseButton:
        Input::Feed::MouseButton(e.id, e.down);
        break;
      case Kind::KeyDown:
        Input::Feed::KeyDown(e.key);
        break;
      case Kind::KeyUp:
        Input::Feed::KeyUp(e.key);
        break;
    }
  }
  pending_.clear();
  SamplePads();
  // Insets can change without a resize (a browser bar sliding away, a
  // setting changed): look again about once a second.
  if (++framesSinceSafeArea_ >= kSafeAreaPollFrames) {
    framesSinceSafeArea_ = 0;
    RefreshSafeArea();
  }
}

}  // namespace engine
