#include "engine/base/Math.hpp"

#include "engine/base/DetMath.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  // In degrees all the way, so that quarter and half turns come out exact.
  const det::SinCos half = det::SinCosDegrees(degrees * 0.5f);
  return Quaternion(half.cos, glm::normalize(axis) * half.sin);
}

Quaternion Euler(const Vector3& degrees) {
  // Applied z, then x, then y: the y rotation is the outermost factor.
  return AngleAxis(degrees.y, Up) * AngleAxis(degrees.x, Right) * AngleAxis(degrees.z, Forward);
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod can leave 360 - tiny; fold values that round to a full turn back to 0.
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];
  float x, y, z;
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  x = det::Asin(sx);
  if (std::abs(sx) < 0.99999f) {
    y = det::Atan2(m[2][0], m[2][2]);
    z = det::Atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the z turn into y.
    y = det::Atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::dot(forward, forward) < Epsilon) return Identity();
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < Epsilon) {
    // Looking straight along `up`: any right vector perpendicular to f will do.
    r = glm::cross(std::abs(f.x) < 0.9f ? Right : Up, f);
  }
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 basis;
  basis[0] = r;
  basis[1] = u;
  basis[2] = f;
  return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t) {
  Quaternion end = to;
  float cosTheta = glm::dot(from, to);
  if (cosTheta < 0.0f) {
    end = -to;
    cosTheta = -cosTheta;
  }
  // Nearly the same rotation: sin(theta) would divide by almost nothing.
  if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
    return Quaternion(glm::mix(from.w, end.w, t), glm::mix(from.x, end.x, t), glm::mix(from.y, end.y, t),
                      glm::mix(from.z, end.z, t));
  }
  const float theta = det::Acos(cosTheta);
  return (det::Sin((1.0f - t) * theta) * from + det::Sin(t * theta) * end) / det::Sin(theta);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-5f);
}

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}

}  // namespace engine::math
