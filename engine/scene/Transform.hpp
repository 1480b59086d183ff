#pragma once
#include "engine/base/Math.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent.
// World values are derived and cached; changing a transform marks it and its
// descendants stale.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *owner_; }

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }

  Vector3 forward() const { return rotation() * math::Forward; }
  Vector3 right() const { return rotation() * math::Right; }
  Vector3 up() const { return rotation() * math::Up; }

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  // Turns so that forward points at `worldPoint`.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::Up);
  // Orbits `point` about `axis` (world space), turning the object with it.
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& other) const;
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return children_[index]; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform& root();

  // Grows whenever any transform's world pose changes; the physics queries
  // use it to notice that their cached boxes are stale.
  static std::uint64_t ChangeCounter() { return s_changeCounter; }

 private:
  friend class Scene;  // copies trees and unlinks freed objects wholesale

  void MarkDirty();
  void Detach();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_ = math::Identity();
  Vector3 localScale_{1.0f};
  mutable Matrix4 world_{1.0f};
  mutable bool worldDirty_ = true;

  static inline std::uint64_t s_changeCounter = 0;
};

}  // namespace engine
