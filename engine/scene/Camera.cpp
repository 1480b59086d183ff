#include "engine/scene/Camera.hpp"

#include "engine/base/DetMath.hpp"
#include "engine/base/Screen.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Camera::aspect() {
  if (Screen::width <= 0 || Screen::height <= 0) return 1.0f;
  return static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
}

Vector2 Camera::HalfExtentAtUnitDepth() const {
  // A degenerate angle would divide by zero below; clamp it into a usable lens.
  const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  // Swipes are measured through the lens: the same bits on every platform.
  const float halfHeight = det::TanDegrees(fov * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Transform& t = transform();
  // Cameras are not scaled: only the pose counts.
  const Vector3 view = glm::inverse(t.rotation()) * (world - t.position());
  const Vector2 half = HalfExtentAtUnitDepth();
  // A point in the camera's plane has no projection; keep it at the centre
  // rather than produce infinities.
  const float depth = std::abs(view.z) < math::Epsilon ? math::Epsilon : view.z;
  const float nx = view.x / (depth * half.x);
  const float ny = view.y / (depth * half.y);
  return {(nx * 0.5f + 0.5f) * static_cast<float>(Screen::width),
          (ny * 0.5f + 0.5f) * static_cast<float>(Screen::height), view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.0f;
  const float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.0f;
  const Vector2 half = HalfExtentAtUnitDepth();
  const float nx = screen.x / w * 2.0f - 1.0f;
  const float ny = screen.y / h * 2.0f - 1.0f;
  const Vector3 view{nx * half.x * screen.z, ny * half.y * screen.z, screen.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * view;
}

Camera* Camera::main() {
  Scene* scene = Scene::Current();
  return scene ? scene->FindObjectOfType<Camera>() : nullptr;
}

void Camera::Configure(const JsonValue& json) {
  fieldOfView = json["fieldOfView"].AsFloat(fieldOfView);
  nearClipPlane = json["near"].AsFloat(nearClipPlane);
  farClipPlane = json["far"].AsFloat(farClipPlane);
}

}  // namespace engine
