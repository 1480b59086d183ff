#pragma once
// How far in from each edge of a rectangle something reaches: the screen's
// notch, rounded corners and home bar, in pixels or in canvas units.
namespace engine {

struct EdgeInsets {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;

  bool IsZero() const { return top == 0.0f && right == 0.0f && bottom == 0.0f && left == 0.0f; }
  EdgeInsets Scaled(float x, float y) const { return {top * y, right * x, bottom * y, left * x}; }
  bool operator==(const EdgeInsets&) const = default;
};

}  // namespace engine
