#pragma once
// The one place where our left-handed, z-forward view meets GL's clip space.
#include "engine/base/Math.hpp"

namespace engine {

class Camera;

struct CameraMatrices {
  Matrix4 view{1.0f};      // world to camera, z forward as in the world
  Matrix4 viewProj{1.0f};  // world to GL clip space
  Vector3 position{0.0f};
  float tanHalfFov = 1.0f;  // vertical
};

CameraMatrices MatricesFor(const Camera& camera, float aspect);
CameraMatrices MatricesFor(const Vector3& position, const Quaternion& rotation, float fieldOfView,
                           float nearPlane, float farPlane, float aspect);

}  // namespace engine
