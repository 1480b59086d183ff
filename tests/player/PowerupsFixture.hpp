/*
 * Builds a four-cell straight track and a PlayerPowerups wired to fakes, so powerup logic runs
 * without a real rider, sound or HUD. SetUp links the cells, makes Current() the player's cell and
 * hands the fakes to the powerups. A test then places coins, rings or items, steps time with
 * RunFrame and reads the counters and lists the fakes have filled. The store is shared through
 * SaveData, so saved levels have to go in through it.
 */
#pragma once
// The powerups on a short chain of cells (behind, current, next, after),
// with a coin manager, a pool for items, an in-memory store and stand-ins
// for the rider, the coin sound and the HUD.
#include "engine/base/Routine.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "persistence/SaveData.hpp"
#include "player/PlayerPowerups.hpp"
#include "player/PowerupHooks.hpp"
#include "track/KitTile.hpp"
#include "world/CoinCircleGenerator.hpp"
#include "world/CoinFixture.hpp"
#include "world/PoolingManager.hpp"

#include <memory>
#include <string>
#include <vector>

// The powerups both read and write `state`, so a state they set is what they read back next.
// `grounded` changes only when a test assigns it.
class FakeRider : public IPowerupsRider {
 public:
  bool IsOnGround() const override { return grounded; }
  PlayerState currentPlayerState() const override { return state; }
  void SetCurrentPlayerState(PlayerState s) override { state = s; }
  void EmitCoinParticle() override { ++particles; }
  void OnSuperBoostStarted() override { ++boostStarts; }
  void OnSuperBoostRidingResumes() override { ++ridingResumes; }

  bool grounded = true;
  PlayerState state = PlayerState::Running;
  int particles = 0;
  int boostStarts = 0;
  int ridingResumes = 0;
};

class FakeFeedback : public ICoinSound, public ICoinDisplay, public IPowerupMaterial {
 public:
  void PlayCoin(bool raisePitch) override { sounds.push_back(raisePitch); }
  void UpdateCoinDisplay() override { ++displays; }
  void SetFloat(std::string_view name, float value) override {
    // Other material properties are dropped, so `alphas` holds just the fade values, in call
    // order.
    if (name == "_Alpha") alphas.push_back(value);
  }

  std::vector<bool> sounds;
  int displays = 0;
  std::vector<float> alphas;
};

class PowerupsFixture : public CoinFixture {
 protected:
  void SetUp() override {
    CoinFixture::SetUp();
    SaveData::Attach(&store);
    TempData::ResetData();
    TempData::GameState = GameState::Playing;
    pool = &scene.CreateObject("Pool").AddComponent<PoolingManager>();
    itemTemplate = MakeTemplate("TestItem");
    cells.reserve(4);
    // Cell origins lie 39.99 apart along z: 0, 39.99, 79.98 and 119.97. Current() therefore starts
    // at z = 39.99, not at the world origin.
    for (int i = 0; i < 4; ++i) {
      cells.push_back(std::make_unique<stCell>(engine::Vector3(0.0f, 0.0f, 39.99f * static_cast<float>(i)),
                                               enCellDir::North, enCellType::Run, nullptr));
      cells.back()->TileDefinition = &KitTile::StraightEmpty();
    }
    // Links run both ways between adjacent cells; the outer sides of the first and last cell are
    // not linked here. The raw pointers hold because each cell lives in its own allocation.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
      cells[i]->NeighbourN = cells[i + 1].get();
      cells[i + 1]->NeighbourS = cells[i].get();
    }
    TempData::PlayerCurrentCell = &Current();
    powerups = std::make_unique<PlayerPowerups>(PlayerPowerups::Links{&rider, manager, nullptr});
    powerups->SetCoinSound(&feedback);
    powerups->SetCoinDisplay(&feedback);
  }

  void TearDown() override {
    // The powerups go before the cells and the manager they work on, and SaveData lets go of
    // `store` before the fixture destroys it.
    powerups.reset();
    cells.clear();
    SaveData::Attach(nullptr);
    CoinFixture::TearDown();
  }

  stCell& Behind() { return *cells[0]; }
  stCell& Current() { return *cells[1]; }
  stCell& Next() { return *cells[2]; }
  stCell& After() { return *cells[3]; }

  Coin* PutCoin(stCell& cell, const engine::Vector3& at, bool shiny = false) {
    Coin* c = shiny ? manager->SpawnSpecialCoin(at) : manager->SpawnCoin(at);
    cell.m_Coins.push_back(c);
    return c;
  }
  CoinCircleGenerator& PutRing(stCell& cell, const engine::Vector3& at) {
    cell.m_CoinCircles.push_back(std::make_unique<CoinCircleGenerator>());
    cell.m_CoinCircles.back()->OnStart(&cell.m_Coins, manager, 5, at);
    return *cell.m_CoinCircles.back();
  }
  // The item is always listed on Current(), whatever position `at` gives.
  GoodBadObject& PutItem(GoodBadType type, const engine::Vector3& at) {
    Current().goodBadObjects.emplace_back(PoolingManager::Create(itemTemplate, at), type);
    return Current().goodBadObjects.back();
  }

  // One frame of the run as the player drives it: the timers, then the ring
  // spawner, then waiting routines.
  void RunFrame(float dt = kDt) {
    Frame(dt);
    powerups->UpdatePowerups(dt);
    powerups->CreateCoinRings();
    engine::Routines::ResumeFramePhase();
  }

  void SetCoinBoostLevel(int level) {
    store.SetInt("CoinBoost", level);
    SaveData::Attach(&store);  // forgets the cached level
  }

  engine::MemorySettingsStore store;
  PoolingManager* pool = nullptr;
  std::shared_ptr<const engine::Template> itemTemplate;
  std::vector<std::unique_ptr<stCell>> cells;
  FakeRider rider;
  FakeFeedback feedback;
  std::unique_ptr<PlayerPowerups> powerups;
};
