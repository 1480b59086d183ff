#include "engine/render/CameraMatrices.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/Transform.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

CameraMatrices MatricesFor(const Camera& camera, float aspect) {
  const Transform& t = camera.transform();
  return MatricesFor(t.position(), t.rotation(), camera.fieldOfView, camera.nearClipPlane,
                     camera.farClipPlane, aspect);
}

CameraMatrices MatricesFor(const Vector3& position, const Quaternion& rotation, float fieldOfView,
                           float nearPlane, float farPlane, float aspect) {
  CameraMatrices m;
  m.position = position;
  // Cameras are not scaled: only the pose counts.
  m.view = glm::mat4_cast(glm::inverse(glm::normalize(rotation))) * glm::translate(Matrix4(1.0f), -position);
  const float fov = std::clamp(fieldOfView, 0.01f, 179.0f) * math::Deg2Rad;
  m.tanHalfFov = std::tan(fov * 0.5f);
  const float n = std::max(nearPlane, 1e-4f);
  const float f = std::max(farPlane, n * 1.001f);
  // GL looks down -z: mirror z between our view space and its eye space.
  const Matrix4 mirror = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
  m.viewProj = glm::perspective(fov, std::max(aspect, 1e-4f), n, f) * mirror * m.view;
  return m;
}

}  // namespace engine
