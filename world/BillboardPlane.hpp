#pragma once
#include "engine/scene/Component.hpp"

namespace engine {
class Transform;
}

// A flat sprite that keeps facing the camera: it looks at the camera, then
// tips its plane up to face it.
class BillboardPlane : public engine::ComponentOf<BillboardPlane> {
 public:
  // The object the game's camera lives on.
  static constexpr const char* MainCameraName = "Main Camera";

  BillboardPlane() = default;
  BillboardPlane(const BillboardPlane& other);

  // Found by name when the billboard is shown, unless set beforehand.
  engine::Transform* CameraTransform = nullptr;
  // Tip about the own x axis when true, about the own z axis when false.
  bool rotated = true;

  // Field "rotated" (bool).
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Transform* m_Transform = nullptr;
};
