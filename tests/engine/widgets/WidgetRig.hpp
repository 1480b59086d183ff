#pragma once
// A live scene with a canvas, a frame loop and a clean input state, for the
// widget tests. Points are screen pixels; with the default 640×960 screen
// they are reference units too.
#include "engine/base/Routine.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/RectTransform.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine::test {

inline void ExpectRectNear(const Rect& got, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.min.x, expected.min.x, tolerance);
  EXPECT_NEAR(got.min.y, expected.min.y, tolerance);
  EXPECT_NEAR(got.max.x, expected.max.x, tolerance);
  EXPECT_NEAR(got.max.y, expected.max.y, tolerance);
}

// A widget placed by anchors, pivot, position and size, and where it must land.
struct AnchorCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // canvas units
};

// Places `c` as a new widget under `parent` and checks where it lands.
inline void ExpectPlaced(Scene& scene, Transform& parent, const AnchorCase& c) {
  SCOPED_TRACE(c.what);
  auto& r = scene.CreateObject(c.what, &parent).AddComponent<RectTransform>();
  r.SetAnchors(c.anchorMin, c.anchorMax);
  r.pivot = c.pivot;
  r.position = c.position;
  r.size = c.size;
  ExpectRectNear(r.canvasRect(), c.expected);
}

class WidgetRig : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Screen::Reset();
    Screen::width = 640;
    Screen::height = 960;
    Input::Reset();
    canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
  }
  void TearDown() override {
    Input::Reset();
    Screen::Reset();
  }

  // Anchors and pivot at the parent's bottom-left, so `min` is the widget's
  // lower-left corner in its parent.
  RectTransform& Place(SceneObject& o, Vector2 min, Vector2 size) {
    auto& r = o.AddComponent<RectTransform>();
    r.SetAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.position = min;
    r.size = size;
    return r;
  }
  SceneObject& Widget(const std::string& name, Vector2 min, Vector2 size, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, &(parent ? *parent : canvas->sceneObject()).transform());
    Place(o, min, size);
    return o;
  }
  // A button that counts its clicks into `clicks`.
  Button& CountingButton(const std::string& name, Vector2 min, Vector2 size, int& clicks,
                         SceneObject* parent = nullptr) {
    Button& b = Widget(name, min, size, parent).AddComponent<Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }

  void Frame(const std::function<void()>& feed = {}) {
    FrameLoop loop(scene);
    loop.pumpInput = feed;
    loop.Step(1.0f / 60.0f);
  }
  void Tap(Vector2 p, int finger = 0) {
    Frame([&] { Input::Feed::TouchDown(finger, p); });
    Frame([&] { Input::Feed::TouchUp(finger, p); });
  }

  Scene scene;
  Canvas* canvas = nullptr;
};

}  // namespace engine::test
