#pragma once
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"

#include <memory>

namespace engine {
class SceneObject;
class Template;
}  // namespace engine
class GameManager;
class KitManagedObject;
class stCell;

// Turns a bare cell into playable track: its model (through track growth),
// the tile's coins and arcs, the water and fire items of its slots, and its
// obstacles with the coins that ride on them; and the starting coin pattern
// of a fresh menu track. Each step runs once per cell, guarded by its flags.
class TilePopulation {
 public:
  explicit TilePopulation(GameManager& manager) : gm_(manager) {}
  TilePopulation(const TilePopulation&) = delete;
  TilePopulation& operator=(const TilePopulation&) = delete;

  void InitializeTile(stCell& cell);
  void InitializeTileObstacles(stCell& cell);
  void InitializeTilePowerups(stCell& cell);

  void CreateCoins(stCell& cell);
  void CreatePowerups(stCell& cell);
  void CreateObstacles(stCell& cell);
  void CreateCoinsFromObstacle(stCell& cell, engine::SceneObject& parentObject, const engine::Vector3& pos);
  // A pooled model for the kind; null for HOOP.
  KitManagedObject* CreateMeshForObstacleType(TrkObstacleType type);
  void SpawnStartingCoins(stCell& cell);
  GoodBadType GetRandomPowerupIndexFromArray() const;
  const std::shared_ptr<const engine::Template>* GetPowerupModel(GoodBadType type) const;

  // Coins of the starting patterns: lateral x, distance ahead of the cell.
  struct PatternCoin {
    float x, dz;
  };

 private:
  GameManager& gm_;
};
