#include "engine/physics/BoxCollider.hpp"

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

BoxCollider::BoxCollider(const BoxCollider& other)
    : ComponentOf(other), center_(other.center_), size_(other.size_), isTrigger_(other.isTrigger_) {
  ++s_existing;
}

void BoxCollider::RemapReferences(const CloneMap& /*map*/) {
  // A copy was just made (a pool growing): the world makes its room now
  // rather than on the frame the copy first comes into view.
  if (!scene().dormant()) scene().Extension<PhysicsWorld>().Reserve(s_existing);
}

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  if (world_) world_->MarkDirty();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  if (world_) world_->MarkDirty();
}

void BoxCollider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (world_) world_->TriggerChanged(*this);
}

OrientedBox BoxCollider::worldBox() const {
  const Transform& t = transform();
  OrientedBox box;
  box.center = t.TransformPoint(center_);
  const glm::mat3 r = glm::mat3_cast(glm::normalize(t.rotation()));
  for (int i = 0; i < 3; ++i) box.axis[i] = r[i];
  // The absolute value keeps mirrored objects valid: scale -2 with size 3 gives half size 3, not
  // -3.
  box.half = glm::abs(t.lossyScale() * size_) * 0.5f;
  return box;
}

void BoxCollider::Configure(const JsonValue& json) {
  center_ = ReadVector3(json["center"], center_);
  size_ = ReadVector3(json["size"], size_);
  isTrigger_ = json["trigger"].AsBool(isTrigger_);
  // Templates are configured before their copies exist; this is for the odd live one.
  if (world_) world_->MarkDirty();
}

void BoxCollider::OnEnable() {
  if (world_) return;
  world_ = &scene().Extension<PhysicsWorld>();
  world_->Add(*this);
}

void BoxCollider::OnDisable() { Leave(); }
void BoxCollider::OnDestroy() { Leave(); }

// Does nothing on a second call, so a destroy that follows a disable is harmless.
void BoxCollider::Leave() {
  if (!world_) return;
  world_->Remove(*this);
  world_ = nullptr;
}

}  // namespace engine
