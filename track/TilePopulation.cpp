/*
 * Fills cells in two passes driven by track growth: InitializeTile gives the model, coins and
 * powerups, InitializeTileObstacles the obstacles with their coins. What to place comes from the
 * cell's TileDefinition, and what was spawned is recorded in the cell's own lists. Whatever cannot
 * be spawned, for want of a manager or a model or because the spawn returns null, is left out and
 * the rest goes on.
 */
#include "track/TilePopulation.hpp"

#include "core/IGamePlayer.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "persistence/SaveData.hpp"
#include "track/GameManager.hpp"
#include "track/KitTile.hpp"
#include "track/stCell.hpp"
#include "world/Coin.hpp"
#include "world/CoinCurveGenerator.hpp"
#include "world/GameCoinManager.hpp"
#include "world/PoolingManager.hpp"
#include "world/TrkObstacle.hpp"

#include <array>
#include <span>

namespace {

using PatternCoin = TilePopulation::PatternCoin;

constexpr float kStartingCoinHeight = 0.5f;
// An arc spans the ground the rider covers in one second at the base speed.
constexpr float kArcLengthPerSpeed = 25.0f;

// Pairs are x and dz. This pattern has a coin every 5 units from 10 to 40, its side coins
// alternating between x 1.5 and -1.5.
constexpr std::array<PatternCoin, 7> kPattern0{
    {{0, 10}, {1.5f, 15}, {0, 20}, {-1.5f, 25}, {0, 30}, {1.5f, 35}, {0, 40}}};
constexpr std::array<PatternCoin, 10> kPattern1{
    {{0, 10}, {0, 13}, {1.5f, 16}, {1.5f, 19}, {0, 22}, {0, 25}, {-1.5f, 28}, {-1.5f, 31}, {0, 34}, {0, 37}}};
constexpr std::array<PatternCoin, 9> kPattern2{
    {{0, 10}, {-1.5f, 14}, {0, 18}, {-1.5f, 22}, {0, 26}, {1.5f, 30}, {0, 34}, {-1.5f, 38}, {0, 42}}};

std::span<const PatternCoin> StartingPattern(int index) {
  switch (index) {
    case 0:
      return kPattern0;
    case 1:
      return kPattern1;
    default:
      return kPattern2;
  }
}

}  // namespace

void TilePopulation::InitializeTile(stCell& cell) {
  if (cell.HasInitialized) return;
  // Set before the model is made: for an area transition, CreateCellModel drops cells without this
  // flag and grows the track again, which comes back through here. Set later, the transition
  // itself could be released while still being populated.
  cell.HasInitialized = true;
  gm_.CreateCellModel(cell);
  CreateCoins(cell);
  InitializeTilePowerups(cell);
}

void TilePopulation::InitializeTileObstacles(stCell& cell) {
  if (cell.HasInitializedObstacles) return;
  CreateObstacles(cell);
  cell.HasInitializedObstacles = true;
}

void TilePopulation::InitializeTilePowerups(stCell& cell) {
  if (cell.HasInitializedPowerups) return;
  CreatePowerups(cell);
  cell.HasInitializedPowerups = true;
}

void TilePopulation::CreateCoins(stCell& cell) {
  const KitTile* tile = cell.TileDefinition;
  // Coins skipped during a coin sprint are not added by a later InitializeTile, since the cell
  // already counts as initialized.
  if (!tile || TempData::CoinSprintEnabled) return;
  GameCoinManager* coins = gm_.m_CoinManager;
  if (!coins) return;
  for (const engine::Vector3& at : tile->CoinLocations) {
    if (Coin* coin = coins->SpawnCoin(cell.CellPosition + at)) cell.m_Coins.push_back(coin);
  }
  if (tile->CoinCurves.empty()) return;
  // Without a rider the player's own factors are at their initial 1.
  const IGamePlayer* player = gm_.m_GamePlayer;
  const float boost = player ? player->boostMult() : 1.0f;
  const float timeMult = player ? player->PlayerUpdateTimeMultiplier() : 1.0f;
  // Dividing by the boost takes it out of the run speed: at run speed 0.9, boost 1.5 and time
  // factor 1 the length is 0.9 / 1.5 * 25 = 15.
  const float length = timeMult * (TempData::PlayerRunSpeed / boost) * kArcLengthPerSpeed;
  for (const KitCoinCurveDefinition& curve : tile->CoinCurves) {
    CoinCurveGenerator::GenerateCurve(cell.CellPosition + curve.Position, length, &cell.m_Coins, coins,
                                      curve.MinCoins, curve.MaxCoins, static_cast<int>(curve.JumpType),
                                      curve.FromCenter, boost);
  }
}

void TilePopulation::CreatePowerups(stCell& cell) {
  const KitTile* tile = cell.TileDefinition;
  if (!tile || TempData::CoinSprintEnabled) return;
  for (const GoodBadDefinition& slot : tile->Powerups) {
    const GoodBadType kind = GetRandomPowerupIndexFromArray();
    const std::shared_ptr<const engine::Template>* model = GetPowerupModel(kind);
    // Kinds other than Water and Fire have no model here, so drawing one leaves the slot empty.
    if (!model || !*model) continue;
    KitManagedObject* mesh =
        PoolingManager::Create(*model, cell.CellPosition + slot.Position, engine::math::Identity());
    if (!mesh) continue;
    cell.goodBadObjects.emplace_back(mesh, kind);
  }
}

void TilePopulation::CreateObstacles(stCell& cell) {
  const KitTile* tile = cell.TileDefinition;
  if (!tile) return;
  for (const TrkObstacleDefinition& definition : tile->Obstacles) {
    KitManagedObject* mesh = CreateMeshForObstacleType(definition.Type);
    if (!mesh) {
      // HOOP has no model, and an obstacle cannot stand without one.
      static bool reported = false;
      // One flag serves all tiles, so only the first such obstacle is logged.
      if (!reported) {
        reported = true;
        engine::Log::Warning("Tile \"{}\" has an obstacle of kind {} with no model; skipped", tile->Name,
                             ToString(definition.Type));
      }
      continue;
    }
    cell.m_ObstacleList.push_back(cell.NewObstacle(mesh, definition));
    for (const engine::Vector3& at : definition.CoinLocations) {
      CreateCoinsFromObstacle(cell, mesh->sceneObject(), at);
    }
  }
}

void TilePopulation::CreateCoinsFromObstacle(stCell& cell, engine::SceneObject& parentObject,
                                             const engine::Vector3& pos) {
  GameCoinManager* coins = gm_.m_CoinManager;
  if (!coins) return;
  // pos is passed on as it is, with the obstacle's object as parent; the cell position is not
  // added as it is for the tile's own coins.
  if (Coin* coin = coins->SpawnCoin(pos, &parentObject)) cell.m_Coins.push_back(coin);
}

KitManagedObject* TilePopulation::CreateMeshForObstacleType(TrkObstacleType type) {
  const std::shared_ptr<const engine::Template>* model = gm_.Obstacles.ForType(type);
  // Null covers both a kind without an entry and an entry whose template is unset.
  if (!model || !*model) return nullptr;
  return PoolingManager::Create(*model);
}

void TilePopulation::SpawnStartingCoins(stCell& cell) {
  if (!SaveData::CompletedTutorial()) return;
  const int pattern = engine::Random::Range(0, 3);
  GameCoinManager* coins = gm_.m_CoinManager;
  if (!coins) return;
  for (const PatternCoin& c : StartingPattern(pattern)) {
    // Only z starts from the cell: with the cell at z 100, the second coin of pattern 0 lies at
    // (1.5, 0.5, 115).
    const engine::Vector3 at(c.x, kStartingCoinHeight, cell.CellPosition.z + c.dz);
    if (Coin* coin = coins->SpawnCoin(at)) cell.m_Coins.push_back(coin);
  }
}

GoodBadType TilePopulation::GetRandomPowerupIndexFromArray() const {
  // Draws a list entry, not a kind, so a kind listed more often comes up more often. The list must
  // not be empty, as the result indexes it unchecked.
  const int index = engine::Random::Range(0, static_cast<int>(gm_.randomPowerupsForSpawn.size()));
  return gm_.randomPowerupsForSpawn[static_cast<std::size_t>(index)];
}

const std::shared_ptr<const engine::Template>* TilePopulation::GetPowerupModel(GoodBadType type) const {
  switch (type) {
    case GoodBadType::Water:
      return &gm_.goodBadModels.WaterModel;
    case GoodBadType::Fire:
      return &gm_.goodBadModels.FireModel;
    default:
      return nullptr;
  }
}
