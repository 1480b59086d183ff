#pragma once
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"

#include <memory>

namespace engine {
class Transform;
}
class KitManagedObject;
class csSmoothFollow;

// The run camera's look-at target ("Camera Lookat"), owned by the player
// controller for one run. Every movement step puts it 1 above and 0.4 ahead
// of the rider on the centre line, with its height smoothed so that jumps do
// not bob the camera; the follow on the main camera aims at it.
class GameCamera {
 public:
  static constexpr engine::Vector3 HILL_TARGET{-0.34f, -0.06f, 1.58f};
  static constexpr engine::Vector3 HILL_CAMERA_ROTATION{0.0f, -13.0f, 0.0f};
  static constexpr engine::Vector3 RAMP_START_TARGET{0.0f, -1.3f, 0.0f};
  static constexpr engine::Vector3 GRIND_CAMERA_ROTATION{0.0f, 5.0f, 0.0f};
  static constexpr float GRIND_CAM_HEIGHT = 0.5f;
  static constexpr float runningFOV = 45.0f;
  static constexpr float flyingFOV = 65.0f;
  static constexpr float HILL_CAM_SPEED = 3.0f;
  static constexpr float RAMP_START_CAM_SPEED = 1.0f;
  static constexpr float GRIND_CAM_ROTATION_SPEED = 3.0f;
  static constexpr float GRIND_CAM_POS_SPEED = 1.0f;
  static constexpr float GRIND_CAM_HEIGHT_SPEED = 1.0f;
  // The follow's height above the target during a run.
  static constexpr float SMOOTH_START_HEIGHT = 0.89f;
  // Where the target starts relative to the rider.
  static constexpr engine::Vector3 TARGET_START_OFFSET{0.0f, 0.25f, -0.1f};
  // The aim point in the target's own axes: ahead of and above the rider.
  static constexpr float AIM_FORWARD = 0.4f;
  static constexpr float AIM_UP = 1.0f;
  static constexpr float MAX_DUCK = -1.7f;
  static constexpr float LEAN_FACTOR = 0.9f;
  static constexpr float LEAN_DAMPING = 8.0f;

  GameCamera();
  ~GameCamera();
  GameCamera(const GameCamera&) = delete;
  GameCamera& operator=(const GameCamera&) = delete;

  std::unique_ptr<KitManagedObject> cameraTarget;
  engine::Transform* cameraTran = nullptr;
  float playerHeight = 0.0f;
  float prevGround = 0.0f;
  float m_CurrentCameraHeight = 0.0f;
  bool jumpUp = false;
  engine::Vector3 BoostMod{0.0f};
  float slideMod = 0.0f;
  float bridgeMod = 0.0f;
  float currentFOV = runningFOV;
  float camHeight = 0.0f;
  bool m_UsingCameraLevels = true;

  // Current values of the hill, ramp-start and grind moves; nothing applies them.
  engine::Vector3 currentHillTarget{0.0f};
  engine::Vector3 currentHillRotation{0.0f};
  engine::Vector3 currentRampStartTarget{0.0f};
  engine::Vector3 currentGrindRotation{0.0f};
  float currentGrindHeight = 0.0f;

  // A new empty "Camera Lookat" in the rider's scene, a little above and
  // behind the rider. A target left from before is destroyed first.
  void CreateNewCameraTarget(engine::Transform& PlayerTransform);

  // One movement step. `Position` is the rider's position on the centre line.
  // The slide amount, state, pipe and slide flags are not used.
  void UpdatePosition(const engine::Vector3& Position, const engine::Quaternion& newRotation, bool IsOnGround,
                      float m_PlayerSlide, float dTime, PlayerState currentState,
                      csSmoothFollow* smoothFollow, bool inPipe, bool onSlide);

  // The lane lean, right after UpdatePosition: `lerpCameraX` (the player's)
  // follows 0.9 of the lean `tilt` with a short lag and the target moves
  // 0.9 of it along world x.
  void UpdateLeanCamera(float& lerpCameraX, float tilt, float step);

  // Destroys the target (nothing when there is none).
  void Cleanup();

  // Unused moves, kept with the constants they belong to.
  void UpdateCameraForHill(bool onHill, float dTime);
  void UpdateCameraForRampStart(bool atRampStart, float dTime);
  void UpdateCameraForGrind(bool grinding, float dTime);
  void SetJumpUp() { jumpUp = true; }
  void Translate(const engine::Vector3& delta);
};
