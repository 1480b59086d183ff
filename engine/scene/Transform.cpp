/*
 * Keeps local pose as the source of truth and derives world values from it through the parent
 * chain. Setters change local values and call MarkDirty; localToWorldMatrix rebuilds a stale
 * matrix on the next read. World setters convert into the parent's space and go through the local
 * setters. Links are kept on both sides, in parent_ and in the parent's children_, so they must
 * change together.
 */
#include "engine/scene/Transform.hpp"

#include "engine/scene/SceneObject.hpp"

#include <algorithm>

namespace engine {

void Transform::MarkDirty() {
  ++s_changeCounter;
  if (worldDirty_) {
    // Already stale; descendants were marked when this one was.
    return;
  }
  // A stale transform has only stale descendants. Reads keep this true, since localToWorldMatrix
  // refreshes the parent before the child.
  worldDirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    const Matrix4 local = math::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Multiplies the quaternions up the chain instead of reading the matrix, where scale would be
// mixed in.
Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vector3& p) {
  // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion r = math::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the branch below multiplies on
    // the left, for world axes.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 dir = worldPoint - position();
  // A target at almost the same position gives no direction, so the rotation is left alone.
  if (glm::dot(dir, dir) < math::Epsilon) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion r = math::AngleAxis(degrees, axis);
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

// Counts the transform itself as its own child, which also makes SetParent refuse self-parenting.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Refuse cycles: an object cannot become a child of its own descendant.
  if (newParent && newParent->IsChildOf(*this)) return;
  // Read before Detach, while the old parent still contributes to the world pose.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Detach();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    // World scale 6 under a parent scale of 2 becomes local 3; an axis where the parent is 0 gets
    // 0, avoiding a division by zero.
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    localScale_ = Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                          parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                          parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
    // MarkDirty stops at a stale transform, so the flag is cleared to make it reach the
    // descendants.
    worldDirty_ = false;
    MarkDirty();
    SetRotation(worldRot);
    SetPosition(worldPos);
  } else {
    worldDirty_ = false;
    MarkDirty();
  }
  owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->sceneObject().name() == head) {
      if (slash == std::string_view::npos) return child;
      // When several children share a name, a failed search below one moves on to the next.
      if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
