/*
 * Turns finger movement and key presses into TouchSwipe events. Update takes one of two paths: the
 * swipe controller gives one direction per frame, with the keys read only when it gives None,
 * while the older path adds up one finger's movement, queues what it recognises and drains the
 * queue in the same frame. The older path scales its pixel thresholds by the sensitivity, taken
 * from TempData or, until that is loaded, from the value saved in Start.
 */
#include "player/InputManager.hpp"

#include "core/DrawingSettings.hpp"
#include "core/ExecutionOrder.hpp"
#include "core/GameConstants.hpp"
#include "core/KeyBindings.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "persistence/SaveData.hpp"

#include <algorithm>
#include <cmath>

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using Direction = Swipe::SwipeDirection;

namespace {
constexpr float kDefaultSensitivity = 0.5f;
}  // namespace

InputManager::InputManager(const InputManager& other)
    : ComponentOf<InputManager>(other),
      MinXSwipeDelta(other.MinXSwipeDelta),
      MinYSwipeDelta(other.MinYSwipeDelta),
      useSwipeMethod1(other.useSwipeMethod1),
      CameraFieldOfView(other.CameraFieldOfView) {}

void InputManager::Configure(const engine::JsonValue& json) {
  useSwipeMethod1 = json["useSwipeMethod1"].AsBool(useSwipeMethod1);
  MinXSwipeDelta = json["MinXSwipeDelta"].AsFloat(MinXSwipeDelta);
  MinYSwipeDelta = json["MinYSwipeDelta"].AsFloat(MinYSwipeDelta);
  CameraFieldOfView = json["CameraFieldOfView"].AsFloat(CameraFieldOfView);
}

int InputManager::executionOrder() const { return ExecutionOrder::InputManager; }

void InputManager::Awake() { s_instance = this; }

void InputManager::OnDestroy() {
  // A newer manager may already have taken the slot in Awake; an older one that goes later must
  // not clear it.
  if (s_instance == this) s_instance = nullptr;
}

void InputManager::Start() {
  savedSensitivity_ = SaveData::Sensitivity();
  // Only small screens scale; from 960 pixels up the thresholds stay at 20.
  if (engine::Screen::height <= 959) {
    // From the screen now, whichever manager started first.
    DrawingSettings::DetectDimensions();
    // Overwrites whatever the fields held before, configured values included. A HeightMultiplier
    // of 0.5 gives 15 pixels sideways and 10 upwards.
    MinXSwipeDelta = 30.0f * DrawingSettings::HeightMultiplier;
    MinYSwipeDelta = 20.0f * DrawingSettings::HeightMultiplier;
  }
}

float InputManager::SwipeDistanceScale(float sensitivity) {
  // NaN from a damaged store counts as the default.
  if (!std::isfinite(sensitivity)) sensitivity = kDefaultSensitivity;
  // NaN has to be replaced before this line: clamp would pass it through, and every threshold
  // comparison in DetectSwipe would then be false, so no swipe would be recognised.
  return 1.5f - std::clamp(sensitivity, GameConstants::SensitivityLowest, 1.0f);
}

float InputManager::SwipeDistanceScale() const {
  const float option = TempData::OptionSensitivity;
  // 0 until the menus load the option.
  return SwipeDistanceScale(option > 0.0f ? option : savedSensitivity_);
}

void InputManager::Update() {
  if (useSwipeMethod1) {
    UpdateSwipeMethod1();
    // On this path a key is read even when a touch swipe was raised, so one frame can raise both.
    const Direction key = KeySwipe();
    if (key != Direction::None) OnTouchSwipe(key);
    return;
  }
  Direction s = swipeController.HandleControls(*this);
  if (s == Direction::None) s = KeySwipe();
  if (s != Direction::None) OnTouchSwipe(s);
}

void InputManager::UpdateSwipeMethod1() {
  if (m_DoubleTapCountdown > 0.0f) m_DoubleTapCountdown -= engine::Time::deltaTime;
  const int count = Input::touchCount();
  // Only the finger listed first is followed; the loop skips the others.
  if (count > 0) m_FirstTouchIndex = Input::GetTouch(0).fingerId;

  for (int i = 0; i < count; ++i) {
    const engine::Touch t = Input::GetTouch(i);
    if (t.fingerId != m_FirstTouchIndex) continue;

    // Only as the touch begins: a second tap held down is one double tap, not
    // one every half second.
    if (m_DoubleTapCountdown <= 0.0f && t.tapCount > 1 && t.phase == TouchPhase::Began) {
      m_HasDoubleTapped = true;
      OnTouchDoubleTap(t);
      // A further tap that begins within this half second raises no second double tap.
      m_DoubleTapCountdown = kDoubleTapHold;
    }
    switch (t.phase) {
      case TouchPhase::Began:
        OnTouchBegin(t);
        break;
      case TouchPhase::Moved:
        OnTouchMoved(t);
        if (m_Tracking) {
          m_PositionTrack += t.deltaPosition;
          const Direction s = DetectSwipe(m_PositionTrack);
          if (s != Direction::None) {
            Enqueue(s);
            // One swipe per touch: with a threshold of 20, moves of 8, 9 and 7 pixels add up to 24
            // and queue it, and the rest of the movement is ignored until the finger lifts.
            m_Tracking = false;
          }
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        OnTouchEnded(t);
        if (m_Tracking) {
          // The lift's own frame moved the finger too; a quick flick is all lift.
          m_PositionTrack += t.deltaPosition;
          // A tap or a short drag queues None here.
          Enqueue(DetectSwipe(m_PositionTrack));
        }
        m_Tracking = true;
        // The sum is reset at the lift and not at Began, so the next touch relies on the previous
        // one having ended or been cancelled.
        m_PositionTrack = engine::Vector2(0.0f);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }

  // A queued None ends the draining; what waits behind it goes next frame.
  for (Direction s = GetSwipeData(); s != Direction::None; s = GetSwipeData()) OnTouchSwipe(s);
}

// Lengths are cut to whole pixels and must exceed the threshold: at 20, a move of 20.9 counts as
// 20 and gives None, while 21 is a swipe. The longer axis decides alone, and a tie goes to the
// vertical one.
Direction InputManager::DetectSwipe(engine::Vector2 swipePositionData) const {
  const float ax = std::trunc(std::fabs(swipePositionData.x));
  const float ay = std::trunc(std::fabs(swipePositionData.y));
  const float scale = SwipeDistanceScale();
  if (ax > ay) {
    if (MinXSwipeDelta * scale < ax) return swipePositionData.x > 0.0f ? Direction::Right : Direction::Left;
    return Direction::None;
  }
  if (swipePositionData.y > 0.0f && MinYSwipeDelta * scale < ay) return Direction::Up;
  return Direction::None;
}

void InputManager::Enqueue(Direction s) {
  if (swipeCount_ == kSwipeQueueCapacity) {
    if (!warnedQueueFull_) {
      engine::Log::Warning("InputManager: the swipe queue is full; later swipes are dropped");
      warnedQueueFull_ = true;
    }
    return;
  }
  // The write position wraps: with the head at 14 and 3 swipes waiting, the new one goes to slot
  // 17 % 16 = 1.
  m_SwipeQueue[(swipeHead_ + swipeCount_) % kSwipeQueueCapacity] = s;
  ++swipeCount_;
}

Direction InputManager::GetSwipeData() {
  // An empty queue and a queued None look the same to the caller; SwipeDataAvailable tells them
  // apart.
  if (swipeCount_ == 0) return Direction::None;
  const Direction s = m_SwipeQueue[swipeHead_];
  swipeHead_ = (swipeHead_ + 1) % kSwipeQueueCapacity;
  --swipeCount_;
  return s;
}

void InputManager::ClearSwipeData() {
  swipeHead_ = 0;
  swipeCount_ = 0;
}

bool InputManager::HasDoubleTapped() {
  const bool tapped = m_HasDoubleTapped;
  m_HasDoubleTapped = false;
  return tapped;
}

Direction InputManager::KeySwipe() {
  // Later checks win, so Jump and Right pressed in the same frame give Right alone.
  Direction s = Direction::None;
  if (KeyBindings::Down(KeyAction::Jump)) s = Direction::Up;
  if (KeyBindings::Down(KeyAction::Left)) s = Direction::Left;
  if (KeyBindings::Down(KeyAction::Right)) s = Direction::Right;
  return s;
}
