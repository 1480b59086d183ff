// The frame step: the run speed, the rider's place along the cell and on
// the ground, the camera lean, the shadow, stumbles and the distance count.
#include "core/GameConstants.hpp"
#include "core/IMenuManagerHooks.hpp"
#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/SceneObject.hpp"
#include "persistence/SaveData.hpp"
#include "player/GameCamera.hpp"
#include "player/GamePlayer.hpp"
#include "player/GameStateChecks.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "player/PlayerPowerups.hpp"
#include "player/csSmoothFollow.hpp"
#include "track/GameManager.hpp"
#include "track/stCell.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Moves the rider forward once per game frame and keeps the camera, shadow and effects with it.
// OnUpdate calls UpdatePlayer, which cuts the frame into short steps; each step sets the speed and
// advances TempData::PlayerTimer, then turns that timer into a place along the current cell. Pipe,
// collision, tutorial and stumble checks follow once per frame, on the final position. Movement or
// a collision can end the ride and take the model away, so PlayerTransform has to be tested again
// after such calls.
constexpr engine::Vector3 kDown{0.0f, -1.0f, 0.0f};
constexpr float kShadowRayLength = 100.0f;
constexpr float kShadowLift = 0.01f;
constexpr float kDeadDropSpeed = 3.0f;
constexpr float kDeadRayBack = 1.0f;
constexpr float kStumbleJitter = 3.0f;
constexpr float kStumbleJitterRate = 15.0f;
// Despite its name, this distance decides when the starting consumables are hidden and when the
// follow camera gets its rotation damping.
constexpr int kPauseButtonDistance = 30;
constexpr float kFollowRotationDamping = 5.0f;
constexpr float kFollowDistanceDamping = 6.0f;
constexpr float kFollowDistance = 4.0f;
constexpr engine::Vector3 kCoinParticleOffset{0.0f, 0.05f, 0.0f};
constexpr engine::Vector3 kCoinParticleTurn{320.0f, 50.0f, 180.0f};

// fmod keeps the sign of its input, so negative results are moved up one turn: -30 gives 330, and
// 725 gives 5.
float NonNegativeDegrees(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// The rotation that turns world up onto `normal`.
engine::Quaternion UpTo(const engine::Vector3& normal) {
  // Adding 1 to the dot product gives the half-angle quaternion without trigonometry. For a normal
  // at 90 degrees, d is 0 and the axis has length 1, so normalizing gives w = 0.707, the cosine of
  // 45 degrees. The normal must not be zero.
  const engine::Vector3 n = glm::normalize(normal);
  const float d = glm::dot(engine::math::Up, n);
  // Near the opposite direction both 1 + d and the cross product shrink to zero, leaving nothing
  // to normalize, so a half turn about a fixed sideways axis is used.
  if (d < -0.9999f) return engine::math::AngleAxis(180.0f, engine::math::Right);
  const engine::Vector3 axis = glm::cross(engine::math::Up, n);
  return glm::normalize(engine::Quaternion(1.0f + d, axis.x, axis.y, axis.z));
}

using game_state::GameIsPausedState;

}  // namespace

void GamePlayer::OnUpdate() {
  // The hide call repeats on every frame past the distance, so the menu hook must tolerate being
  // called again.
  if (m_CameraSmoothFollow) {
    if (TempData::DistanceThisRun >= kPauseButtonDistance) {
      menus_->OnHideStartingConsumables();
      m_CameraSmoothFollow->rotationDamping = kFollowRotationDamping;
    }
    m_CameraSmoothFollow->distanceDamping = kFollowDistanceDamping;
  } else if (TempData::DistanceThisRun >= kPauseButtonDistance) {
    menus_->OnHideStartingConsumables();
  }

  if (!PlayerTransform || !playerMovement) return;
  UpdatePlayer();
  if (!PlayerTransform) return;  // the ride ended and the model went with it

  TempData::PlayerPosition = PlayerTransform->position();
  if (m_CoinParticlesTransform) {
    m_CoinParticlesTransform->SetPosition(PlayerTransform->position() + kCoinParticleOffset);
    const engine::Vector3 e = PlayerTransform->eulerAngles();
    m_CoinParticlesTransform->SetEulerAngles(
        engine::Vector3(NonNegativeDegrees(e.x), NonNegativeDegrees(e.y), NonNegativeDegrees(e.z)) +
        kCoinParticleTurn);
  }
  if (m_CameraSmoothFollow) m_CameraSmoothFollow->TargetDistance = kFollowDistance;
  // IsOnGround also ends the ground trail when the rider is in the air, so this call matters
  // beyond the animation.
  if (playerAnim) playerAnim->CheckRightAnimationPlaying(IsOnGround(), currentPlayerState_);

  if (currentPlayerState_ != PlayerState::Dead && TempData::CoinSprintTime > 0.0f && playerPowerups) {
    playerPowerups->CreateCoinRings();
  }
}

void GamePlayer::UpdatePlayer() {
  // An open revive prompt freezes the rider completely: even the fall of a dead model and the
  // revive timers wait.
  if (m_IsInResurrectionMenu) return;
  if (currentPlayerState_ == PlayerState::Dead) {
    DropToGround();
    return;
  }
  // Long frames are ridden in short steps so no ground feature is skipped.
  float remaining = engine::Time::deltaTime;
  // What rounding leaves over after the last whole step is not a step.
  constexpr float kNoStep = 1e-6f;
  // A 0.04 s frame runs as two steps of 1/60 s and one of about 0.0067 s. A zero-length frame runs
  // none, but the checks after the loop still happen.
  while (remaining > kNoStep) {
    const float step = std::min(remaining, kMaxStep);
    remaining -= step;
    UpdateRunSpeed(step);
    UpdatePosition(step);
    if (!PlayerTransform) return;
  }
  // Both the last collision sample and the present position must be inside the pipe; either one
  // outside it clears inPipe.
  if (inPipe) {
    CheckInPipe(previousPlayerPos);
    CheckInPipe(PlayerTransform->position());
  }
  UpdateCollisions();
  if (!PlayerTransform) return;
  if (playerAnim) playerAnim->UpdateAnimationSpeeds(playerUpdateTimeMultiplier_);
  UpdateTutorial();
  UpdateStumble();
  UpdateResurrectionTimers();
}

// Speed rises in a straight line from MinSpeed, reaching the midpoint to MaxSpeed at half of
// TimeTillMaxSpeed. The clamp needs top to be no lower than MinSpeed, which limits how small
// RelaxedSpeedShare may be.
float GamePlayer::BaseRunSpeed(float secondsRiding, bool relaxed) {
  // A relaxed run climbs the same slope but stops short of the top speed.
  const float top =
      relaxed ? GameConstants::MaxSpeed * GameConstants::RelaxedSpeedShare : GameConstants::MaxSpeed;
  return std::clamp(GameConstants::MinSpeed + secondsRiding *
                                                  (GameConstants::MaxSpeed - GameConstants::MinSpeed) /
                                                  GameConstants::TimeTillMaxSpeed,
                    GameConstants::MinSpeed, top);
}

void GamePlayer::UpdateRunSpeed(float step) {
  // Pauses and cutscenes stop speed, boost, progress and score together. The base speed is written
  // afresh each step before boostMult_ is applied, so the boost does not compound.
  if (!GameIsPausedState() && !TempData::InCutscene) {
    if (SaveData::CompletedTutorial()) {
      timeRunning += step;
      TempData::PlayerRunSpeed = BaseRunSpeed(timeRunning, TempData::RelaxedRun);
    } else {
      TempData::PlayerRunSpeed = tutorialMult * GameConstants::MinSpeed;
    }

    float target = 1.0f;
    // The share of the gap to the target that this step closes. At 1/60 s steps, about 63 percent
    // of the gap is gone after one second; the 0.3 factor below makes that about 26 percent.
    float fraction = std::clamp(step, 0.0f, 1.0f);
    if (currentPlayerState_ == PlayerState::SuperBoost) {
      // Below 7 the target returns to 1 while the state is still SuperBoost, so the speed eases
      // down. With helicopterSpeed at 5, a 1/60 s step from 1 adds 4 * 0.005 = 0.02.
      target = TempData::SuperBoostTime >= 7.0f ? helicopterSpeed : 1.0f;
      fraction = std::clamp(step * 0.3f, 0.0f, 1.0f);
    } else if (currentPlayerState_ == PlayerState::DeathRocket) {
      target = rocketSpeed;
      fraction = std::clamp(step * 0.3f, 0.0f, 1.0f);
    } else {
      target = TempData::BoostTimeRemaining > 0.0f ? 2.0f : 1.0f;
    }
    boostMult_ += (target - boostMult_) * fraction;
    TempData::PlayerRunSpeed *= boostMult_;

    if (!DebuggingCamera && currentPlayerState_ != PlayerState::Dead) {
      float v = TempData::PlayerRunSpeed;
      if (m_Stumble > 0.0f) v /= GameConstants::JumpSpeedMod;
      // The timer counts cells, so v is in cells per second. The score below leaves out
      // playerUpdateTimeMultiplier_: one second at speed 2 with multipliers adding up to 3 earns
      // 600.
      TempData::PlayerTimer += playerUpdateTimeMultiplier_ * step * v;
      // Score runs at the undivided speed, also while stumbling.
      TempData::ScoreThisRun +=
          step * 100.0f * TempData::PlayerRunSpeed *
          static_cast<float>(TempData::InnerScoreMultiplier + TempData::ScoreCoinMultiplier);
    }
  }
  // Outside the pause test, so queued actions are checked for age in paused steps too.
  m_ActionQueue.DropOlderThan(engine::Time::time, GameConstants::ActionMaxTimeAllowed);
}

void GamePlayer::UpdatePosition(float step) {
  // newDirection remembers the direction yRotation was last set for. It starts as None, so the
  // first step sets the yaw.
  if (m_PlayerDirection != newDirection) {
    switch (m_PlayerDirection) {
      case enCellDir::North:
        yRotation = 0.0f;
        break;
      case enCellDir::East:
        yRotation = 90.0f;
        break;
      case enCellDir::West:
        yRotation = 270.0f;
        break;
      case enCellDir::South:
        yRotation = 180.0f;
        break;
      default:
        break;
    }
    newDirection = m_PlayerDirection;
  }

  const stCell* cell = TempData::PlayerCurrentCell;
  Position = cell ? cell->CellPosition : engine::Vector3(0.0f);
  // CellPosition is the middle of the cell: timer 0 lies half a spacing behind it, 0.5 on it and
  // 0.75 a quarter of a spacing ahead.
  const float d = TempData::PlayerTimer * GameConstants::CellSpacing - GameConstants::CellSpacing / 2.0f;
  switch (m_PlayerDirection) {
    case enCellDir::East:
      Position.x += d;
      break;
    case enCellDir::West:
      Position.x -= d;
      break;
    case enCellDir::South:
      Position.z -= d;
      break;
    default:
      Position.z += d;
      break;
  }
  // The run starts at 0.348 of the first cell, which would put the rider a
  // little behind the start depth; it is held there until it passes it.
  if (holdAtStartDepth_ && Position.z < GameConstants::StartPosZ) Position.z = GameConstants::StartPosZ;

  const engine::Quaternion rotation = engine::math::Euler(playerMovement->xRot, yRotation, 0.0f);
  Position.y = 0.0f;
  // Position must already hold the point along the cell and zero height, because the movement gets
  // this object to work on. The rotation was built before the call, so a change to xRot shows in
  // the next step.
  playerMovement->UpdatePlayerMovement(step, *this, playerAnim.get(), modelClips_);
  // A landing may have ended the ride (water), and the model with it.
  if (!PlayerTransform) return;
  // Has to follow the movement call, so that it overrides whatever height that left in Position.
  if (TempData::SuperBoostTime > PlayerPowerups::kSuperBoostLanding) Position.y = 0.0f;

  PlayerTransform->SetPosition(Position);
  PlayerTransform->SetRotation(rotation);

  // The camera follows the centre line.
  Position.x = 0.0f;
  // Position.x has lost the lane offset by now; code that needs the rider's place across the track
  // must read PlayerTransform.
  if (gameCamera) {
    gameCamera->UpdatePosition(Position, rotation, IsOnGround(), playerMovement->m_PlayerSlide, step,
                               currentPlayerState_, m_CameraSmoothFollow, false, onSlide);
  }
  UpdateLeanCamera(step);
  if (playerPowerups) playerPowerups->CheckSuperBoost();
}

void GamePlayer::UpdateLeanCamera(float step) {
  if (gameCamera) gameCamera->UpdateLeanCamera(lerpCameraX, playerMovement->m_tilt, step);
  if (checkSides) {
    const engine::Vector3 pos = PlayerTransform->position();
    if (m_MovingLeft) {
      CheckLeft(pos);
    } else {
      CheckRight(pos);
    }
  }
  UpdateShadow();
}

void GamePlayer::UpdateShadow() {
  if (!PlayerShadowTransform) return;
  const engine::Vector3 model = PlayerTransform->position();
  engine::RaycastHit hit;
  // The ray starts RAY_HEIGHT above the model, so hit.distance - RAY_HEIGHT is the clearance. At
  // 0.5 above ground the distance is 1.05 and the shadow is drawn at 1.5 times shadowScale.
  if (engine::Physics::Raycast(scene(), model + engine::Vector3(0.0f, RAY_HEIGHT, 0.0f), kDown,
                               kShadowRayLength, &hit, m_ShadowCollisionMask)) {
    PlayerShadowTransform->SetPosition(hit.point + engine::Vector3(0.0f, kShadowLift, 0.0f));
    PlayerShadowTransform->SetLocalScale(shadowScale * (hit.distance - RAY_HEIGHT + 1.0f));
    PlayerShadowTransform->SetRotation(UpTo(hit.normal));
  } else {
    // With no ground below, the shadow goes to height 0 and keeps its last scale and tilt.
    PlayerShadowTransform->SetPosition(engine::Vector3(model.x, 0.0f, model.z));
  }
}

void GamePlayer::SetShadowVisible(bool visible) {
  if (m_PlayerShadow) m_PlayerShadow->SetActive(visible);
}

void GamePlayer::UpdateDistance() {
  stCell* cell = TempData::PlayerCurrentCell;
  if (TempData::PlayerTimer >= 1.0f) {
    m_HasTurned = false;
    TempData::DistanceThisRun += GameConstants::DistancePerTile;
    TempData::PlayerTimer = 0.0f;
    if (cell) {
      // A revive marked on a cell is counted when the rider leaves that cell, before the next one
      // becomes current.
      if (cell->RezUsedOnCell) {
        TempData::ResurrectionsThisRun += 1;
        OnUsedResurrection();
      }
      cell = cell->GetNextCell();
      TempData::PlayerCurrentCell = cell;
    }
  }
  if (cell) {
    // A chain that has run out falls back to the manager's first cell, heading north. Without any
    // cells the current cell stays null, and UpdatePosition then works from the origin.
    cell->Visited = true;
  } else if (gameManager && !gameManager->m_cells.empty()) {
    TempData::PlayerCurrentCell = gameManager->m_cells.front().get();
    m_PlayerDirection = enCellDir::North;
  }
}

// Lowers a dead model at 3 units per second, 0.05 per frame at 60 frames per second, and stops it
// exactly on the ground. A model below ground is lifted at once, and a ray that hits nothing means
// ground at 0.
void GamePlayer::DropToGround() {
  if (!PlayerTransform || !playerMovement) return;
  engine::Vector3 model = PlayerTransform->position();
  engine::RaycastHit hit;
  float groundY = 0.0f;
  if (engine::Physics::Raycast(scene(),
                               engine::Vector3(model.x, model.y + RAY_HEIGHT, Position.z - kDeadRayBack),
                               kDown, PlayerMovement::kGroundRayLength, &hit, m_BreakableLayerMask)) {
    groundY = hit.point.y;
  }
  if (model.y > groundY) {
    model.y = std::max(groundY, model.y - kDeadDropSpeed * engine::Time::deltaTime);
  } else {
    model.y = groundY;
  }
  PlayerTransform->SetPosition(model);
  PlayerTransform->SetRotation(engine::math::Identity());
}

void GamePlayer::Stumble(bool leftOrRight, bool playAnim) {
  stumbleRot = 0.0f;
  if (playAnim && playerAnim) playerAnim->Stumble(leftOrRight);
  // A strength from 1 down to 0 that also slows progress in UpdateRunSpeed. It drains at 2 per
  // second, so a stumble lasts half a second at normal time; another one restarts it in full.
  m_Stumble = 1.0f;
}

void GamePlayer::UpdateStumble() {
  if (m_Stumble <= 0.0f) return;
  const float dt = engine::Time::deltaTime;
  m_Stumble = std::max(0.0f, m_Stumble - dt * playerUpdateTimeMultiplier_ * 2.0f);
  // The jitter range shrinks with the strength: at 0.5 it is 1.5 degrees either way.
  const float j = engine::Random::Range(-kStumbleJitter * m_Stumble, kStumbleJitter * m_Stumble);
  stumbleRot = (j - stumbleRot) * std::clamp(dt * kStumbleJitterRate, 0.0f, 1.0f);
  // The jitter is still drawn with reduced motion, so the option leaves the
  // game's random sequence alone; only the camera keeps still.
  if (mainCamera_ && !TempData::OptionReducedMotion) {
    mainCamera_->Rotate(engine::Vector3(0.0f, stumbleRot, 0.0f), engine::Space::World);
  }
}

// Reads TempData::IsPaused, so the flag must be changed before this is called.
void GamePlayer::PauseOrResumeAnimation() {
  if (!playerAnim) return;
  if (TempData::IsPaused) {
    playerAnim->PauseAnimation();
  } else {
    playerAnim->ResumeAnimation();
  }
}
