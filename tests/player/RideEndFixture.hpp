#pragma once
// A run on the shipped scene with menus that only take note, so a test sees
// (and answers) the revive prompt itself; shipped obstacles put on a cell as
// tile population would put them.
#include "player/PlayerFixture.hpp"

#include "core/TrkObstacleDefinition.hpp"
#include "engine/scene/Resources.hpp"
#include "world/PoolingManager.hpp"
#include "world/TrkObstacle.hpp"

#include <memory>
#include <string>
#include <vector>

class RecordingMenus final : public IMenuManagerHooks {
 public:
  void OnHideStartingConsumables() override {}
  void OpenResurrectionMenu(GamePlayer& /*player*/) override { ++prompts; }
  void OnResurrectionUsed() override { ++revivesUsed; }
  void OnGameOverMenuShow() override { ++gameOvers; }

  int prompts = 0;
  int revivesUsed = 0;
  int gameOvers = 0;
};

class RideEndFixture : public PlayerFixture {
 protected:
  // A run, its track emptied, the rider `timer` into cell 1 in the middle lane.
  void StartRiding(float timer = 0.3f) {
    StartRun();
    if (HasFatalFailure()) return;
    player->SetMenuHooks(&menus);
    ClearTrack(/*keepClearAfter=*/false);
    PlaceRider(1, timer);
  }

  // The shipped obstacle `name` on cell `index`, its node `ahead` units in
  // front of the cell's origin in lane `lane`.
  TrkObstacle& PutObstacle(std::size_t index, const std::string& name, TrkObstacleType type, float ahead,
                           float lane = 0.0f) {
    auto def = std::make_unique<TrkObstacleDefinition>();
    def->Type = type;
    def->PositionNodes = {engine::Vector3(lane, 0.0f, ahead)};
    stCell& cell = *gm->m_cells.at(index);
    KitManagedObject* mesh = PoolingManager::Create(engine::Resources::LoadTemplate("Obstacles/" + name));
    cell.m_ObstacleList.push_back(cell.NewObstacle(mesh, *def));
    definitions.push_back(std::move(def));
    return *cell.m_ObstacleList.back();
  }

  // Depth of the rider's sample point `timer` into cell `index`, in the cell's frame.
  static float CellDepth(float timer) {
    return timer * GameConstants::CellSpacing - GameConstants::CellSpacing / 2.0f;
  }

  // A crash where the rider stands, and its sequence played out.
  void CrashAndWait() {
    player->KillPlayer(false, nullptr, false);
    Seconds(1.65f);
  }
  // A granted revive, landed.
  void Revive() {
    player->OnMenuResurrect();
    Seconds(0.55f);
  }

  bool Down() const { return player->currentPlayerState() == PlayerState::Dead; }

  // Frames of `dt` adding up to `seconds`.
  void Seconds(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  RecordingMenus menus;
  std::vector<std::unique_ptr<TrkObstacleDefinition>> definitions;
};
