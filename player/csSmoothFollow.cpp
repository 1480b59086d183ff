/*
 * Places the camera once a frame, either along a timed glide or behind its target with smoothed
 * yaw and distance. SetLerp begins the glide and raises TempData::InCutscene; Follow lowers it
 * when the glide ends and takes up the chase in that same call. The follow and a TargetWatch on
 * the target's object point at each other, and whichever dies first clears the other's pointer.
 */
#include "player/csSmoothFollow.hpp"

#include "core/TempData.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

class csSmoothFollow::TargetWatch : public engine::ComponentOf<TargetWatch> {
 public:
  TargetWatch() = default;
  // A copied object is not the follow's target.
  TargetWatch(const TargetWatch& other) : engine::ComponentOf<TargetWatch>(other) {}
  ~TargetWatch() override {
    // A watch the follow has already let go must not clear its newer target.
    if (follow && follow->watch_ == this) {
      follow->watch_ = nullptr;
      follow->target_ = nullptr;
    }
  }

  csSmoothFollow* follow = nullptr;
};

namespace {

// `current` moved towards `target` by `t` of the way along the shorter arc.
float LerpAngle(float current, float target, float t) {
  // From 350 to 10 the remainder is -340, corrected to +20, so t = 0.5 gives 360; the result isn't
  // wrapped back below 360.
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return current + delta * engine::math::Clamp01(t);
}

}  // namespace

// The copy gets the tuning but no target, watch or glide, so destroying it can't end the
// original's cutscene.
csSmoothFollow::csSmoothFollow(const csSmoothFollow& other)
    : engine::ComponentOf<csSmoothFollow>(other),
      TargetDistance(other.TargetDistance),
      m_Distance(other.m_Distance),
      MaxDistance(other.MaxDistance),
      height(other.height),
      rotationDamping(other.rotationDamping),
      distanceDamping(other.distanceDamping) {}

csSmoothFollow::~csSmoothFollow() {
  if (watch_) watch_->follow = nullptr;
  // A glide that can no longer end would hold the run forever.
  if (lerping) TempData::InCutscene = false;
}

engine::Transform* csSmoothFollow::target() const {
  // Destroyed this frame but not yet freed counts as gone already.
  if (target_ && target_->sceneObject().isDestroyed()) return nullptr;
  return target_;
}

void csSmoothFollow::SetLerp(const engine::Vector3& LerpPos, const engine::Vector3& Rotation) {
  lerpPos = LerpPos;
  lerpRot = engine::math::Euler(Rotation);
  startLerpPos = transform().position();
  startLerpRot = transform().rotation();
  lerping = true;
  lerpTime = 0.0f;
  TempData::InCutscene = true;
}

void csSmoothFollow::SetNewTarget(engine::Transform* camTarget) {
  // The old watch stays on its object with no follow, free to be picked up by a later call.
  if (watch_) {
    watch_->follow = nullptr;
    watch_ = nullptr;
  }
  target_ = camTarget;
  targetOffset = transform().position();
  if (!camTarget) return;
  // One watch per follow and target: setting the same target again reuses it.
  std::vector<TargetWatch*> watches;
  camTarget->sceneObject().GetComponents(watches);
  for (TargetWatch* w : watches) {
    // A watch serving another follow is passed over, so two cameras can share a target.
    if (!w->follow || w->follow == this) {
      watch_ = w;
      break;
    }
  }
  if (!watch_) watch_ = &camTarget->sceneObject().AddComponent<TargetWatch>();
  watch_->follow = this;
}

void csSmoothFollow::Start() { m_Distance = TargetDistance; }

void csSmoothFollow::LateUpdate() { Follow(engine::Time::deltaTime); }

void csSmoothFollow::Follow(float frameTime) {
  engine::Transform& self = transform();
  if (lerping) {
    lerpTime += frameTime;
    const float t = engine::math::Clamp01(lerpTime);
    self.SetPosition(startLerpPos + (lerpPos - startLerpPos) * t);
    self.SetRotation(engine::math::Slerp(startLerpRot, lerpRot, t));
    // Once a full second has passed, the chase below runs at once and, given a target, replaces
    // the glide's end pose.
    if (lerpTime < 1.0f) return;
    lerping = false;
    TempData::InCutscene = false;
  }

  engine::Transform* aim = target();
  if (!aim) return;
  const engine::Vector3 aimPoint = aim->position();
  // At 0.02 seconds a frame the default damping of 3 covers 6% of the remaining turn; pitch isn't
  // smoothed but comes from LookAt.
  const float yaw = LerpAngle(self.eulerAngles().y, aim->eulerAngles().y, rotationDamping * frameTime);
  m_Distance = engine::math::Lerp(m_Distance, TargetDistance, distanceDamping * frameTime);
  m_Distance = std::min(m_Distance, MaxDistance);

  const engine::Vector3 back = engine::math::Euler(0.0f, yaw, 0.0f) * engine::math::Forward;
  self.SetPosition(aimPoint - back * m_Distance + engine::Vector3(0.0f, height, 0.0f));
  self.LookAt(aimPoint);
}

void csSmoothFollow::Configure(const engine::JsonValue& json) {
  TargetDistance = json["TargetDistance"].AsFloat(TargetDistance);
  m_Distance = TargetDistance;
  MaxDistance = json["MaxDistance"].AsFloat(MaxDistance);
  height = json["height"].AsFloat(height);
  rotationDamping = json["rotationDamping"].AsFloat(rotationDamping);
  distanceDamping = json["distanceDamping"].AsFloat(distanceDamping);
}
