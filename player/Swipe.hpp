#pragma once
#include "engine/base/Math.hpp"

#include <cstdint>

// One touch gesture of the default recogniser, from touch-down until it
// becomes a swipe. Points are screen pixels (z stays 0), times engine seconds.
struct Swipe {
  // There is no downward value: a slide is only ever started by the track.
  enum class SwipeDirection : std::uint8_t { Up = 0, Left = 1, Right = 2, None = 3 };

  // World units, measured at depth 2 in front of the main camera.
  static constexpr float minSwipeDistance = 0.08f;

  engine::Vector3 swipeStart{0.0f};
  engine::Vector3 swipeEnd{0.0f};
  float swipeStartTime = 0.0f;
  float swipeEndTime = 0.0f;
};

const char* ToString(Swipe::SwipeDirection direction);
