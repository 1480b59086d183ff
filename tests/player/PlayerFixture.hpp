#pragma once
// The game scene as its description builds it, over the shipped content; an
// in-memory settings store, a fixed seed and a fixed step. StartRun() starts
// a run as the menus' play button would.
//
// Helpers put the rider where a test wants it (cell, progress, lane), clear
// the track of obstacles and pickups, add boxes (ground features, walls) by
// layer and tag, send swipes through the input manager and step frames.
#include "core/IMenuManagerHooks.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "fixtures/ShippedSceneFixture.hpp"
#include "game/GameBoot.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/InputManager.hpp"
#include "player/PlayerMovement.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/GameManager.hpp"
#include "track/KitTile.hpp"
#include "track/TrkSegmentManager.hpp"
#include "track/stCell.hpp"
#include "ui/NMenuManager.hpp"
#include "world/GameCoinManager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlayerFixture : public ShippedSceneFixture {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr std::uint64_t kSeed = 77;

  PlayerFixture() : ShippedSceneFixture(kSeed) {}

  // Builds the scene and its first track; `tutorialDone` is the saved flag.
  void Boot(bool tutorialDone = true) {
    SaveData::SetCompletedTutorial(tutorialDone);
    ASSERT_TRUE(StartGameScene(scene));
    // The scene's own input manager, the one the rider listens to.
    input = InputManager::Instance();
    ASSERT_NE(input, nullptr);
    gm = GameManager::Instance();
    player = GamePlayer::Instance();
    ASSERT_NE(player, nullptr);
    // Let every component wake and start.
    loop.Step(0.0f);
  }

  // Boot, then a run as the menus start it; unless told otherwise, frames
  // go by until the camera's glide to the chase view is over and the rider
  // is on its way.
  void StartRun(bool tutorialDone = true, bool waitForGlide = true) {
    Boot(tutorialDone);
    if (testing::Test::HasFatalFailure()) return;
    // The menus' play hides the main menu, whose tap-to-play would otherwise
    // take the swipes made over it.
    if (NMenuManager* menus = NMenuManager::Instance()) {
      menus->PlayGame();
    } else {
      gm->StartNewGame();
    }
    if (waitForGlide) {
      ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 120));
    }
  }

  // Every live cell loses its obstacles, coins, rings and items; with
  // `keepClear`, so do cells made later, as frames are stepped.
  void ClearTrack(bool keepClearAfter = true) {
    for (const auto& cell : gm->m_cells) cell->RemoveObstacles();
    keepClear = keepClearAfter;
  }

  // Puts the rider `timer` of the way through cell `index`, in a lane
  // (-1.5, 0, 1.5), on the ground; the next frame's samples start there.
  // Cells behind the rider leave the chain, so indices shift as it rides;
  // the overload taking the cell stays put.
  void PlaceRider(std::size_t index, float timer, float lane = 0.0f) {
    PlaceRider(*gm->m_cells.at(index), timer, lane);
  }
  void PlaceRider(stCell& cell, float timer, float lane = 0.0f) {
    TempData::PlayerCurrentCell = &cell;
    TempData::PlayerTimer = timer;
    PlayerMovement& m = *player->playerMovement;
    m.m_tilt = m.m_TargetTilt = lane;
    m.m_PlayerJumpVelocity = 0.0f;
    m.m_PlayerJumpHeight = 0.0f;
    player->PlayerTransform->SetPosition(RiderAt(cell, timer, lane));
    player->RestartSamplePath();
  }

  // Puts the rider, as placed, `height` up in the air, just starting to fall.
  void Lift(float height) {
    PlayerMovement& m = *player->playerMovement;
    m.m_PlayerJumpHeight = height;
    m.m_PlayerJumpVelocity = -0.01f;
    engine::Vector3 at = player->PlayerTransform->position();
    at.y = height;
    player->PlayerTransform->SetPosition(at);
  }

  // Where the rider stands at `timer` of cell `index` in a lane, on flat ground.
  engine::Vector3 RiderAt(std::size_t index, float timer, float lane = 0.0f) const {
    return RiderAt(*gm->m_cells.at(index), timer, lane);
  }
  static engine::Vector3 RiderAt(const stCell& cell, float timer, float lane = 0.0f) {
    return cell.CellPosition +
           engine::Vector3(lane, 0.0f,
                           timer * GameConstants::CellSpacing - GameConstants::CellSpacing / 2.0f);
  }

  // A box collider in the scene: centre, size, layer, tag; with a parent
  // object tagged `parentTag` when that is not empty.
  engine::BoxCollider& AddBox(const engine::Vector3& center, const engine::Vector3& size, int layer,
                              const std::string& tag, const std::string& parentTag = {}) {
    engine::SceneObject& box = scene.CreateObject(tag.empty() ? "Box" : tag);
    if (!parentTag.empty()) {
      engine::SceneObject& parent = scene.CreateObject(parentTag);
      parent.SetTag(parentTag);
      box.transform().SetParent(&parent.transform());
    }
    box.SetLayer(layer);
    if (!tag.empty()) box.SetTag(tag);
    box.transform().SetPosition(center);
    auto& collider = box.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    return collider;
  }

  // A real obstacle of `type` on `cell`, `local` from the cell's origin, as
  // tile population makes it; the cell keeps its own tile.
  void AddObstacle(stCell& cell, TrkObstacleType type, const engine::Vector3& local) {
    auto tile = std::make_shared<KitTile>();
    tile->Name = cell.TileDefinition ? cell.TileDefinition->Name : std::string();
    TrkObstacleDefinition obstacle;
    obstacle.Type = type;
    obstacle.PositionNodes = {local};
    tile->Obstacles = {obstacle};
    extraTiles.push_back(tile);
    const KitTile* own = cell.TileDefinition;
    cell.TileDefinition = tile.get();
    cell.HasInitializedObstacles = false;
    gm->InitializeTileObstacles(cell);
    cell.TileDefinition = own;
  }

  // A tile definition of that name for the cell (kept for the test's length).
  KitTile& GiveTile(stCell& cell, const std::string& name) {
    auto tile = std::make_shared<KitTile>();
    tile->Name = name;
    tile->Type = enCellType::Run;
    extraTiles.push_back(tile);
    cell.TileDefinition = tile.get();
    return *tile;
  }

  void Swipe(Swipe::SwipeDirection s) { input->OnTouchSwipe(s); }

  void Frames(int count = 1, float dt = kDt) {
    for (int i = 0; i < count; ++i) {
      loop.Step(dt);
      if (keepClear) {
        for (const auto& cell : gm->m_cells) cell->RemoveObstacles();
      }
    }
  }

  // Frames until `done` holds or `limit` frames have passed; answers whether it held.
  template <typename Done>
  bool FramesUntil(Done done, int limit, float dt = kDt) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1, dt);
    }
    return done();
  }

  float Lean() const { return player->playerMovement->m_tilt; }
  float Height() const { return player->PlayerTransform->position().y; }
  float Velocity() const { return player->playerMovement->m_PlayerJumpVelocity; }
  bool RunOver() const { return player->runsClosed() > 0; }

  GameManager* gm = nullptr;
  GamePlayer* player = nullptr;
  InputManager* input = nullptr;
  bool keepClear = false;
  std::vector<std::shared_ptr<KitTile>> extraTiles;
};
