/*
 * Keeps a chain of linked cells running ahead of the player. Tiles flow from the segment scheduler
 * into TempData::TileSpawnList, from there into new cells at the end of the list, and population
 * then gives the front cells their models and contents. CreateNewCellsIfNeeded drives that path;
 * the rebuilds prepare queue and list and then call it with true. Populating an area transition
 * changes CurrentSubTheme and enters the same path again, so the list can change in the middle of
 * a loop.
 */
#include "track/TrackGrowth.hpp"

#include "core/GameConstants.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/RenderSettings.hpp"
#include "track/BMXEnvironmentHelper.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/GameManager.hpp"
#include "track/KitTile.hpp"
#include "track/TrkSegmentManager.hpp"
#include "track/stCell.hpp"
#include "world/PoolingManager.hpp"

#include <array>

namespace {

// The refill loop never takes more steps than this in one call, so a
// scheduler with nothing to give cannot hold up the frame.
constexpr int kMaxRefillSteps = 100;
constexpr std::size_t kMaxCells = static_cast<std::size_t>(GameConstants::MaxCells);

engine::Vector3 StepAlong(enCellDir direction) {
  const float d = GameConstants::CellSpacing;
  switch (direction) {
    case enCellDir::North:
      return {0.0f, 0.0f, d};
    case enCellDir::East:
      return {d, 0.0f, 0.0f};
    case enCellDir::West:
      return {-d, 0.0f, 0.0f};
    case enCellDir::South:
      return {0.0f, 0.0f, -d};
    default:
      return {0.0f, 0.0f, 0.0f};
  }
}

void Link(stCell& last, stCell& next) {
  switch (last.CellDirection) {
    case enCellDir::North:
      last.NeighbourN = &next;
      next.NeighbourS = &last;
      break;
    case enCellDir::South:
      last.NeighbourS = &next;
      next.NeighbourN = &last;
      break;
    case enCellDir::East:
      last.NeighbourE = &next;
      next.NeighbourW = &last;
      break;
    case enCellDir::West:
      last.NeighbourW = &next;
      next.NeighbourE = &last;
      break;
    default:
      break;
  }
}

// The three sub-themes an area transition may lead into; never the current one.
std::array<enCellSubTheme, 3> TransitionCandidates(enCellSubTheme from) {
  using S = enCellSubTheme;
  switch (from) {
    case S::Default:
    // Default counts as a city here, so City1 is not offered from it.
    case S::City1:
      return {S::Park1, S::City2, S::Park2};
    case S::Park1:
      return {S::City1, S::City2, S::Park2};
    case S::City2:
      return {S::Park2, S::City1, S::Park1};
    default:
      return {S::Park1, S::City2, S::City1};
  }
}

}  // namespace

void TrackGrowth::Append(stCell* cell) {
  gm_.m_cells.emplace_back(cell);
  if (gm_.m_cells.size() > gm_.cellsMax) gm_.cellsMax = gm_.m_cells.size();
}

int TrackGrowth::IndexOfPlayerCell() const {
  // Only addresses are compared, so this also tells a caller whether the player's cell is still in
  // the list before it reads through the pointer.
  const stCell* player = TempData::PlayerCurrentCell;
  if (!player) return -1;
  for (std::size_t i = 0; i < gm_.m_cells.size(); ++i) {
    if (gm_.m_cells[i].get() == player) return static_cast<int>(i);
  }
  return -1;
}

// Release runs while the list still owns the cell; erasing then frees it and shifts later indices
// down. Loops that release several cells therefore run from the back.
void TrackGrowth::ReleaseAt(int index) {
  auto at = gm_.m_cells.begin() + index;
  (*at)->Release();
  gm_.m_cells.erase(at);
}

void TrackGrowth::CreateCells() {
  // A track is built from nothing; one left standing would overlap the new one.
  if (!gm_.m_cells.empty()) DestroyAllCells();
  TempData::CurrentTag = enCellTag::Utah;
  TempData::ThemeChangeTimer = 30.0f;
  BMXEnvironmentManager::Instance().LoadEnvironment(TempData::CurrentTag);
  // The start cell is of the current sub-theme like every cell after it,
  // so that the sky does not fall back to the default's on it.
  auto* start = new stCell(engine::Vector3(0.0f), enCellDir::North, enCellType::StartTile, nullptr);
  start->CellTag = TempData::CurrentTag;
  start->CellSubTheme = TempData::CurrentSubTheme;
  Append(start);
  if (!gm_.SkyboxMaterial.empty()) {
    gm_.scene().Extension<engine::RenderSettings>().ApplyMaterial("Materials/" + gm_.SkyboxMaterial);
  }
  // Queued before the refill, so the empty straight comes directly after the start tile. In the
  // tutorial the first segment follows the start tile at once.
  if (TempData::CurrentSubTheme != enCellSubTheme::Tutorial) {
    TempData::TileSpawnList.push_back(&KitTile::StraightEmpty());
  }
  CreateNewCellsIfNeeded(true);
}

void TrackGrowth::CreateNewCellsIfNeeded(bool forceCreate) {
  auto& queue = TempData::TileSpawnList;
  for (int step = 0; step < kMaxRefillSteps; ++step) {
    // Either length above the limit stops the refill. A segment adds all its tiles in one go, so
    // the queue can overshoot: with a limit of 10, a queue of 9 that takes a segment of 4 ends at
    // 13.
    if (queue.size() > kMaxCells || gm_.m_cells.size() > kMaxCells) break;
    if (TempData::CoinSprintEnabled || gm_.playerState() == PlayerState::DeathRocket) {
      queue.push_back(&KitTile::StraightEmpty());
    } else {
      TrkSegmentManager::AddSegments(1);
    }
  }

  const int playerIndex = IndexOfPlayerCell();
  // With false, the track grows only once the player has left the front cell: at index 2, cells 1
  // and 0 are released and the player's becomes index 0. Further calls just refill the queue until
  // the player enters the next cell.
  if (playerIndex >= 1 && TempData::PlayerTimer > 0.5f) {
    if (!forceCreate) {
      for (int i = playerIndex - 1; i >= 0; --i) ReleaseAt(i);
    }
  } else if (!forceCreate) {
    return;
  }

  if (gm_.m_cells.empty()) return;
  // Taken before appending, so n marks the first new cell for the obstacle loop below.
  const std::size_t n = gm_.m_cells.size();
  CreateNextCell(gm_.m_cells.back().get(), static_cast<int>(n));

  // Indices, not iterators: giving an area transition its model rebuilds the
  // cells after it by calling back in here, and those come back populated.
  for (std::size_t i = 0; i < kMaxCells && i < gm_.m_cells.size(); ++i) {
    gm_.population_.InitializeTile(*gm_.m_cells[i]);
    if (i == 0 && !gm_.spawnedStartingSet && !gm_.m_cells.empty()) {
      gm_.spawnedStartingSet = true;
      gm_.population_.SpawnStartingCoins(*gm_.m_cells[0]);
    }
  }
  // A rebuild inside the loop above has already given its own new cells their obstacles; the
  // cell's flag keeps them from getting a second set.
  for (std::size_t i = n; i < gm_.m_cells.size(); ++i) {
    gm_.population_.InitializeTileObstacles(*gm_.m_cells[i]);
  }
}

bool TrackGrowth::CreateNextCell(stCell* previous, int /*cellCount*/) {
  auto& queue = TempData::TileSpawnList;
  stCell* last = previous;
  bool made = false;
  // Growth stops at a cell with a secondary direction until that cell is visited; the remaining
  // tiles stay queued.
  while (last && (last->Visited || last->CellDirectionSecondary == enCellDir::None) && !queue.empty()) {
    const KitTile* tile = queue.front();
    queue.pop_front();
    auto* cell = new stCell(last->CellPosition + StepAlong(last->CellDirection), last->CellDirection,
                            tile ? tile->Type : enCellType::Run, last);
    cell->TileDefinition = tile;
    // Tag and sub-theme are those current at appending. Cells behind a transition that is not yet
    // populated carry the old sub-theme, which is why populating it throws them away.
    cell->CellTag = TempData::CurrentTag;
    cell->CellSubTheme = TempData::CurrentSubTheme;
    cell->SetPrevious(last);
    Link(*last, *cell);
    Append(cell);
    last = cell;
    made = true;
  }
  return made;
}

void TrackGrowth::CreateCellModel(stCell& cell) {
  BMXEnvironmentHelper::Model model;
  switch (cell.CellType) {
    case enCellType::StartTile:
      model = BMXEnvironmentHelper::GetStartTile(&cell);
      break;
    case enCellType::Run:
      model = BMXEnvironmentHelper::GetRandomStraightTile(&cell, true);
      break;
    case enCellType::CrossRoad:
      model = BMXEnvironmentHelper::GetRandomCrossroadTile(&cell, true);
      break;
    case enCellType::AreaTransition: {
      const auto candidates = TransitionCandidates(TempData::CurrentSubTheme);
      const enCellSubTheme next = candidates[static_cast<std::size_t>(engine::Random::Range(0, 3))];
      PlaceModel(cell, BMXEnvironmentHelper::GetTransition(&cell, next));
      cell.ToTheme = next;
      // Must change before the rebuild, since the segment choice and the new cells both read it:
      // from Park1 a draw of 1 gives City2, and the cells behind are then made for City2. The
      // rebuild may meet another transition and nest; populated cells are kept, so each level
      // starts further along.
      TempData::CurrentSubTheme = next;
      // What was queued and built after the transition belongs to the new sub-theme.
      ClearUninitilized();
      return;
    }
    default:
      return;
  }
  PlaceModel(cell, model);
}

void TrackGrowth::PlaceModel(stCell& cell, const std::shared_ptr<const engine::Template>& model) {
  // A model path that did not resolve was reported by the environment; the
  // cell goes without.
  if (!model) return;
  const engine::Quaternion rotation = engine::math::Euler(0.0f, stCell::YawDegrees(cell.CellDirection), 0.0f);
  cell.SetCellModel(PoolingManager::Create(model, cell.CellPosition, rotation));
}

void TrackGrowth::DestroyAllCells() {
  TempData::TileSpawnList.clear();
  for (int i = static_cast<int>(gm_.m_cells.size()) - 1; i >= 0; --i) ReleaseAt(i);
  gm_.m_cells.clear();
}

void TrackGrowth::RecreateCells() {
  DestroyAllCells();
  CreateCells();
}

// Unlike ReleaseAt, this leaves the cell in the list.
void TrackGrowth::RecycleCell(stCell& cell) { cell.Release(); }

void TrackGrowth::ClearUninitilized() {
  TempData::TileSpawnList.clear();
  for (int i = static_cast<int>(gm_.m_cells.size()) - 1; i >= 0; --i) {
    const stCell& cell = *gm_.m_cells[static_cast<std::size_t>(i)];
    // Population runs from the front, so cells without the flag form the tail. A transition that
    // calls this from its own population already has the flag and survives.
    if (&cell != TempData::PlayerCurrentCell && !cell.HasInitialized) ReleaseAt(i);
  }
  TempData::TileSpawnList.clear();
  CreateNewCellsIfNeeded(true);
}

void TrackGrowth::CreateResurrectionCells() {
  // Read before the cells go: the player's cell is freed with them.
  const enCellTag formerTag =
      TempData::PlayerCurrentCell ? TempData::PlayerCurrentCell->CellTag : TempData::CurrentTag;
  DestroyAllCells();
  TempData::TileSpawnList.clear();
  auto* cell = new stCell(engine::Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
  cell->CellTag = formerTag;
  // Its straight model is of the current sub-theme, and so is the sky over it.
  cell->CellSubTheme = TempData::CurrentSubTheme;
  Append(cell);
  TempData::TileSpawnList.push_back(&KitTile::StraightEmpty());
  TempData::TileSpawnList.push_back(&KitTile::StraightEmpty());
  CreateNewCellsIfNeeded(true);
  // Set last, because the old pointer refers to a cell that has been released.
  TempData::PlayerCurrentCell = gm_.m_cells.empty() ? nullptr : gm_.m_cells.front().get();
}

void TrackGrowth::DestroyAndCreate(bool endTutorial, bool fromCoinSprint) {
  TempData::TileSpawnList.clear();
  stCell* player = TempData::PlayerCurrentCell;
  // A player cell that is not in the list must not be read. Nothing is kept then, and the final
  // call only refills the queue, having no cell to grow from.
  if (IndexOfPlayerCell() < 0) player = nullptr;
  stCell* next = player ? player->GetNextCell() : nullptr;
  stCell* afterNext = next ? next->GetNextCell() : nullptr;
  for (int i = static_cast<int>(gm_.m_cells.size()) - 1; i >= 0; --i) {
    if (endTutorial) TempData::CurrentSubTheme = enCellSubTheme::Default;
    const stCell* cell = gm_.m_cells[static_cast<std::size_t>(i)].get();
    // Up to three cells are kept: with the player at index 1 of 8, cells 1, 2 and 3 stay.
    if (cell == player || cell == next || cell == afterNext) continue;
    ReleaseAt(i);
  }

  if (fromCoinSprint && player) {
    // Released cells have unlinked themselves, so this ends on the last kept cell.
    stCell* last = player;
    // Bounded by the list's length, so a loop in the links cannot hang the walk.
    for (std::size_t guard = 0; guard <= gm_.m_cells.size(); ++guard) {
      stCell* following = last->GetNextCell();
      if (!following) break;
      last = following;
    }
    if (last->CellType == enCellType::AreaTransition) {
      engine::Log::Info("Area Transition");
      TempData::CurrentSubTheme = last->ToTheme;
    } else if (!endTutorial) {
      engine::Log::Info("correcting area Transition");
      TempData::CurrentSubTheme = last->CellSubTheme;
    }
  }

  TempData::TileSpawnList.clear();
  // After a coin sprint segments may follow the kept cells directly; other rebuilds put two empty
  // straights first.
  if (!fromCoinSprint) {
    TempData::TileSpawnList.push_back(&KitTile::StraightEmpty());
    TempData::TileSpawnList.push_back(&KitTile::StraightEmpty());
  }
  CreateNewCellsIfNeeded(true);
}
