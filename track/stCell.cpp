/*
 * Keeps the contents of one placed track tile and hands them back when the tile is dropped. The
 * constructor numbers the cell and places its clouds; the model, obstacles, coins, rings and items
 * are put into its public lists afterwards, and the frame step and the sound, pause and collision
 * calls walk those lists. Release must run before the cell is destroyed, because the destructor
 * only undoes links to other cells and recycles nothing. Loops that erase run from last to first,
 * so an erase moves only entries already visited.
 */
#include "track/stCell.hpp"

#include "core/GameConstants.hpp"
#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/SceneObject.hpp"
#include "track/Clouds.hpp"
#include "world/Coin.hpp"
#include "world/CoinCircleGenerator.hpp"
#include "world/GameCoinManager.hpp"
#include "world/KitManagedObject.hpp"
#include "world/PoolingManager.hpp"
#include "world/TrkBreakableObject.hpp"
#include "world/TrkObstacle.hpp"

#include <cmath>

namespace {

// Cloud slots are filled with 26 chances in 100.
constexpr int kCloudChance = 25;

// Room made when the cell is made, so that populating it later (often in a
// frame that makes no cell) does not allocate: a tile's coins, its arcs at
// the fastest speeds and a ring or two; its parts, items and obstacles.
constexpr std::size_t kCoinRoom = 128;
constexpr std::size_t kBreakableRoom = 8;
constexpr std::size_t kItemRoom = 4;
constexpr std::size_t kObstacleRoom = 12;
constexpr std::size_t kRingRoom = 4;

// An obstacle without a mesh counts as standing at depth 0, so the distance and wall tests below
// still get a number for it.
float DepthOf(const TrkObstacle& obstacle) {
  return obstacle.ObjectMesh ? obstacle.ObjectMesh->transform().position().z : 0.0f;
}

float DepthOf(const GoodBadObject& item) { return item.mesh ? item.mesh->transform().position().z : 0.0f; }

}  // namespace

// The list is made on the first add, which is why Cells() can tell a set that was never filled
// (null) from one that was emptied.
stCell* CellSet::AddCellToSet(stCell* cell) {
  if (!cells) cells.emplace();
  cells->push_back(cell);
  return cell;
}

// Releases the contents of the cells but does not delete them. The emptied list stays in place, so
// Cells() then gives an empty vector, not null.
void CellSet::Release() {
  if (!cells) return;
  for (stCell* cell : *cells) {
    if (cell) cell->Release();
  }
  cells->clear();
}

stCell::stCell(const engine::Vector3& cellPosition, enCellDir cellDirection, enCellType cellType,
               stCell* previous)
    : CellPosition(cellPosition),
      CellDirection(cellDirection),
      CellType(cellType),
      id(s_nextId++),
      previous_(previous) {
  m_Clouds.reserve(Clouds::GridSlots);
  m_Coins.reserve(kCoinRoom);
  Breakables.reserve(kBreakableRoom);
  goodBadObjects.reserve(kItemRoom);
  m_ObstacleList.reserve(kObstacleRoom);
  m_CoinCircles.reserve(kRingRoom);
  Clouds* clouds = Clouds::Instance();
  for (int slot = 0; slot < Clouds::GridSlots; ++slot) {
    // The draw comes before the test for a cloud manager, so a cell uses one random number per
    // slot whether or not clouds can be spawned.
    if (engine::Random::Range(0, 100) > kCloudChance) continue;
    if (!clouds) continue;
    if (KitManagedObject* cloud = clouds->SpawnCloud(CellPosition, engine::math::Identity(), slot)) {
      m_Clouds.push_back(cloud);
    }
  }
}

stCell::~stCell() {
  // Only cells this one points at are visited, and each of their links is cleared only if it leads
  // here. The same cell may come up twice, as a neighbour and as previous_; the second visit finds
  // nothing left to clear.
  for (stCell* n : {NeighbourN, NeighbourS, NeighbourE, NeighbourW, previous_}) {
    if (!n) continue;
    if (n->NeighbourN == this) n->NeighbourN = nullptr;
    if (n->NeighbourS == this) n->NeighbourS = nullptr;
    if (n->NeighbourE == this) n->NeighbourE = nullptr;
    if (n->NeighbourW == this) n->NeighbourW = nullptr;
    if (n->previous_ == this) n->previous_ = nullptr;
  }
  if (TempData::PlayerCurrentCell == this) TempData::PlayerCurrentCell = nullptr;
}

// The fallback looks against the direction of travel: a cell heading East takes NeighbourW. If
// that neighbour is not linked yet, null is returned and the next call looks again.
stCell* stCell::Previous() {
  if (previous_) return previous_;
  switch (CellDirection) {
    case enCellDir::North:
      previous_ = NeighbourS;
      break;
    case enCellDir::South:
      previous_ = NeighbourN;
      break;
    case enCellDir::East:
      previous_ = NeighbourW;
      break;
    case enCellDir::West:
      previous_ = NeighbourE;
      break;
    default:
      break;
  }
  return previous_;
}

// The old list is cleared first because its pointers lead into the previous model. A null model
// therefore leaves no breakable parts. The previous model is not recycled here; only Release does
// that, for the model held at that time.
void stCell::SetCellModel(KitManagedObject* model) {
  cellModel_ = model;
  Breakables.clear();
  if (!model) return;
  // Inactive parts are collected too, so that they are reset with the rest.
  model->sceneObject().GetComponentsInChildren(Breakables, /*includeInactive=*/true);
  for (TrkBreakableObject* part : Breakables) part->ResetPosition();
}

float stCell::YawDegrees(enCellDir direction) {
  switch (direction) {
    case enCellDir::East:
      return 90.0f;
    case enCellDir::South:
      return 180.0f;
    case enCellDir::West:
      return 270.0f;
    default:
      return 0.0f;
  }
}

stCell* stCell::GetNextCell() const {
  switch (CellDirection) {
    case enCellDir::North:
      return NeighbourN;
    case enCellDir::East:
      return NeighbourE;
    case enCellDir::West:
      return NeighbourW;
    case enCellDir::South:
      return NeighbourS;
    default:
      return nullptr;
  }
}

// A neighbour on either side of the line of travel makes a corner: a North cell with NeighbourE
// set is one, while a North cell with only NeighbourN and NeighbourS is not.
bool stCell::IsCorner() const {
  switch (CellDirection) {
    case enCellDir::East:
    case enCellDir::West:
      return NeighbourN || NeighbourS;
    case enCellDir::North:
    case enCellDir::South:
      return NeighbourE || NeighbourW;
    default:
      return false;
  }
}

bool stCell::OnUpdate() {
  // The index is tested before it is lowered: a list of 3 visits 2, 1, 0, and an empty list ends
  // at once, although the index is unsigned.
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) {
    // Returning here skips the remaining obstacles and all the rings for this frame.
    if (!m_ObstacleList[i]->OnUpdate()) return false;
  }
  for (std::size_t i = m_CoinCircles.size(); i-- > 0;) {
    CoinCircleGenerator* ring = m_CoinCircles[i].get();
    // A ring with OnMagnet set is not stepped from here.
    if (ring && !ring->OnMagnet) ring->OnUpdate();
  }
  return true;
}

void stCell::StopSounds() {
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) m_ObstacleList[i]->StopIdleSounds();
}

void stCell::StopMovement() {
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) m_ObstacleList[i]->StopMovement();
}

void stCell::Mute(bool mute) {
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) {
    if (mute) {
      m_ObstacleList[i]->Mute();
    } else {
      m_ObstacleList[i]->UnMute();
    }
  }
}

void stCell::Pause(bool paused) {
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) {
    if (paused) {
      m_ObstacleList[i]->Pause();
    } else {
      m_ObstacleList[i]->UnPause();
    }
  }
}

// Returns the first hit, searching from the obstacle added last, so where several overlap the
// latest one is reported. Null means that nothing was hit.
engine::Transform* stCell::CheckIfCollideWithAnObstacle(const engine::Vector3& pos) const {
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) {
    if (engine::Transform* hit = m_ObstacleList[i]->CheckIfCollides(pos)) return hit;
  }
  return nullptr;
}

// Shared by RemoveObstacles and Release. Each entry is released before it is erased, since erasing
// first would lose the handle or destroy the object.
void stCell::ReleaseContents() {
  for (std::size_t i = goodBadObjects.size(); i-- > 0;) {
    goodBadObjects[i].Release();
    goodBadObjects.erase(goodBadObjects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) {
    m_ObstacleList[i]->Release();
    m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (std::size_t i = m_CoinCircles.size(); i-- > 0;) {
    if (m_CoinCircles[i]) m_CoinCircles[i]->Release();
    m_CoinCircles[i].reset();
    m_CoinCircles.erase(m_CoinCircles.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (std::size_t i = m_Coins.size(); i-- > 0;) {
    // A coin still in the list when the tile is cleared counts as missed, so a collected coin has
    // to leave m_Coins before this runs.
    ++TempData::CoinsMissed;
    GameCoinManager::RecycleCoin(m_Coins[i], CoinDestroyReason::RECYCLING_TILE);
    m_Coins.erase(m_Coins.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Coins cleared this way also go into CoinsMissed, as they do when the tile is dropped.
void stCell::RemoveObstacles() { ReleaseContents(); }

void stCell::RemoveObstaclesIfNear() {
  const float playerZ = TempData::PlayerPosition.z;
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) {
    TrkObstacle& obstacle = *m_ObstacleList[i];
    // The distance is absolute, so obstacles behind the player go as well as those ahead. With the
    // player at 100, obstacles at 90 and 110 are both 10 away and are treated alike.
    if (std::fabs(playerZ - DepthOf(obstacle)) < GameConstants::ObstacleRemoveAfterDropDistance) {
      obstacle.Release();
      m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Beyond means a greater z, and an object exactly at the wall's depth stays. Rings are left alone,
// and unlike ReleaseContents this adds nothing to CoinsMissed itself.
void stCell::RemoveObstaclesPastSpecial(const engine::Vector3& specialLocation) {
  const float wallZ = specialLocation.z;
  for (std::size_t i = m_ObstacleList.size(); i-- > 0;) {
    if (DepthOf(*m_ObstacleList[i]) > wallZ) {
      m_ObstacleList[i]->Release();
      m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  GameCoinManager* coins = GameCoinManager::Instance();
  for (std::size_t i = m_Coins.size(); i-- > 0;) {
    if (m_Coins[i]->Position.z > wallZ) {
      if (coins) coins->DestroyCoin(m_Coins[i]);
      m_Coins.erase(m_Coins.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (std::size_t i = goodBadObjects.size(); i-- > 0;) {
    if (DepthOf(goodBadObjects[i]) > wallZ) {
      goodBadObjects[i].Release();
      goodBadObjects.erase(goodBadObjects.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Branches go first, then the contents, the decoration, the clouds and the model. The cell object
// itself and its neighbour links remain until it is destroyed.
void stCell::Release() {
  if (CellSets) {
    for (CellSet& set : *CellSets) {
      // The branch chosen for insertion is passed over, so its cells keep their contents; only the
      // set that lists them is dropped below.
      if (set.Type != InsertionCellSetType) set.Release();
    }
    CellSets.reset();
  }
  ReleaseContents();
  for (std::size_t i = m_deco.size(); i-- > 0;) {
    PoolingManager::Recycle(m_deco[i]);
    m_deco.erase(m_deco.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (std::size_t i = m_Clouds.size(); i-- > 0;) {
    PoolingManager::Recycle(m_Clouds[i]);
    m_Clouds.erase(m_Clouds.begin() + static_cast<std::ptrdiff_t>(i));
  }
  PoolingManager::Recycle(cellModel_);
  cellModel_ = nullptr;
  // These pointers lead into the model just recycled and must not outlive it here.
  Breakables.clear();
  HasInitialized = false;
  HasInitializedObstacles = false;
}

// The reference points into a vector, so another call may move the sets and invalidate it. Fill a
// set before making the next one.
CellSet& stCell::CreateNewInsertionSet(CellSetType type) {
  if (!CellSets) CellSets.emplace();
  CellSets->emplace_back(type);
  return CellSets->back();
}

// Gives the first set of the chosen type. The result is also null if that set exists but never had
// a cell added.
const std::vector<stCell*>* stCell::GetInsertionCellSet() const {
  if (InsertionCellSetType == CellSetType::NONE || !CellSets) return nullptr;
  for (const CellSet& set : *CellSets) {
    if (set.Type == InsertionCellSetType) return set.Cells();
  }
  return nullptr;
}

// The caller owns the result and must move it into m_ObstacleList for the cell to step and release
// it. The obstacle is handed this cell's address, position and direction.
std::unique_ptr<TrkObstacle> stCell::NewObstacle(KitManagedObject* mesh,
                                                 const TrkObstacleDefinition& definition) {
  return std::make_unique<TrkObstacle>(mesh, definition, this, CellPosition, CellDirection);
}
