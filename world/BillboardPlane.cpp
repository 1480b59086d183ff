#include "world/BillboardPlane.hpp"

#include "engine/scene/Scene.hpp"

BillboardPlane::BillboardPlane(const BillboardPlane& other)
    : ComponentOf<BillboardPlane>(other), CameraTransform(other.CameraTransform), rotated(other.rotated) {}

void BillboardPlane::Configure(const engine::JsonValue& json) { rotated = json["rotated"].AsBool(rotated); }

void BillboardPlane::Awake() { m_Transform = &transform(); }

void BillboardPlane::OnEnable() {
  // Looked for again each time it is shown (pooled models are shown anew on
  // every placement), so a camera made after the billboard is still found.
  if (CameraTransform) return;
  if (engine::SceneObject* camera = scene().Find(MainCameraName)) CameraTransform = &camera->transform();
}

void BillboardPlane::Update() {
  if (!CameraTransform) return;
  m_Transform->LookAt(CameraTransform->position());
  m_Transform->Rotate(rotated ? engine::Vector3(90.0f, 0.0f, 0.0f) : engine::Vector3(0.0f, 0.0f, 90.0f),
                      engine::Space::Self);
}
