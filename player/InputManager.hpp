#pragma once
#include "engine/base/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Component.hpp"
#include "player/InputEvent.hpp"
#include "player/Swipe.hpp"
#include "player/SwipeController.hpp"

#include <array>
#include <cstddef>

// Reads the touches (the mouse where no finger is down, and the arrow keys as
// an extra) and raises swipes, taps and double taps as events. It runs first
// in the frame, so a swipe reaches the rider before the game manager's step.
//
// Two recognisers: SwipeController (the default) and an older one that adds
// up the finger's movement (useSwipeMethod1). Neither knows a downward swipe.
class InputManager : public engine::ComponentOf<InputManager> {
 public:
  using TouchEvent = InputEvent<const engine::Touch&>;
  using SwipeEvent = InputEvent<Swipe::SwipeDirection>;

  InputManager() = default;
  // Copies carry the configuration; handlers and gesture state start afresh.
  InputManager(const InputManager& other);

  // The input manager created last, while it lives; null when there is none.
  static InputManager* Instance() { return s_instance; }

  // Pixels the movement-adding recogniser needs before it calls a swipe.
  float MinXSwipeDelta = 20.0f;
  float MinYSwipeDelta = 20.0f;
  SwipeController swipeController;
  bool useSwipeMethod1 = false;
  // Degrees, vertically: the lens touch swipes are measured through while the
  // scene has no camera (the run camera holds 45).
  float CameraFieldOfView = 45.0f;

  TouchEvent TouchBegin;
  TouchEvent TouchMoved;
  TouchEvent TouchEnded;
  TouchEvent TouchTap;
  TouchEvent TouchDoubleTap;
  SwipeEvent TouchSwipe;

  virtual void OnTouchBegin(const engine::Touch& t) { TouchBegin.Raise(*this, t); }
  virtual void OnTouchMoved(const engine::Touch& t) { TouchMoved.Raise(*this, t); }
  virtual void OnTouchEnded(const engine::Touch& t) { TouchEnded.Raise(*this, t); }
  virtual void OnTouchTap(const engine::Touch& t) { TouchTap.Raise(*this, t); }
  virtual void OnTouchDoubleTap(const engine::Touch& t) { TouchDoubleTap.Raise(*this, t); }
  virtual void OnTouchSwipe(Swipe::SwipeDirection s) { TouchSwipe.Raise(*this, s); }

  // The queue of the movement-adding recogniser.
  int SwipeDataAvailable() const { return static_cast<int>(swipeCount_); }
  // The oldest queued swipe, taken off the queue; None when it is empty.
  Swipe::SwipeDirection GetSwipeData();
  void ClearSwipeData();

  // Reading clears it.
  bool HasDoubleTapped();

  // Classifies a movement in pixels for the movement-adding recogniser.
  Swipe::SwipeDirection DetectSwipe(engine::Vector2 swipePositionData) const;

  // What every swipe threshold is multiplied by for the sensitivity option,
  // 0.1 to 1: 1.5 - sensitivity, so the default 0.5 leaves them as they are
  // and 1 halves them. The option is TempData::OptionSensitivity; a 0 there
  // counts as not loaded, and the saved value read when this manager started
  // stands in. Values outside the range are clamped into it.
  float SwipeDistanceScale() const;
  static float SwipeDistanceScale(float sensitivity);

  void Configure(const engine::JsonValue& json) override;
  int executionOrder() const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr std::size_t kSwipeQueueCapacity = 16;
  static constexpr float kDoubleTapHold = 0.5f;

  void UpdateSwipeMethod1();
  void Enqueue(Swipe::SwipeDirection s);
  // The arrow key pressed this frame, as a swipe.
  static Swipe::SwipeDirection KeySwipe();

  // A ring; swipes are drained every frame, so it only ever holds a few.
  std::array<Swipe::SwipeDirection, kSwipeQueueCapacity> m_SwipeQueue{};
  std::size_t swipeHead_ = 0;
  std::size_t swipeCount_ = 0;
  bool warnedQueueFull_ = false;

  engine::Vector2 m_PositionTrack{0.0f};
  bool m_Tracking = true;
  bool m_HasDoubleTapped = false;
  float m_DoubleTapCountdown = 0.0f;
  int m_FirstTouchIndex = 0;
  float savedSensitivity_ = 0.5f;

  static inline InputManager* s_instance = nullptr;
};
