#pragma once
#include "engine/base/Math.hpp"
#include "player/Swipe.hpp"

#include <optional>

class InputManager;

// The default swipe recogniser, a plain object the input manager owns. It
// follows the first touch of the touch list, or the left mouse button when no
// finger is down, and raises taps and double taps through the input manager.
class SwipeController {
 public:
  // Screen axes (x right, y up), not normalised. Only Up, Left and Right are
  // consulted: nothing ever swipes down.
  struct GetCardinalDirections {
    static inline const engine::Vector2 Up{0.0f, 1.0f};
    static inline const engine::Vector2 Down{0.0f, -1.0f};
    static inline const engine::Vector2 Right{1.0f, 0.0f};
    static inline const engine::Vector2 Left{-1.0f, 0.0f};
    static inline const engine::Vector2 UpRight{1.0f, 1.0f};
    static inline const engine::Vector2 UpLeft{-1.0f, 1.0f};
    static inline const engine::Vector2 DownRight{1.0f, -1.0f};
    static inline const engine::Vector2 DownLeft{-1.0f, -1.0f};
  };

  static constexpr float doubleTapTime = 0.3f;
  // The depth in front of the camera at which touch swipes are measured.
  static constexpr float SwipeDepth = 2.0f;

  // Absent between gestures.
  std::optional<Swipe> currentSwipe;
  float tapTime = 0.0f;
  // Pixels; a shorter mouse drag is jitter, not a swipe.
  float MinSwipeLength = 5.0f;

  // The mouse gesture.
  engine::Vector2 firstPressPos{0.0f};
  engine::Vector2 secondPressPos{0.0f};
  engine::Vector2 currentSwipeVector{0.0f};
  // The mouse gesture's last result.
  static inline Swipe::SwipeDirection swipeDirection = Swipe::SwipeDirection::None;

  // Once per frame. Answers the swipe recognised this frame, or None.
  Swipe::SwipeDirection HandleControls(InputManager& inputManager);

  // The world distance between two screen points projected to SwipeDepth in
  // front of the main camera; without a camera, in front of a lens of
  // `fallbackFieldOfView` degrees. The same glass distance is a longer swipe
  // on a narrow lens or a small screen.
  static float WorldDistance(const engine::Vector3& a, const engine::Vector3& b, float fallbackFieldOfView);

 private:
  Swipe::SwipeDirection HandleTouch(InputManager& inputManager);
  Swipe::SwipeDirection HandleMouse(float distanceScale);

  // The first tap of a session has nothing to pair with, even within
  // doubleTapTime of the engine's start.
  bool hasTapped_ = false;
};
