// The rider against what stands in its way: the frame's path sampled for
// pickups and obstacles, the forward probes and the side rays of a lane
// change.
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/SceneObject.hpp"
#include "player/GamePlayer.hpp"
#include "player/PlayerMovement.hpp"
#include "player/PlayerPowerups.hpp"
#include "track/GameManager.hpp"
#include "world/ObstacleOverride.hpp"
#include "world/SmashObstacle.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kForwardRayLength = 1000.0f;
// A hit this close to the ray's start is contact.
constexpr float kContactDistance = 0.2f;
constexpr float kPipeContactDistance = 0.1f;
// A lane change is under way while the lean is this far from its target.
constexpr float kLaneChangeGap = 0.15f;
// The lane-change probe looks this far ahead along world z.
constexpr engine::Vector3 kProbeAhead{0.0f, 0.0f, 0.9f};
// The forward probes sit higher while the bike rises, so a jump clears what
// it is clearing.
constexpr engine::Vector3 kRisingOffset{0.0f, kRider.risingProbe, 0.0f};
constexpr float kSideRayLength = 100.0f;
constexpr float kSideBlockDistance = kRider.sideBlockDistance;

const std::string kNoTag;

const std::string& ParentTag(const engine::Transform& t) {
  return t.parent() ? t.parent()->sceneObject().tag() : kNoTag;
}

}  // namespace

void GamePlayer::UpdateCollisions() {
  const engine::Vector3 c = PlayerTransform->position();
  if (restartSamplePath_) {
    m_PreviousPositionForCoinCalc = c;
    previousPlayerPos = engine::Vector3(0.0f);
    restartSamplePath_ = false;
  }
  // About one sample per 0.016 s of movement, so a fast rider cannot pass
  // a coin or an obstacle between two frames. The frame's end point is the
  // next frame's first sample.
  // Rounded to the nearest whole number, an exact half down.
  const int n = static_cast<int>(std::ceil(engine::Time::deltaTime / kSampleTime - 0.5f));
  const float increment = n > 1 ? 1.0f / static_cast<float>(n) : 1.0f;
  const engine::Vector3 from = m_PreviousPositionForCoinCalc;
  for (float f = 0.0f; f < 1.0f; f += increment) {
    const engine::Vector3 p = from + (c - from) * std::clamp(f, 0.0f, 1.0f);
    if (playerPowerups) {
      playerPowerups->UpdateCoins(p);
      playerPowerups->UpdateCoinRings(p);
      playerPowerups->UpdatePowerUpCollisions(p);
    }
    CalculateForwardCollisionForPosition(p);
    // A crash ends the ride at once; the rest of the path is not ridden.
    if (!PlayerTransform || currentPlayerState_ == PlayerState::Dead) break;
  }
  if (playerPowerups) playerPowerups->UpdatePowerups(engine::Time::deltaTime);
  m_PreviousPositionForCoinCalc = c;
  UpdateDistance();
}

void GamePlayer::RestartSamplePath() {
  previousPlayerPos = engine::Vector3(0.0f);
  if (PlayerTransform) {
    m_PreviousPositionForCoinCalc = PlayerTransform->position();
  } else {
    restartSamplePath_ = true;
  }
}

void GamePlayer::CalculateForwardCollisionForPosition(const engine::Vector3& playerPosition) {
  const engine::Vector3& p = playerPosition;
  if (TempData::IsSuperBoosting) return;
  // Several samples of one frame may reach an obstacle; the first one ends the ride.
  if (currentPlayerState_ == PlayerState::Dead || !playerMovement) return;

  engine::Scene& world = scene();
  const bool sliding = playerMovement->m_PlayerSlide > 0.0f;
  const int mask = sliding ? m_SlidingCollisionMask : m_ForwardCollisionMask;
  const engine::Vector3 rise =
      playerMovement->m_PlayerJumpVelocity > 0.0f ? kRisingOffset : engine::Vector3(0.0f);
  const engine::Vector3 forward = Vec3Forward();

  const bool isProtected =
      currentPlayerState_ == PlayerState::DeathRocket || currentPlayerState_ == PlayerState::SuperBoost ||
      TempData::InvincibilityTimeRemaining > 0.0f || TempData::SprintTimeRemaining > 0.0f;
  if (isProtected) {
    previousPlayerPos = p;
    engine::Transform* found =
        gameManager ? gameManager->CheckIfCollides(p + PLAYER_RAY_OFFSET + rise) : nullptr;
    if (!found && engine::Physics::Raycast(world, previousPlayerPos + PLAYER_RAY_OFFSET + rise, forward,
                                           kForwardRayLength, &m_FrontRayCast, mask)) {
      found = m_FrontRayCast.transform;
    }
    // A protected rider crashes into nothing, but still ducks under a bar ahead.
    if (found && ParentTag(*found) == "SlideStart" && StartSlide()) engine::Log::Info("slide start");
    return;
  }

  if (glm::dot(previousPlayerPos, previousPlayerPos) < 1e-10f) previousPlayerPos = p;

  // During a lane change only a hit that the destination side also finds is
  // a full one; otherwise the rider glances off.
  bool hitBoth = true;
  const float tilt = playerMovement->m_tilt;
  const float target = playerMovement->m_TargetTilt;
  if (std::fabs(tilt - target) > kLaneChangeGap) {
    const engine::Vector3& side = target < tilt ? PLAYER_RAY_OFFSET_LEFT : PLAYER_RAY_OFFSET_RIGHT;
    hitBoth = gameManager && gameManager->CheckIfCollides(p + side + kProbeAhead + rise) != nullptr;
  }

  const engine::Vector3 front = p + PLAYER_RAY_OFFSET;
  // The previous sample's distance to this one: a face nearer than that lies
  // between the two samples, where a fast rider would otherwise pass through it.
  const float stepLength = glm::distance(previousPlayerPos, front);
  if (engine::Transform* contact = gameManager ? gameManager->CheckIfCollides(front + rise) : nullptr) {
    CheckFrontRayTran(contact, true, hitBoth);
  } else if (engine::Physics::Raycast(world, previousPlayerPos + PLAYER_RAY_OFFSET + rise, forward,
                                      kForwardRayLength, &m_FrontRayCast, mask)) {
    if (m_FrontRayCast.distance < kContactDistance ||
        glm::distance(m_FrontRayCast.point, front) < stepLength) {
      CheckFrontRayTran(m_FrontRayCast.transform, true, hitBoth);
    }
  }

  if (sliding && currentPlayerState_ != PlayerState::Dead) {
    engine::RaycastHit pipeHit;
    if (engine::Physics::Raycast(world, previousPlayerPos + PLAYER_RAY_OFFSET, forward, kForwardRayLength,
                                 &pipeHit, m_ForwardCollisionMask) &&
        (pipeHit.distance < kPipeContactDistance || glm::distance(pipeHit.point, front) < stepLength) &&
        ParentTag(*pipeHit.transform) == "Pipe") {
      inPipe = true;
      pipeCollider = pipeHit.collider;
    }
  }

  previousPlayerPos = p;
}

void GamePlayer::CheckFrontRayTran(engine::Transform* frontRayTran, bool canHarm, bool hitBoth) {
  if (!frontRayTran) return;
  engine::SceneObject& hitObject = frontRayTran->sceneObject();
  engine::Transform* parent = frontRayTran->parent();
  const std::string& parentTag = ParentTag(*frontRayTran);

  bool harmful = false;
  if (hitObject.CompareTag("Spring")) {
    Spring();
  } else if (IsOnGround() && parentTag == "Pipe") {
    inPipe = true;
    pipeCollider = hitObject.GetComponent<engine::BoxCollider>();
  } else if (parentTag == "SlideStart") {
    StartSlide();
  } else {
    harmful = canHarm;
  }

  const bool harmless = hitObject.CompareTag("HarmlessObstacle");
  if (!harmless && hitBoth) {
    // The collider's parent is the obstacle: it may fall over, and it says
    // how the rider falls.
    deathAnim = AnimationType::DEFAULT;
    obsHitSound = HitSound::DEFAULT;
    if (parent) {
      engine::SceneObject& obstacle = parent->sceneObject();
      if (auto* smash = obstacle.GetComponent<SmashObstacle>()) smash->OnHit(true);
      if (auto* hitRules = obstacle.GetComponent<ObstacleOverride>()) {
        deathAnim = hitRules->animationToPlay;
        obsHitSound = hitRules->hitSoundToPlay;
      }
    }
  } else if (harmless || hitObject.CompareTag("Grind")) {
    return;
  }

  if (!harmful) return;
  if (hitBoth) {
    KillPlayer(false, &hitObject, false);
  } else {
    Stumble(true, true);
  }
}

bool GamePlayer::SideRayBlocked(const engine::Vector3& pos, const engine::Vector3& direction) const {
  engine::RaycastHit hit;
  engine::Scene& s = scene();
  bool found = engine::Physics::Raycast(s, pos + PLAYER_RAY_OFFSET_SIDE, direction, kSideRayLength, &hit,
                                        m_SideCheckCollisionMask);
  if (!found) {
    found = engine::Physics::Raycast(s, pos + PLAYER_RAY_OFFSET_SIDE2, direction, kSideRayLength, &hit,
                                     m_SideCheckCollisionMask);
  }
  return found && hit.distance < kSideBlockDistance;
}

void GamePlayer::CheckLeft(const engine::Vector3& pos) {
  if (!SideRayBlocked(pos, Vec3Left())) return;
  if (m_MovingLeft && playerMovement) playerMovement->m_TargetTilt += PlayerMovement::kLane;
  Stumble(true, true);
  checkSides = false;
}

void GamePlayer::CheckRight(const engine::Vector3& pos) {
  if (!SideRayBlocked(pos, Vec3Right())) return;
  if (!m_MovingLeft && playerMovement) playerMovement->m_TargetTilt -= PlayerMovement::kLane;
  Stumble(false, true);
  checkSides = false;
}
