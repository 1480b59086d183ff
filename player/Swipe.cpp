/*
 * Turns a swipe direction into its name, with "None" also covering a value outside the
 * enumerators.
 */
#include "player/Swipe.hpp"

const char* ToString(Swipe::SwipeDirection direction) {
  switch (direction) {
    case Swipe::SwipeDirection::Up:
      return "Up";
    case Swipe::SwipeDirection::Left:
      return "Left";
    case Swipe::SwipeDirection::Right:
      return "Right";
    case Swipe::SwipeDirection::None:
      return "None";
  }
  return "None";
}
