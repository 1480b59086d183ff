/*
 * Stands an obstacle's model on its cell, moves it along the definition's nodes and tests points
 * against its collider. The constructor poses the model at node 0, applies the level's sound and
 * animation choices and leaves it hidden. Each OnUpdate shows the model once the player is near
 * and, closer in, lets Move step the offset m_AnimationPosition towards the current node, with
 * Arrive choosing the next one. Offsets are turned to the cell's direction and added to
 * cellPosition_. Release hands the model back and ends the obstacle's use.
 */
#include "world/TrkObstacle.hpp"

#include "core/GameConstants.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SceneObject.hpp"
#include "services/AudioManager.hpp"
#include "world/KitManagedObject.hpp"
#include "world/ObstacleAudioSource.hpp"
#include "world/ObstacleOverride.hpp"
#include "world/PoolingManager.hpp"

#include <cmath>

TrkObstacle::TrkObstacle(KitManagedObject* mesh, const TrkObstacleDefinition& objDef, stCell* cell,
                         const engine::Vector3& cellPosition, enCellDir cellDirection)
    : ObstacleDefinition(&objDef),
      ObjectMesh(mesh),
      m_ParentCell(cell),
      cellPosition_(cellPosition),
      cellDirection_(cellDirection) {
  if (!mesh) return;  // reported by the first update
  m_CachedTransform = &mesh->transform();
  engine::SceneObject& object = mesh->sceneObject();

  // Node 0 is the starting place, which is why m_CurrentMovementNode begins at 1: the first step
  // already heads for the second node.
  m_AnimationPosition = PositionForNode(0);
  m_CachedTransform->SetPosition(cellPosition_ + m_AnimationPosition);
  m_CachedTransform->SetRotation(engine::math::Euler(m_AnimationRotation));

  // A reused model must not keep its previous obstacle's choices.
  if (auto* over = object.GetComponent<ObstacleOverride>()) {
    using A = TrkObstacleDefinition::AnimationType;
    using H = TrkObstacleDefinition::HitSound;
    using I = TrkObstacleDefinition::IdleSound;
    // DEFAULT means the level data makes no choice, so the component goes back to its own default.
    // The same holds for the two sounds below.
    if (objDef.animationToPlay != A::DEFAULT) {
      over->animationToPlay = objDef.animationToPlay;
    } else {
      over->ResetAnimationToDefault();
    }
    if (objDef.idleSoundToPlay != I::DEFAULT) {
      over->idleSoundToPlay = objDef.idleSoundToPlay;
    } else {
      over->ResetIdleSoundToDefault();
    }
    if (objDef.hitSoundToPlay != H::DEFAULT) {
      over->hitSoundToPlay = objDef.hitSoundToPlay;
    } else {
      over->ResetHitSoundToDefault();
    }
  }

  m_AudioSource = object.GetComponent<ObstacleAudioSource>();
  if (m_AudioSource) {
    // The level data decides whether the obstacle loops a sound, and which;
    // the model's own clip stands in for a sound the game has no clip for.
    if (objDef.idleSoundToPlay != TrkObstacleDefinition::IdleSound::DEFAULT) {
      m_AudioSource->UseClip(IdleSoundClip(objDef.idleSoundToPlay));
      m_AudioSource->SetEnabled(true);
      m_AudioSource->SetLoop(true);
      m_AudioSource->StartLoop();
    } else {
      // The source can still be enabled from the model's last use, because Release stops the loop
      // without disabling it.
      m_AudioSource->StopLoop();
      m_AudioSource->SetEnabled(false);
    }
  }

  // This one collider decides every hit test; a model without one never stops the rider.
  m_ObjectCollider = object.GetComponentInChildren<engine::BoxCollider>();
  // Hidden until the player comes near.
  object.SetActive(false);
  canMove = true;
  // Obstacles built while effects are muted start muted.
  if (AudioManager::SFXMuted) {
    Mute();
  } else {
    UnMute();
  }
}

bool TrkObstacle::OnUpdate() {
  if (!ObjectMesh) {
    if (!meshReported_) {
      meshReported_ = true;
      engine::Log::Error("Obstacle was created without any mesh data!");
    }
    return false;
  }
  if (!m_CachedTransform || !ObstacleDefinition) return true;

  const TrkObstacleDefinition& def = *ObstacleDefinition;
  // Distances are measured along world z only; sideways and height offsets do not count.
  const float pz = TempData::PlayerPosition.z;
  float z = m_CachedTransform->position().z;
  // Once shown it stays shown: nothing here hides it again.
  if (std::fabs(pz - z) < GameConstants::ObstacleSpawnDistance) {
    ObjectMesh->sceneObject().SetActive(true);
  }
  // Needing two nodes or more also protects Arrive, whose turn-back index count - 2 would be
  // negative for a single node.
  if (std::fabs(pz - z) < def.MovementActivationDistance && canMove && def.PositionNodes.size() > 1) {
    if (!Move()) return false;
    m_CachedTransform->SetPosition(cellPosition_ + m_AnimationPosition);
    // Read again so the rotation test below uses the place the model has just moved to.
    z = m_CachedTransform->position().z;
  }
  if (std::fabs(pz - z) < def.RotationActivationDistance && canMove) {
    m_CachedTransform->SetRotation(engine::math::Euler(m_AnimationRotation));
  }
  return true;
}

bool TrkObstacle::Move() {
  const std::int32_t mode = ObstacleDefinition->NodeWrapMode;
  if (mode != TrkObstacleDefinition::WrapOnce && mode != TrkObstacleDefinition::WrapLoop &&
      mode != TrkObstacleDefinition::WrapPingPong) {
    if (!wrapModeReported_) {
      wrapModeReported_ = true;
      engine::Log::Error("Wrap mode not set correctly for obstacle ({})", ObjectMesh->name());
    }
    return false;
  }
  const auto count = static_cast<std::int32_t>(ObstacleDefinition->PositionNodes.size());
  // Once rests on the last node.
  if (mode == TrkObstacleDefinition::WrapOnce && m_CurrentMovementNode >= count) return true;

  const engine::Vector3 target = PositionForNode(m_CurrentMovementNode);
  const engine::Vector3 toTarget = target - m_AnimationPosition;
  const float length = glm::length(toTarget);
  // Two nodes at the same spot give length 0. The zero direction avoids dividing by it, and the
  // comparison below, 0 against 0, then counts as an arrival.
  const engine::Vector3 direction = length > 0.00001f ? toTarget / length : engine::Vector3(0.0f);
  engine::Vector3 step = direction * ObstacleDefinition->MovementSpeed * engine::Time::deltaTime;
  // Only Once follows the rider's pace.
  if (mode == TrkObstacleDefinition::WrapOnce) step *= TempData::PlayerRunSpeed;

  // Compares squared lengths. With 1 unit left and a step of 0.5, 0.25 < 1 moves on; with 0.5
  // left, 0.25 < 0.25 fails, so the offset snaps to the node. Any surplus of the step is dropped,
  // not carried into the next stretch.
  if (glm::dot(step, step) < glm::dot(toTarget, toTarget)) {
    m_AnimationPosition += step;
  } else {
    m_AnimationPosition = target;
    Arrive();
  }
  return true;
}

void TrkObstacle::Arrive() {
  const std::int32_t mode = ObstacleDefinition->NodeWrapMode;
  const auto count = static_cast<std::int32_t>(ObstacleDefinition->PositionNodes.size());
  if (mode == TrkObstacleDefinition::WrapOnce) {
    // Runs one past the last index on purpose: reaching count is how Move knows the path is
    // finished.
    ++m_CurrentMovementNode;
  } else if (mode == TrkObstacleDefinition::WrapLoop) {
    // With three nodes the targets run 1, 2, 0, 1.
    if (++m_CurrentMovementNode >= count) m_CurrentMovementNode = 0;
  } else {
    // With three nodes the targets run 1, 2, 1, 0, 1, 2: stepping to 3 turns back to 1, and
    // stepping to -1 turns forward to 1, so an end node is not targeted twice in a row.
    m_CurrentMovementNode += m_PingPong ? -1 : 1;
    if (m_CurrentMovementNode >= count) {
      m_CurrentMovementNode = count - 2;
      m_PingPong = !m_PingPong;
    } else if (m_CurrentMovementNode < 0) {
      m_CurrentMovementNode = 1;
      m_PingPong = !m_PingPong;
    }
  }
}

engine::Transform* TrkObstacle::CheckIfCollides(const engine::Vector3& point) const {
  // A collider switched off (a smashed obstacle) no longer stops the rider.
  if (!m_ObjectCollider || !m_ObjectCollider->isActiveAndEnabled()) return nullptr;
  // Only colliders on layer 0 can stop the rider.
  if (m_ObjectCollider->sceneObject().layer() != 0) return nullptr;
  if (!m_ObjectCollider->bounds().Contains(point)) return nullptr;
  return &m_ObjectCollider->transform();
}

void TrkObstacle::Mute() {
  // Changes the volume alone; whether the loop is running is left to Pause and UnPause.
  if (m_AudioSource) m_AudioSource->SetVolume(0.0f);
}

void TrkObstacle::UnMute() {
  if (m_AudioSource) m_AudioSource->SetVolume(1.0f);
}

void TrkObstacle::Pause() {
  if (m_AudioSource) m_AudioSource->PauseLoop();
}

void TrkObstacle::UnPause() {
  if (m_AudioSource) m_AudioSource->ResumeLoop();
}

void TrkObstacle::StopIdleSounds() {
  if (m_AudioSource) m_AudioSource->SetEnabled(false);
}

void TrkObstacle::Release() {
  // Hiding the model silences it; forgetting the loop keeps it from coming
  // back when the pool lends the model out again.
  if (m_AudioSource) m_AudioSource->StopLoop();
  // Once returned, the model may be lent to another obstacle, so every pointer into it is dropped
  // below. A second Release passes null here, which Recycle ignores.
  PoolingManager::Recycle(ObjectMesh);
  ObjectMesh = nullptr;
  ObstacleDefinition = nullptr;
  m_CachedTransform = nullptr;
  m_ParentCell = nullptr;
  m_AudioSource = nullptr;
  m_ObjectCollider = nullptr;
}

engine::Vector3 TrkObstacle::PositionForNode(std::int32_t index) const {
  const auto& nodes = ObstacleDefinition->PositionNodes;
  // An index outside the path gives a zero offset, so an obstacle without nodes stands exactly at
  // cellPosition_. The definition must still be set, so this cannot be called after Release.
  if (index < 0 || static_cast<std::size_t>(index) >= nodes.size()) return ReOrient(engine::Vector3(0.0f));
  return ReOrient(nodes[static_cast<std::size_t>(index)]);
}

engine::Vector3 TrkObstacle::ReOrient(const engine::Vector3& v) const {
  // Quarter turns about the y axis, with node offsets written for a north-facing cell. The offset
  // (1, 0, 5) becomes (5, 0, -1) for East, (-5, 0, 1) for West and (-1, 0, -5) for South.
  switch (cellDirection_) {
    case enCellDir::East:
      return {v.z, v.y, -v.x};
    case enCellDir::West:
      return {-v.z, v.y, v.x};
    case enCellDir::South:
      return {-v.x, v.y, -v.z};
    default:
      return v;
  }
}
