#include "player/SwipeController.hpp"

#include "engine/base/DetMath.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Camera.hpp"
#include "player/InputManager.hpp"

#include <algorithm>
#include <cmath>

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using Direction = Swipe::SwipeDirection;

float SwipeController::WorldDistance(const Vector3& a, const Vector3& b, float fallbackFieldOfView) {
  if (const engine::Camera* camera = engine::Camera::main()) {
    const Vector3 depth(0.0f, 0.0f, SwipeDepth);
    return glm::distance(camera->ScreenToWorldPoint(Vector3(a.x, a.y, 0.0f) + depth),
                         camera->ScreenToWorldPoint(Vector3(b.x, b.y, 0.0f) + depth));
  }
  // Both points lie on a plane facing the lens: pixels times the plane's
  // height over the screen's.
  const float fov = std::clamp(fallbackFieldOfView, 0.01f, 179.0f);
  const float planeHeight = 2.0f * SwipeDepth * engine::det::TanDegrees(fov * 0.5f);
  const float pixels = static_cast<float>(engine::Screen::height > 0 ? engine::Screen::height : 1);
  return glm::distance(Vector2(a), Vector2(b)) * planeHeight / pixels;
}

Direction SwipeController::HandleControls(InputManager& inputManager) {
  if (Input::touchCount() > 0) return HandleTouch(inputManager);
  return HandleMouse(inputManager.SwipeDistanceScale());
}

Direction SwipeController::HandleTouch(InputManager& inputManager) {
  const engine::Touch touch = Input::GetTouch(0);
  const float now = engine::Time::time;
  const Vector3 position(touch.position, 0.0f);

  if (touch.phase == TouchPhase::Began) {
    currentSwipe = Swipe{position, position, now, now};
    return Direction::None;
  }
  const bool ended = touch.phase == TouchPhase::Ended;
  const bool changed = touch.phase == TouchPhase::Moved || ended || touch.phase == TouchPhase::Canceled;
  if (!changed || !currentSwipe) return Direction::None;

  currentSwipe->swipeEndTime = now;
  currentSwipe->swipeEnd = position;
  const float distance =
      WorldDistance(currentSwipe->swipeStart, currentSwipe->swipeEnd, inputManager.CameraFieldOfView);

  if (distance >= Swipe::minSwipeDistance * inputManager.SwipeDistanceScale()) {
    const float dx = currentSwipe->swipeEnd.x - currentSwipe->swipeStart.x;
    const float dy = currentSwipe->swipeEnd.y - currentSwipe->swipeStart.y;
    if (std::fabs(dx) > std::fabs(dy)) {
      currentSwipe.reset();
      return dx > 0.0f ? Direction::Right : Direction::Left;
    }
    if (dy > 0.0f) {
      currentSwipe.reset();
      return Direction::Up;
    }
    // Downwards or back where it began: the same finger may still turn sideways.
    return Direction::None;
  }

  // A cancelled touch was taken away by the system, not lifted: no tap.
  if (ended) {
    inputManager.OnTouchTap(touch);
    if (hasTapped_ && now < tapTime + doubleTapTime) inputManager.OnTouchDoubleTap(touch);
    tapTime = now;
    hasTapped_ = true;
  }
  return Direction::None;
}

Direction SwipeController::HandleMouse(float distanceScale) {
  const Vector2 mouse(Input::mousePosition());
  if (Input::GetMouseButtonDown(0)) {
    firstPressPos = mouse;
  } else {
    swipeDirection = Direction::None;
  }
  if (!Input::GetMouseButtonUp(0)) return Direction::None;

  secondPressPos = mouse;
  currentSwipeVector = secondPressPos - firstPressPos;
  const float length = glm::length(currentSwipeVector);
  if (length < MinSwipeLength * distanceScale) return Direction::None;
  const Vector2 unit = length > 0.00001f ? currentSwipeVector / length : Vector2(0.0f);

  // A later test overrides an earlier one, so a drag up and to the left is
  // Left. Starts from None even when the button went down this same frame, so
  // a downward drag never hands back an older result.
  swipeDirection = Direction::None;
  if (glm::dot(unit, GetCardinalDirections::Up) > 0.25f) swipeDirection = Direction::Up;
  if (glm::dot(unit, GetCardinalDirections::Left) > 0.25f) swipeDirection = Direction::Left;
  if (glm::dot(unit, GetCardinalDirections::Right) > 0.25f) swipeDirection = Direction::Right;
  return swipeDirection;
}
