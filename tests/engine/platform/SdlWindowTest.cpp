// The window's event pump, fed events as SDL would deliver them, on SDL's
// offscreen driver; skipped where no GL ES 3.0 context can be made.
#include "engine/platform/SdlWindow.hpp"

#include "engine/base/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

class SdlWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::WindowOptions options;
    options.width = 200;
    options.height = 400;
    options.offscreen = true;
    std::string whyNot;
    window = engine::SdlWindow::Open(options, &whyNot);
    if (!window) GTEST_SKIP() << "no window here: " << whyNot;
    engine::Input::Reset();
    engine::Application::Reset();
    id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  }
  void TearDown() override {
    window.reset();
    engine::Input::Reset();
    engine::Application::Reset();
    engine::Screen::Reset();
  }

  // One frame: the input state opens it, the pump reads what was pushed.
  void Frame() {
    Input::Feed::BeginFrame();
    window->PumpEvents();
  }

  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = id;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }

  void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = id;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }

  void WindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&e);
  }

  std::unique_ptr<engine::SdlWindow> window;
  Uint32 id = 0;
};

// Window points have their origin at the top left, the input state's pixels
// at the bottom left: a drag down the window is a touch moving down the screen.
TEST_F(SdlWindowTest, AMouseDragIsATouchInScreenPixels) {
  ASSERT_EQ(engine::Screen::width, window->width());
  ASSERT_EQ(engine::Screen::height, window->height());
  const float scale = static_cast<float>(window->width()) / 200.0f;
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 100);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 50.0f * scale);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, static_cast<float>(window->height()) - 100.0f * scale);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Mouse(SDL_MOUSEMOTION, 50, 300);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, -200.0f * scale);

  Mouse(SDL_MOUSEBUTTONUP, 50, 300);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  // Moving without a button held is no touch.
  Mouse(SDL_MOUSEMOTION, 10, 10);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlWindowTest, KeysArriveAsKeysAndTheBackButtonAsEscape) {
  struct Row {
    SDL_Keycode sdl;
    KeyCode key;
  };
  for (const Row& row :
       {Row{SDLK_LEFT, KeyCode::LeftArrow}, Row{SDLK_RIGHT, KeyCode::RightArrow},
        Row{SDLK_UP, KeyCode::UpArrow}, Row{SDLK_SPACE, KeyCode::Space}, Row{SDLK_ESCAPE, KeyCode::Escape},
        Row{SDLK_AC_BACK, KeyCode::Escape}, Row{SDLK_p, KeyCode::P}, Row{SDLK_PAUSE, KeyCode::Pause}}) {
    SCOPED_TRACE(SDL_GetKeyName(row.sdl));
    Key(SDL_KEYDOWN, row.sdl);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(row.key));
    Key(SDL_KEYUP, row.sdl);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(row.key));
    EXPECT_FALSE(Input::GetKey(row.key));
  }
}

// Losing the focus mid-drag ends the drag: its release happens elsewhere.
TEST_F(SdlWindowTest, FocusAndClosingAreReported) {
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 100);
  Frame();
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_FALSE(engine::Application::focused());
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_TRUE(engine::Application::focused());
  EXPECT_FALSE(engine::Application::quitRequested());
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  Frame();
  EXPECT_TRUE(engine::Application::quitRequested());
}

// A picture's window carries only the context: its own surface is one pixel,
// while the size the game lays out and draws at is the one asked for.
TEST(SdlWindowSurfaceTest, AWindowThatDrawsIntoTargetsKeepsItsSizeButNotAFullSurface) {
  engine::WindowOptions options;
  options.width = 300;
  options.height = 500;
  options.offscreen = true;
  options.drawsIntoTargets = true;
  std::string whyNot;
  auto window = engine::SdlWindow::Open(options, &whyNot);
  if (!window) GTEST_SKIP() << "no window here: " << whyNot;
  EXPECT_EQ(window->width(), 300);
  EXPECT_EQ(window->height(), 500);
  EXPECT_EQ(engine::Screen::width, 300);
  EXPECT_EQ(engine::Screen::height, 500);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);  // the surface's size when the context was made
  EXPECT_EQ(viewport[2], 1);
  EXPECT_EQ(viewport[3], 1);
  window.reset();
  engine::Screen::Reset();
}

}  // namespace
