#pragma once
// What a camera sees, as data: the renderer reads it, game code sets it.
// Screen points are in pixels of the current Screen, origin at the bottom
// left (as input positions are); their z is the depth in world units along
// the camera's view axis.
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Camera final : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // Width over height of the screen; 1 while the screen has no size.
  static float aspect();

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  // The first camera on an active object of the current scene, or null.
  static Camera* main();

  // Fields "fieldOfView", "near", "far".
  void Configure(const JsonValue& json) override;

 private:
  // Half the view's extent at depth 1, horizontally and vertically.
  Vector2 HalfExtentAtUnitDepth() const;
};

}  // namespace engine
