#pragma once
#include "core/GameEnums.hpp"
#include "core/TrkObstacleDefinition.hpp"
#include "engine/base/Math.hpp"

#include <cstdint>

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine
class KitManagedObject;
class ObstacleAudioSource;
class stCell;

// One obstacle on a cell: the pooled model, its path of nodes and its sound.
// A plain object owned by the cell, which steps it every frame while a run
// is played and releases it when the cell lets go of it.
class TrkObstacle {
 public:
  // `mesh` comes from the pool for the definition's type; the definition is
  // level data and must outlive the obstacle (or its Release). The cell at
  // `cellPosition` leading `cellDirection` holds it; the obstacle keeps the
  // cell only to name it (stCell::NewObstacle passes its own).
  TrkObstacle(KitManagedObject* mesh, const TrkObstacleDefinition& objDef, stCell* cell,
              const engine::Vector3& cellPosition, enCellDir cellDirection);

  // False when the step stopped at a fault (logged), as a raised error would.
  bool OnUpdate();

  // The transform of the deciding collider when `point` lies in its world box.
  engine::Transform* CheckIfCollides(const engine::Vector3& point) const;

  void Mute();
  void UnMute();
  void Pause();
  void UnPause();
  void StopIdleSounds();
  void StopMovement() { canMove = false; }
  // Gives the model back to the pool and forgets everything it pointed at.
  void Release();

  engine::Vector3 PositionForNode(std::int32_t index) const;
  engine::Vector3 ReOrient(const engine::Vector3& v) const;

  const TrkObstacleDefinition* ObstacleDefinition = nullptr;
  KitManagedObject* ObjectMesh = nullptr;
  bool canMove = true;

  std::int32_t currentMovementNode() const { return m_CurrentMovementNode; }
  bool pingPong() const { return m_PingPong; }
  const engine::Vector3& animationPosition() const { return m_AnimationPosition; }
  stCell* parentCell() const { return m_ParentCell; }
  ObstacleAudioSource* audioSource() const { return m_AudioSource; }
  engine::BoxCollider* objectCollider() const { return m_ObjectCollider; }

 private:
  // One step along the path; false (logged) for an unknown wrap mode.
  bool Move();
  void Arrive();

  ObstacleAudioSource* m_AudioSource = nullptr;
  bool m_PingPong = false;
  std::int32_t m_CurrentMovementNode = 1;
  engine::Transform* m_CachedTransform = nullptr;
  stCell* m_ParentCell = nullptr;
  // A cell keeps its position and direction for life; copies spare a lookup a frame.
  engine::Vector3 cellPosition_{0.0f};
  enCellDir cellDirection_ = enCellDir::North;
  engine::Vector3 m_AnimationPosition{0.0f};
  engine::Vector3 m_AnimationRotation{0.0f};
  engine::BoxCollider* m_ObjectCollider = nullptr;
  // Faults are logged once per obstacle, not once a frame.
  bool meshReported_ = false;
  bool wrapModeReported_ = false;
};
