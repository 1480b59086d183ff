#pragma once
#include "core/CutsceneCameraTransform.hpp"
#include "core/ExecutionOrder.hpp"
#include "core/GameEnums.hpp"
#include "core/ITrackObstacles.hpp"
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"
#include "track/TilePopulation.hpp"
#include "track/TrackGrowth.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
class Transform;
}  // namespace engine
class GameCoinManager;
class IGamePlayer;
class SpecialObjectWall;
class stCell;

using ModelTemplate = std::shared_ptr<const engine::Template>;

// Model templates of the two item kinds.
struct GoodBad {
  ModelTemplate WaterModel;
  ModelTemplate FireModel;
};

// One model template per obstacle kind (HOOP has none).
struct ObstacleModelSet {
  ModelTemplate Barricade, Bench, Hydrant, Pond, PostBox, TelephoneLine, TrashCan, Tree, WoodenLog, Ramp,
      SignDuck;
  ModelTemplate RampBlueLong, RampBlueLongDown, RampBlueLongPlatform, RampBlueLongUp, RampBlueSmall,
      RampBlueSmallDown, RampBlueSmallUp;
  ModelTemplate RampPinkLong, RampPinkLongDown, RampPinkLongPlatform, RampPinkLongUp, RampPinkSmall,
      RampPinkSmallDown, RampPinkSmallUp;

  // The template for a kind; null for HOOP and values outside the enumeration.
  const ModelTemplate* ForType(TrkObstacleType type) const;
  // Field name and member, in TrkObstacleType order without HOOP.
  struct Entry {
    const char* name;
    ModelTemplate ObstacleModelSet::*model;
  };
  static const std::array<Entry, 25>& Entries();
};

struct ScreenRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// The template the game scene is built from.
inline constexpr const char* kGameSceneDescription = "Scenes/Game";

// Owns the run: boots the game scene, steps everything that moves during a
// run, and starts, restarts and ends runs. Holds the live chain of cells;
// track growth and tile population work on it through the operations below.
class GameManager : public engine::ComponentOf<GameManager>, public ITrackObstacles {
 public:
  GameManager();
  GameManager(const GameManager& other);
  ~GameManager() override;

  static GameManager* Instance() { return s_instance; }

  // Scene configuration.
  std::array<GoodBadType, 2> randomPowerupsForSpawn{GoodBadType::Water, GoodBadType::Fire};
  // The sky, applied to the render settings whenever the first cells are made.
  std::string SkyboxMaterial;
  GoodBad goodBadModels;
  ObstacleModelSet Obstacles;
  ModelTemplate SpecialObjectTemplate;

  // The live cells, oldest first.
  std::vector<std::unique_ptr<stCell>> m_cells;
  // The rider, handed over by the game's wiring.
  IGamePlayer* m_GamePlayer = nullptr;
  void SetPlayer(IGamePlayer* player) { m_GamePlayer = player; }
  GameCoinManager* m_CoinManager = nullptr;
  SpecialObjectWall* SpecialObject = nullptr;
  bool spawnedStartingSet = false;

  // The most cells the chain ever held at once.
  std::size_t cellsMax = 0;

  // The start-up sequence; runs once, when the scene loads or at the first
  // frame, whichever comes first. False (one error line logged) when the
  // level data is bad: the scene cannot run.
  bool StartUp();
  bool hasStarted() const { return started_; }
  // Whether this frame's step has run already (a run started after it plays
  // its first step a frame later).
  bool SteppedThisFrame() const;

  // The frame step; the scene calls it through Update every frame.
  void FrameStep();

  // Entry points for the menus.
  void StartNewGame();
  void RunAgain();
  void EndGame();
  void ResetData();

  void CreatePlayer();
  void CreateCharacter(bool deferred, bool fromMenu);
  void ShowSpecialObject();
  void ApplyInstantCameraTransform(const CutsceneCameraTransform& trans, bool deferred);
  void ApplyCameraTransform(const CutsceneCameraTransform& /*trans*/) {}
  void ApplyCameraTransform(const CutsceneCameraTransform& /*trans*/, float /*time*/) {}

  void StopObstacleSounds();
  void StopObstacleMovement();
  void MuteObstacles(bool mute);
  // After the coin manager's step: spins the coins of the rider's cell and
  // the cells either side of it.
  static void SpinCoinsAroundRider(const GameCoinManager& coins);
  void PauseObstacleAudio(bool paused);
  engine::Transform* CheckIfCollides(const engine::Vector3& pos);
  void RemoveObstaclesPastSpecial(const engine::Vector3& specialLocation) override;
  void RemoveNearbyObstacles();

  // Track growth.
  void CreateCells() { growth_.CreateCells(); }
  void CreateNewCellsIfNeeded(bool forceCreate) { growth_.CreateNewCellsIfNeeded(forceCreate); }
  bool CreateNextCell(stCell* previous, int cellCount) { return growth_.CreateNextCell(previous, cellCount); }
  void CreateCellModel(stCell& cell) { growth_.CreateCellModel(cell); }
  void DestroyAllCells() { growth_.DestroyAllCells(); }
  void RecreateCells() { growth_.RecreateCells(); }
  void RecycleCell(stCell& cell) { growth_.RecycleCell(cell); }
  void ClearUninitilized() { growth_.ClearUninitilized(); }
  void CreateResurrectionCells() { growth_.CreateResurrectionCells(); }
  void DestroyAndCreate(bool endTutorial, bool fromCoinSprint) {
    growth_.DestroyAndCreate(endTutorial, fromCoinSprint);
  }

  // Tile population.
  void InitializeTile(stCell& cell) { population_.InitializeTile(cell); }
  void InitializeTileObstacles(stCell& cell) { population_.InitializeTileObstacles(cell); }
  void InitializeTilePowerups(stCell& cell) { population_.InitializeTilePowerups(cell); }
  void SpawnStartingCoins(stCell& cell) { population_.SpawnStartingCoins(cell); }

  // The player's state as track growth sees it: Running without a player.
  PlayerState playerState() const;

  ScreenRect screenRect(float tx, float ty, float tw, float th) const;
  static float ConvertRange(float a, float b, float c, float d, float value);

  // The sub-theme a draw r in 0..99 gives: Park1, City2 or Park2 for the
  // three bands, `leftover` for 25, 50 and 75 up.
  static enCellSubTheme SubThemeForDraw(int r, enCellSubTheme leftover);

  // Fields "SkyboxMaterial" (name), "SpecialObject" (template path),
  // "goodBadModels" {"WaterModel", "FireModel"} and "Obstacles" {kind name:
  // template path}, all template paths.
  void Configure(const engine::JsonValue& json) override;
  int executionOrder() const override { return ExecutionOrder::GameManager; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override { FrameStep(); }
  void OnDestroy() override;

 private:
  friend class TrackGrowth;
  friend class TilePopulation;

  engine::Routine CreateChar(bool fromMenu);
  engine::Routine LateCameraMove(CutsceneCameraTransform trans);
  void PlaceCamera(const CutsceneCameraTransform& trans);
  void FindSceneReferences();
  // Reseeds the gameplay generator and builds the track a run starts on.
  void BuildRunTrack(std::uint64_t seed);
  void StartMainMusic();

  TrackGrowth growth_;
  TilePopulation population_;
  bool started_ = false;
  std::int64_t steppedFrame_ = -1;
  // What the live obstacles were last told about the effects' mute.
  bool obstaclesMuted_ = false;

  static inline GameManager* s_instance = nullptr;
};
