#pragma once
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Transform;
}

// The chase camera, on the main camera. Once a frame, after every update, it
// puts the camera behind and above its target and aims at it; at the start of
// a run it first glides from the menu view to the chase position.
class csSmoothFollow : public engine::ComponentOf<csSmoothFollow> {
 public:
  // Where the run-start glide ends.
  static constexpr engine::Vector3 RUN_START_POSITION{0.0f, 1.89f, -9.67848f};
  static constexpr engine::Vector3 RUN_START_ROTATION{12.54398f, 0.0f, 0.0f};  // Euler degrees

  csSmoothFollow() = default;
  csSmoothFollow(const csSmoothFollow& other);
  ~csSmoothFollow() override;

  // What the camera aims at; null when there is none or it was destroyed.
  engine::Transform* target() const;

  float TargetDistance = 0.6f;
  float m_Distance = 0.6f;
  float MaxDistance = 4.0f;
  float height = 5.0f;
  float rotationDamping = 3.0f;
  float distanceDamping = 5.0f;

  bool lerping = false;
  engine::Vector3 lerpPos{0.0f};
  engine::Quaternion lerpRot = engine::math::Identity();
  engine::Vector3 startLerpPos{0.0f};
  engine::Quaternion startLerpRot = engine::math::Identity();
  float lerpTime = 0.0f;
  engine::Vector3 targetOffset{0.0f};

  // A one-second glide from where the camera is now; the run waits for it.
  void SetLerp(const engine::Vector3& LerpPos, const engine::Vector3& Rotation);
  void SetNewTarget(engine::Transform* camTarget);

  // The frame's camera step; LateUpdate runs it.
  void Follow(float frameTime);

  // Fields "TargetDistance", "MaxDistance", "height", "rotationDamping",
  // "distanceDamping".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  class TargetWatch;
  friend class TargetWatch;

  engine::Transform* target_ = nullptr;
  // Sits on the target's object and forgets the target when it is freed, so
  // the follow never aims at a dangling transform after a run ends.
  TargetWatch* watch_ = nullptr;
};
