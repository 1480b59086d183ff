#pragma once
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"
#include "world/GoodBadObject.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Transform;
}  // namespace engine
class Coin;
class CoinCircleGenerator;
class KitManagedObject;
class KitTile;
class TrkBreakableObject;
class TrkObstacle;
class TrkObstacleDefinition;
class stCell;

enum class CellSetType : int {
  NONE = 0,
  JUNCTION_LEFT = 1,
  JUNCTION_RIGHT = 2,
  JUNCTION_FORWARD = 3,
};

// One branch of a junction. The track grows straight on, so nothing makes
// these; the type stays because cells carry the field. A set does not own
// its cells.
class CellSet {
 public:
  explicit CellSet(CellSetType type) : Type(type) {}

  stCell* AddCellToSet(stCell* cell);
  // Null while nothing was ever added.
  const std::vector<stCell*>* Cells() const { return cells ? &*cells : nullptr; }
  void Release();

  CellSetType Type = CellSetType::NONE;

 private:
  std::optional<std::vector<stCell*>> cells;
};

// One tile placed in the world, with everything that lives on it. Made by
// track growth, populated by tile population, stepped while a run is played
// and dropped after Release. A cell is never reused.
class stCell {
 public:
  // Constructing a cell also places its clouds (before it has a model).
  stCell(const engine::Vector3& cellPosition, enCellDir cellDirection, enCellType cellType, stCell* previous);
  // Unlinks the neighbours, which would otherwise point at a freed cell, and
  // lets go of the player if it stood here.
  ~stCell();
  stCell(const stCell&) = delete;
  stCell& operator=(const stCell&) = delete;

  // None for cells made without a tile (the start cell, the first revive cell).
  const KitTile* TileDefinition = nullptr;
  engine::Vector3 CellPosition{0.0f};
  enCellDir CellDirection = enCellDir::North;
  enCellDir CellDirectionSecondary = enCellDir::None;
  enCellDir CellDirectionTertiary = enCellDir::None;
  enCellType CellType = enCellType::Run;
  enCellTag CellTag = enCellTag::Utah;
  enCellSubTheme CellSubTheme = enCellSubTheme::Default;

  stCell* NeighbourN = nullptr;
  stCell* NeighbourS = nullptr;
  stCell* NeighbourE = nullptr;
  stCell* NeighbourW = nullptr;

  std::vector<TrkBreakableObject*> Breakables;
  std::vector<std::unique_ptr<TrkObstacle>> m_ObstacleList;
  // An obstacle placed on this cell (not yet in the list).
  std::unique_ptr<TrkObstacle> NewObstacle(KitManagedObject* mesh, const TrkObstacleDefinition& definition);
  // Coins belong to the coin manager; the cell hands them back.
  std::vector<Coin*> m_Coins;
  std::vector<std::unique_ptr<CoinCircleGenerator>> m_CoinCircles;
  // Held by value: an item is a handle and its kind, and a cell reserves
  // room for its items when it is made.
  std::vector<GoodBadObject> goodBadObjects;
  std::vector<KitManagedObject*> m_Clouds;
  std::vector<KitManagedObject*> m_deco;

  bool Visited = false;
  bool RezUsedOnCell = false;
  bool HasInitialized = false;
  bool HasInitializedObstacles = false;
  bool HasInitializedPowerups = false;
  enCellSubTheme ToTheme = enCellSubTheme::Default;
  int id = 0;

  std::optional<std::vector<CellSet>> CellSets;
  CellSetType InsertionCellSetType = CellSetType::NONE;

  // The cell this one was appended to; without one, the neighbour behind
  // (by direction), which is then remembered.
  stCell* Previous();
  void SetPrevious(stCell* previous) { previous_ = previous; }

  KitManagedObject* CellModel() const { return cellModel_; }
  // Also puts every breakable part of the model back in its starting pose.
  void SetCellModel(KitManagedObject* model);

  // The neighbour in CellDirection; none for a direction that is not one of the four.
  stCell* GetNextCell() const;
  bool IsCorner() const;

  // The frame step: obstacles, then coin rings, each last to first. False
  // when an obstacle stopped at a fault, which ends this frame's update.
  bool OnUpdate();

  void StopSounds();
  void StopMovement();
  void Mute(bool mute);
  void Pause(bool paused);
  engine::Transform* CheckIfCollideWithAnObstacle(const engine::Vector3& pos) const;

  // Death rocket: clears items, obstacles, rings and coins; the model,
  // decoration and clouds stay.
  void RemoveObstacles();
  // Obstacles closer than ObstacleRemoveAfterDropDistance to the player in depth.
  void RemoveObstaclesIfNear();
  // Obstacles, coins and items beyond the special wall's depth.
  void RemoveObstaclesPastSpecial(const engine::Vector3& specialLocation);
  // The cell leaves the track: everything it holds goes back.
  void Release();

  CellSet& CreateNewInsertionSet(CellSetType type);
  // The cells of the branch the player takes, or null.
  const std::vector<stCell*>* GetInsertionCellSet() const;
  void DetermineInsertionSetCellLink() {}

  // The serial number the next cell gets.
  static int NextId() { return s_nextId; }
  // A cell's frame turns about the vertical by its direction: North none,
  // East a quarter turn, South a half, West three quarters.
  static float YawDegrees(enCellDir direction);

 private:
  void ReleaseContents();

  stCell* previous_ = nullptr;
  KitManagedObject* cellModel_ = nullptr;

  static inline int s_nextId = 0;
};
