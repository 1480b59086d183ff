// The rider against what stands in its way, and the ways a ride ends: the
// crash, drowning and the death rocket.
#include "core/GameConstants.hpp"
#include "core/GameManager.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/SceneObject.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/IMenuManagerHooks.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "services/GameHaptics.hpp"
#include "track/stCell.hpp"
#include "world/ObstacleOverride.hpp"
#include "world/SmashObstacle.hpp"

#include <cmath>
#include <cstdint>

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
constexpr float kSpringJump = kRider.springFactor;

const std::string kNoTag;

const std::string& ParentTag(const engine::Transform& t) {
  return t.parent() ? t.parent()->sceneObject().tag() : kNoTag;
}

}  // namespace

void GamePlayer::CalculateForwardCollisionForPosition(const engine::Vector3& playerPosition) {
  const engine::Vector3& p = playerPosition;
  if (TempData::IsSuperBoosting) return;
  // Several samples of one frame may reach an obstacle; the first one ends the ride.
  if (m_CurrentPlayerState == PlayerState::Dead || !playerMovement) return;

  engine::Scene& world = scene();
  const bool sliding = playerMovement->m_PlayerSlide > 0.0f;
  const int mask = sliding ? m_SlidingCollisionMask : m_ForwardCollisionMask;
  const engine::Vector3 rise = playerMovement->m_PlayerJumpVelocity > 0.0f ? kRisingOffset : engine::Vector3(0.0f);
  const engine::Vector3 forward = Vec3Forward();

  const bool isProtected = m_CurrentPlayerState == PlayerState::DeathRocket ||
                           m_CurrentPlayerState == PlayerState::SuperBoost ||
                           TempData::InvincibilityTimeRemaining > 0.0f || TempData::SprintTimeRemaining > 0.0f;
  if (isProtected) {
    previousPlayerPos = p;
    engine::Transform* found = gameManager ? gameManager->CheckIfCollides(p + PLAYER_RAY_OFFSET + rise) : nullptr;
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
    if (m_FrontRayCast.distance < kContactDistance || glm::distance(m_FrontRayCast.point, front) < stepLength) {
      CheckFrontRayTran(m_FrontRayCast.transform, true, hitBoth);
    }
  }

  if (sliding && m_CurrentPlayerState != PlayerState::Dead) {
    engine::RaycastHit pipeHit;
    if (engine::Physics::Raycast(world, previousPlayerPos + PLAYER_RAY_OFFSET, forward, kForwardRayLength, &pipeHit,
                                 m_ForwardCollisionMask) &&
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
    if (canSpring) {
      ApplyJumpForce(false, kSpringJump);
      canSpring = false;
      routines().Start(ResetSpring());
    }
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

void GamePlayer::KillPlayer(bool forceDeath, engine::SceneObject* hitObject, bool instantKill) {
  const bool alreadyDown = m_CurrentPlayerState == PlayerState::Dead;
  // One ride ends once: later hits of the same frame, or a landing in water
  // during the crash, change nothing.
  if (alreadyDown && !forceDeath) return;

  stCell* cell = TempData::PlayerCurrentCell;
  if (m_CurrentPlayerState == PlayerState::DeathRocket && !forceDeath && !instantKill) {
    // The rocket ploughs on: what stood here goes, the track ahead is new.
    if (cell) cell->RemoveObstacles();
    if (gameManager) gameManager->DestroyAndCreate(false, false);
    if (playerMovement) playerMovement->m_PlayerSlide = 0.0f;
    return;
  }

  // The ridden part of this cell; the cell's full 25 comes only on leaving it.
  // A rider already down was credited when it fell.
  if (!alreadyDown) {
    m_CrashCellCredit = static_cast<int>(TempData::PlayerTimer * static_cast<float>(GameConstants::DistancePerTile));
    TempData::DistanceThisRun += m_CrashCellCredit;
  }

  if (forceDeath) {
    StopRideEndRoutines();
    // A rider already down has had its ride recorded.
    if (!alreadyDown) RecordRideEnd(RunEndReason::Quit, nullptr);
    m_RunEnd = m_RideEnd;
    ResetPlayerData();
    CleanupPlayerObjects();
    return;
  }

  GameHaptics::Crash();
  if (instantKill || !playerMovement || !playerMovement->CheckDeathRocket(m_CurrentPlayerState, playerAnim.get())) {
    RecordRideEnd(instantKill ? RunEndReason::Drown : RunEndReason::Crash, hitObject);
    m_DeathSequence = routines().Start(PlayDeathAnimation());
    return;
  }

  // The state is DeathRocket now, so the growth lays empty straights.
  RecordRideEnd(RunEndReason::Rocket, hitObject);
  m_DeathSequence = routines().Start(StartRocketUp());
  if (cell) cell->RemoveObstacles();
  if (gameManager) gameManager->DestroyAndCreate(false, false);
}

void GamePlayer::Drown(const engine::RaycastHit& hit) {
  if (m_CurrentPlayerState == PlayerState::Dead) return;
  deathAnim = AnimationType::SWIM;
  SetShadowVisible(false);
  KillPlayer(false, hit.sceneObject, true);
  for (engine::SceneObject* splash : SplashParticles) {
    if (!splash) continue;
    splash->transform().SetPosition(hit.point);
    // Restarting the object replays its effect from the start.
    splash->SetActive(false);
    splash->SetActive(true);
  }
}

engine::Routine GamePlayer::CountRunTime(float seconds, bool& inRun) {
  inRun = true;
  // The frame that starts the wait is not part of it.
  const std::int64_t startFrame = engine::Time::frameCount;
  float counted = 0.0f;
  while (counted < seconds) {
    co_await engine::EndOfFrame{};
    if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) {
      inRun = false;
      co_return;
    }
    const bool paused = TempData::GameState == GameState::Pause || TempData::IsPaused;
    if (engine::Time::frameCount != startFrame && !paused) counted += engine::Time::deltaTime;
  }
}

engine::Routine GamePlayer::PlayDeathAnimation() {
  SetShadowVisible(false);
  m_CurrentPlayerState = PlayerState::Dead;
  if (playerAnim) playerAnim->PlayDeathAnim(deathAnim);
  if (gameManager) gameManager->StopObstacleMovement();

  bool inRun = true;
  co_await CountRunTime(kCrashTime, inRun);
  if (!inRun) co_return;
  EndOfRide();
}

engine::Routine GamePlayer::StartRocketUp() {
  rocketSpeed = 4.0f;
  bool inRun = true;
  co_await CountRunTime(kRocketLaunchTime, inRun);
  if (!inRun) co_return;
  m_DeathSequence = routines().Start(EndRocket());
  if (playerMovement) playerMovement->m_PlayerJumpVelocity = kRocketLaunchVelocity;
}

engine::Routine GamePlayer::EndRocket() {
  bool inRun = true;
  co_await CountRunTime(kRocketRideTime, inRun);
  if (!inRun) co_return;

  rocketSpeed = kRocketSlowSpeed;
  co_await CountRunTime(kRocketSlowTime, inRun);
  if (!inRun) co_return;

  // Sinks at a constant rate: in the rocket gravity acts only while rising.
  if (playerMovement) playerMovement->m_PlayerJumpVelocity = GameConstants::PlayerFallGravity;
  co_await CountRunTime(kRocketSinkTime, inRun);
  if (!inRun) co_return;

  m_CurrentPlayerState = PlayerState::Dead;
  // The ride was recorded at the hit; it ends here, with what the rocket earned.
  if (!m_Rides.empty()) {
    RideRecord& ride = m_Rides.back();
    ride.distance = TempData::DistanceThisRun;
    ride.score = TempData::ScoreThisRun;
    ride.coins = TempData::CoinsCollectedOnRun;
  }
  co_await CountRunTime(kCrashTime, inRun);
  if (!inRun) co_return;
  EndOfRide();
}

void GamePlayer::EndOfRide() {
  if (TempData::IsResurrectionActive || TempData::IsSuperResurrectionActive) {
    // Down again within a revive's grace: up again at once, free.
    if (TempData::PlayerCurrentCell) TempData::PlayerCurrentCell->RezUsedOnCell = true;
    OnMenuResurrect();
  } else if (TempData::IsInTutorial || !GameConstants::UsingGems()) {
    SendToDeathMenu();
  } else {
    OpenResurrectionPrompt();
  }
}

void GamePlayer::SendToDeathMenu() {
  // The run closes once: saving twice would pay its coins twice.
  if (TempData::GameState == GameState::Death) return;
  StopRideEndRoutines();
  if (gameManager) gameManager->StopObstacleSounds();
  ResetPlayerData();
  TempData::GameState = GameState::Death;
  m_CurrentPlayerState = PlayerState::Dead;
  CleanupPlayerObjects();
  SavePlayerData();
  // The run's coins raise the balance in memory only; they go into this flush
  // so that closing the app at the game-over popup keeps them.
  SaveData::SaveCoins();
  SaveData::SaveAll();
  m_RunEnd = m_RideEnd;
  ++m_RunsClosed;
  menus().OnGameOverMenuShow();
}

void GamePlayer::StopRideEndRoutines() {
  routines().Stop(m_DeathSequence);
  routines().Stop(m_ReviveWait);
  m_DeathSequence = {};
  m_ReviveWait = {};
}
