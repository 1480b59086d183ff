#pragma once
// A scene holding one input manager, an in-memory store, a fixed step and a
// recorder subscribed to all six of its events. Frame(feed) runs one frame:
// time advances, `feed` writes the input state, the scene updates.
#include "core/DrawingSettings.hpp"
#include "core/TempData.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "persistence/SaveData.hpp"
#include "player/InputManager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the input manager raised, in order, with the frame it came in.
struct InputRecorder {
  struct Entry {
    std::string what;  // "swipe Left", "tap", "double tap", "begin", "moved", "ended"
    std::int64_t frame = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  std::vector<Entry> entries;
  InputManager* lastSender = nullptr;

  void OnSwipe(InputManager& sender, Swipe::SwipeDirection s) {
    Add(sender, std::string("swipe ") + ToString(s));
  }
  void OnTap(InputManager& sender, const engine::Touch&) { Add(sender, "tap"); }
  void OnDoubleTap(InputManager& sender, const engine::Touch&) { Add(sender, "double tap"); }
  void OnBegin(InputManager& sender, const engine::Touch&) { Add(sender, "begin"); }
  void OnMoved(InputManager& sender, const engine::Touch&) { Add(sender, "moved"); }
  void OnEnded(InputManager& sender, const engine::Touch&) { Add(sender, "ended"); }

  void Subscribe(InputManager& m) {
    m.TouchSwipe.Add<&InputRecorder::OnSwipe>(this);
    m.TouchTap.Add<&InputRecorder::OnTap>(this);
    m.TouchDoubleTap.Add<&InputRecorder::OnDoubleTap>(this);
    m.TouchBegin.Add<&InputRecorder::OnBegin>(this);
    m.TouchMoved.Add<&InputRecorder::OnMoved>(this);
    m.TouchEnded.Add<&InputRecorder::OnEnded>(this);
  }

  // Only the entries whose text starts with `prefix`, text alone.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const Entry& e : entries) {
      if (e.what.rfind(prefix, 0) == 0) out.push_back(e.what);
    }
    return out;
  }
  std::vector<std::string> Swipes() const { return Only("swipe"); }

 private:
  void Add(InputManager& sender, std::string what) {
    lastSender = &sender;
    entries.push_back({std::move(what), engine::Time::frameCount});
  }
};

class InputFixture : public testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  // Mid-screen on the default 540 x 960 screen.
  static constexpr float kCx = 270.0f;
  static constexpr float kCy = 480.0f;

  void SetUp() override {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
    TempData::OptionSensitivity = 0.0f;
    DrawingSettings::DetectDimensions();
    SaveData::Attach(&store);
    engine::Scene::SetCurrent(&scene);
  }

  void TearDown() override {
    engine::Scene::SetCurrent(nullptr);
    SaveData::Attach(nullptr);
    engine::Input::Reset();
    engine::Screen::Reset();
    TempData::OptionSensitivity = 0.0f;
    DrawingSettings::DetectDimensions();
  }

  // Made on first use, so a test can set the screen or the saved data first;
  // it starts on the first frame.
  InputManager& Manager(bool methodOne = false) {
    if (!manager) {
      manager = &scene.CreateObject("InputManager").AddComponent<InputManager>();
      manager->useSwipeMethod1 = methodOne;
      recorder.Subscribe(*manager);
    }
    return *manager;
  }

  void Frame(const std::function<void()>& feed = {}) {
    Manager();
    loop.pumpInput = feed;
    loop.Step(kDt);
  }

  // One finger: down in a frame, each further point a frame, up on the last.
  void Drag(const std::vector<engine::Vector2>& points, int finger = 0) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const engine::Vector2 p = points[i];
      if (i == 0) {
        Frame([&] { engine::Input::Feed::TouchDown(finger, p); });
      } else if (i + 1 == points.size()) {
        Frame([&] { engine::Input::Feed::TouchUp(finger, p); });
      } else {
        Frame([&] { engine::Input::Feed::TouchMove(finger, p); });
      }
    }
  }
  void Tap(engine::Vector2 p) { Drag({p, p}); }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }

  void MouseDrag(engine::Vector2 from, engine::Vector2 to) {
    Frame([&] {
      engine::Input::Feed::MouseMove(from);
      engine::Input::Feed::MouseButton(0, true);
    });
    Frame([&] {
      engine::Input::Feed::MouseMove(to);
      engine::Input::Feed::MouseButton(0, false);
    });
  }

  engine::MemorySettingsStore store;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  InputManager* manager = nullptr;
  InputRecorder recorder;
};
