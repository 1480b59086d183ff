/*
 * Moves the look-at target that the run camera follows. CreateNewCameraTarget makes the object,
 * UpdatePosition places it afresh each step from the rider's position, and UpdateLeanCamera then
 * shifts it sideways from there, so the lean has to come second. The height is smoothed through
 * playerHeight, prevGround and m_CurrentCameraHeight, which carry over from step to step. Without
 * a target these calls leave the scene alone.
 */
#include "player/GameCamera.hpp"

#include "core/TempData.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "player/csSmoothFollow.hpp"
#include "world/KitManagedObject.hpp"
#include "world/PoolingManager.hpp"

#include <algorithm>

namespace {

// Lerp rates per second for the camera height: 3.6 normally and 6 on a drop. A step of 0.02 s
// closes 7.2% or 12% of the gap.
constexpr float kLevelUpDamping = 6.0f * 0.6f;
constexpr float kDropDamping = 6.0f;

}  // namespace

// Defined here because the header only declares KitManagedObject, and destroying the unique_ptr
// needs the full type.
GameCamera::GameCamera() = default;
GameCamera::~GameCamera() = default;

void GameCamera::CreateNewCameraTarget(engine::Transform& PlayerTransform) {
  Cleanup();
  engine::SceneObject& lookat = PlayerTransform.sceneObject().scene().CreateObject("Camera Lookat");
  cameraTarget = std::make_unique<KitManagedObject>(lookat);
  cameraTran = &cameraTarget->transform();
  cameraTran->SetPosition(PlayerTransform.position() + TARGET_START_OFFSET);
}

void GameCamera::UpdatePosition(const engine::Vector3& Position, const engine::Quaternion& newRotation,
                                bool IsOnGround, float /*m_PlayerSlide*/, float dTime,
                                PlayerState /*currentState*/, csSmoothFollow* smoothFollow, bool /*inPipe*/,
                                bool /*onSlide*/) {
  if (!cameraTran) return;
  // Has to precede the Translate calls below, which move along the target's own axes.
  cameraTran->SetRotation(newRotation);
  camHeight = 0.0f;

  if (m_UsingCameraLevels) {
    float y = Position.y;
    // A jump and a ride over higher ground both hold the height; only the
    // ground the rider lands on, or drops to, moves the camera.
    bool dropping = false;
    // The flag from SetJumpUp is spent on one step and holds the last height even if IsOnGround is
    // still true.
    if (jumpUp) {
      y = playerHeight;
      jumpUp = false;
    } else if (IsOnGround) {
      playerHeight = prevGround = y;
    } else if (y >= prevGround) {
      // With the last ground at 2 and the rider at 3.5 in the air, the camera keeps aiming for 2.
      y = prevGround;
      playerHeight = prevGround;
    } else {
      // prevGround keeps its value, so the faster rate lasts until the rider lands or rises back
      // to it.
      playerHeight = y;
      dropping = true;
    }
    const float rate = dropping ? kDropDamping : kLevelUpDamping;
    m_CurrentCameraHeight = engine::math::Lerp(m_CurrentCameraHeight, y, rate * dTime);
  } else {
    m_CurrentCameraHeight = Position.y;
  }
  // Setting the position outright wipes out the last step's boost, aim and lean offsets, which
  // would otherwise add up.
  cameraTran->SetPosition({Position.x, m_CurrentCameraHeight, Position.z});

  // The super boost pushes the aim ahead, easing back over its last half
  // second; its start jolts the view, so reduced motion goes without it.
  const float boost = TempData::OptionReducedMotion ? 0.0f : TempData::SuperBoostTime;
  if (boost > 2.0f) {
    BoostMod = {0.0f, 0.0f, 0.8f};
  } else if (boost > 1.5f) {
    // Runs from 0.8 at 2.0 down to 0 at 1.5 without a jump at either end: at 1.75 it is 0.25 * 2 *
    // 0.8 = 0.4.
    BoostMod = {0.0f, 0.0f, (boost - 1.5f) * 2.0f * 0.8f};
  } else {
    BoostMod = engine::Vector3(0.0f);
  }
  cameraTran->Translate(BoostMod);

  // MAX_DUCK is negative, so max works as a floor: mods of -1.0 and -1.2 sum to -2.2 and are held
  // at -1.7, which puts the aim at 1.0 - 1.7 = -0.7.
  const float duck = std::max(slideMod + bridgeMod, MAX_DUCK);
  cameraTran->Translate({0.0f, AIM_UP + duck, AIM_FORWARD});

  currentFOV = engine::math::Lerp(currentFOV, runningFOV, dTime);
  // The follow sits on the main camera, so its lens is the one to set.
  if (!smoothFollow) return;
  if (auto* camera = smoothFollow->GetComponent<engine::Camera>()) camera->fieldOfView = currentFOV;
  // camHeight was zeroed at the top of the step, so this comes to 0.89.
  smoothFollow->height = camHeight + SMOOTH_START_HEIGHT;
}

void GameCamera::UpdateLeanCamera(float& lerpCameraX, float tilt, float step) {
  // The factor counts twice, in the goal and in the move: a steady tilt of 1 brings lerpCameraX to
  // 0.9 and shifts the target by 0.81. The value keeps easing even without a target.
  lerpCameraX = engine::math::Lerp(lerpCameraX, LEAN_FACTOR * tilt, LEAN_DAMPING * step);
  if (cameraTran)
    cameraTran->Translate(engine::math::Right * (LEAN_FACTOR * lerpCameraX), engine::Space::World);
}

void GameCamera::Cleanup() {
  if (!cameraTarget) return;
  // The wrapper is needed to reach the scene object, so recycling comes before the reset;
  // cameraTran points into the same object and is cleared with it.
  PoolingManager::Recycle(&cameraTarget->sceneObject());
  cameraTarget.reset();
  cameraTran = nullptr;
}

void GameCamera::UpdateCameraForHill(bool onHill, float dTime) {
  const float t = HILL_CAM_SPEED * dTime;
  currentHillTarget = engine::math::Lerp(currentHillTarget, onHill ? HILL_TARGET : engine::Vector3(0.0f), t);
  currentHillRotation =
      engine::math::Lerp(currentHillRotation, onHill ? HILL_CAMERA_ROTATION : engine::Vector3(0.0f), t);
}

void GameCamera::UpdateCameraForRampStart(bool atRampStart, float dTime) {
  currentRampStartTarget =
      engine::math::Lerp(currentRampStartTarget, atRampStart ? RAMP_START_TARGET : engine::Vector3(0.0f),
                         RAMP_START_CAM_SPEED * dTime);
}

void GameCamera::UpdateCameraForGrind(bool grinding, float dTime) {
  currentGrindRotation =
      engine::math::Lerp(currentGrindRotation, grinding ? GRIND_CAMERA_ROTATION : engine::Vector3(0.0f),
                         GRIND_CAM_ROTATION_SPEED * dTime);
  currentGrindHeight = engine::math::Lerp(currentGrindHeight, grinding ? GRIND_CAM_HEIGHT : 0.0f,
                                          GRIND_CAM_HEIGHT_SPEED * dTime);
}

void GameCamera::Translate(const engine::Vector3& delta) {
  // The shift lasts only until the next UpdatePosition sets the position again.
  if (cameraTran) cameraTran->Translate(delta, engine::Space::World);
}
