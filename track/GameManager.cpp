#include "track/GameManager.hpp"

#include "core/DailyRide.hpp"
#include "core/DrawingSettings.hpp"
#include "core/IGamePlayer.hpp"
#include "core/RunSeed.hpp"
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/fx/EffectSet.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "persistence/SaveData.hpp"
#include "services/AudioManager.hpp"
#include "services/GameAudioController.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/KitSegmentLoader.hpp"
#include "track/KitTileLoader.hpp"
#include "track/LevelDataError.hpp"
#include "track/TrkSegmentManager.hpp"
#include "track/stCell.hpp"
#include "world/GameCoinManager.hpp"
#include "world/KitManagedObject.hpp"
#include "world/SpecialObjectWall.hpp"

namespace {

constexpr int kStartCoins = 200;
constexpr int kStartSpecialCoins = 100;
// The special wall stands one and a half cells ahead of its cell's origin.
constexpr float kSpecialWallAhead = 1.5f * GameConstants::CellSpacing;
// The point test's probe: small enough to mean "this point".
constexpr float kCollisionProbeRadius = 0.001f;
// The camera that cut-scenes move: the scene data names its object so.
constexpr const char* kMainCameraName = "Main Camera";

ModelTemplate LoadModel(const engine::JsonValue& value) {
  const std::string path = value.AsString();
  if (path.empty()) return nullptr;
  return engine::Resources::LoadTemplate(path);
}

}  // namespace

const std::array<ObstacleModelSet::Entry, 25>& ObstacleModelSet::Entries() {
  using S = ObstacleModelSet;
  static const std::array<Entry, 25> entries{{
      {"Barricade", &S::Barricade},
      {"Bench", &S::Bench},
      {"Hydrant", &S::Hydrant},
      {"Pond", &S::Pond},
      {"PostBox", &S::PostBox},
      {"TelephoneLine", &S::TelephoneLine},
      {"TrashCan", &S::TrashCan},
      {"Tree", &S::Tree},
      {"WoodenLog", &S::WoodenLog},
      {"Ramp", &S::Ramp},
      {"SignDuck", &S::SignDuck},
      {"RampBlueLong", &S::RampBlueLong},
      {"RampBlueLongDown", &S::RampBlueLongDown},
      {"RampBlueLongPlatform", &S::RampBlueLongPlatform},
      {"RampBlueLongUp", &S::RampBlueLongUp},
      {"RampBlueSmall", &S::RampBlueSmall},
      {"RampBlueSmallDown", &S::RampBlueSmallDown},
      {"RampBlueSmallUp", &S::RampBlueSmallUp},
      {"RampPinkLong", &S::RampPinkLong},
      {"RampPinkLongDown", &S::RampPinkLongDown},
      {"RampPinkLongPlatform", &S::RampPinkLongPlatform},
      {"RampPinkLongUp", &S::RampPinkLongUp},
      {"RampPinkSmall", &S::RampPinkSmall},
      {"RampPinkSmallDown", &S::RampPinkSmallDown},
      {"RampPinkSmallUp", &S::RampPinkSmallUp},
  }};
  return entries;
}

const ModelTemplate* ObstacleModelSet::ForType(TrkObstacleType type) const {
  const int value = static_cast<int>(type);
  const int hoop = static_cast<int>(TrkObstacleType::HOOP);
  if (value < 0 || value == hoop || value > static_cast<int>(TrkObstacleType::RAMP_PINK_SMALL_UP)) {
    return nullptr;
  }
  // The table skips HOOP.
  const auto index = static_cast<std::size_t>(value < hoop ? value : value - 1);
  return &(this->*Entries()[index].model);
}

GameManager::GameManager() : growth_(*this), population_(*this) {}

// A copy carries the scene configuration; the track and the references are
// found again by the copy when it starts.
GameManager::GameManager(const GameManager& other)
    : engine::ComponentOf<GameManager>(other),
      ITrackObstacles(other),
      randomPowerupsForSpawn(other.randomPowerupsForSpawn),
      SkyboxMaterial(other.SkyboxMaterial),
      goodBadModels(other.goodBadModels),
      Obstacles(other.Obstacles),
      SpecialObjectTemplate(other.SpecialObjectTemplate),
      growth_(*this),
      population_(*this) {}

GameManager::~GameManager() = default;

void GameManager::Configure(const engine::JsonValue& json) {
  SkyboxMaterial = json["SkyboxMaterial"].AsString();
  SpecialObjectTemplate = LoadModel(json["SpecialObject"]);
  const engine::JsonValue items = json["goodBadModels"];
  goodBadModels.WaterModel = LoadModel(items["WaterModel"]);
  goodBadModels.FireModel = LoadModel(items["FireModel"]);
  const engine::JsonValue obstacles = json["Obstacles"];
  for (const ObstacleModelSet::Entry& entry : ObstacleModelSet::Entries()) {
    Obstacles.*entry.model = LoadModel(obstacles[entry.name]);
  }
}

void GameManager::Awake() {
  s_instance = this;
  if (SpecialObjectTemplate && !SpecialObject) {
    engine::SceneObject& wall = scene().Instantiate(*SpecialObjectTemplate);
    SpecialObject = wall.GetComponentInChildren<SpecialObjectWall>(/*includeInactive=*/true);
    if (SpecialObject) SpecialObject->SetTrack(this);
  }
}

void GameManager::Start() {
  if (!started_) StartUp();
}

void GameManager::OnDestroy() {
  // Only the records go: the pool and the coin manager take their objects
  // down with the scene.
  m_cells.clear();
  TempData::TileSpawnList.clear();
  if (s_instance == this) s_instance = nullptr;
}

void GameManager::FindSceneReferences() {
  if (!m_CoinManager) m_CoinManager = GameCoinManager::Instance();
}

bool GameManager::StartUp() {
  if (started_) return true;
  started_ = true;

  engine::Screen::autorotateToPortrait = true;
  engine::Screen::autorotateToPortraitUpsideDown = true;
  engine::Screen::autorotateToLandscapeLeft = false;
  engine::Screen::autorotateToLandscapeRight = false;
  engine::Screen::orientation = engine::ScreenOrientation::Portrait;

  try {
    // Tiles first: the segments name them.
    KitTileLoader::Load("ServerData_tiles");
    KitSegmentLoader::Load("ServerData_segments");
  } catch (const LevelDataError& e) {
    engine::Log::Error("{}", e.what());
    // Nothing of the run can work without it; the scene stays still.
    SetEnabled(false);
    return false;
  }

  DrawingSettings::DetectDimensions();
  FindSceneReferences();
  if (m_CoinManager) {
    m_CoinManager->CreateCoins(kStartCoins);
    m_CoinManager->CreateSpecialCoins(kStartSpecialCoins);
  }

  // The menu's track is the next run's: the run rebuilds it from the same
  // seed, so the tap to play shows the cells the menu did.
  BuildRunTrack(RunSeed::PeekNext());
  // The frame rate stays the platform's default.
  StartMainMusic();
  return true;
}

// Order matters: the scheduler's timer first (it runs in every state), then,
// only while playing, the rider and the cells (unless paused), then the
// coins and the growth, which run paused or not.
bool GameManager::SteppedThisFrame() const { return steppedFrame_ == engine::Time::frameCount; }

void GameManager::FrameStep() {
  steppedFrame_ = engine::Time::frameCount;
  TrkSegmentManager::FrameStep();
  // The sound setting lives with the audio, which cannot see the track; a
  // change reaches the live obstacles by the next frame step.
  if (AudioManager::SFXMuted != obstaclesMuted_) MuteObstacles(AudioManager::SFXMuted);
  // Every frame, in every state, so the option reaches the menus' effects too.
  scene().Extension<engine::EffectSet>().SetEmissionScale(
      TempData::OptionReducedMotion ? GameConstants::ReducedMotionParticleShare : 1.0f);
  if (TempData::GameState != GameState::Playing) return;
  if (!TempData::IsPaused) {
    if (m_GamePlayer) m_GamePlayer->OnUpdate();
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
      // An obstacle at fault ends this frame's step, as a raised error would.
      if (!m_cells[i]->OnUpdate()) return;
    }
  }
  if (m_CoinManager) {
    m_CoinManager->OnUpdate();
    SpinCoinsAroundRider(*m_CoinManager);
  }
  CreateNewCellsIfNeeded(false);
}

void GameManager::SpinCoinsAroundRider(const GameCoinManager& coins) {
  // Only the three cells around the rider are worth spinning; the rest are
  // too far away to see it.
  stCell* current = TempData::PlayerCurrentCell;
  if (!current) return;
  for (stCell* cell : {current->Previous(), current, current->NeighbourN}) {
    if (cell) coins.SpinCoins(cell->m_Coins);
  }
}

void GameManager::StartNewGame() {
  DailyRide::OnRunStart();
  // Whatever the menus or the runs before drew, the run starts from its own
  // seed on a track built afresh from it.
  // What the track reads of the run state is reset before it is built.
  TempData::ResetData();
  BuildRunTrack(RunSeed::TakeForRunStart());
  TempData::ResetData();
  CreatePlayer();
  TempData::GameState = GameState::Playing;
  StartMainMusic();
}

void GameManager::RunAgain() { StartNewGame(); }

void GameManager::BuildRunTrack(std::uint64_t seed) {
  engine::Random::InitState(seed);
  DestroyAllCells();
  ResetData();
  if (SaveData::CompletedTutorial()) {
    TempData::CurrentSubTheme = SubThemeForDraw(engine::Random::Range(0, 100), enCellSubTheme::Default);
  }
  spawnedStartingSet = false;
  CreateCells();
  TempData::tileOffsetY = 0.0f;
  TempData::SpawnFlightTiles = false;
}

void GameManager::ResetData() {
  TempData::CurrentSubTheme =
      SaveData::CompletedTutorial() ? enCellSubTheme::Default : enCellSubTheme::Tutorial;
  TempData::DistanceThisRun = 0;
  TrkSegmentManager::ResetData();
}

void GameManager::EndGame() {
  DestroyAllCells();
  BMXEnvironmentManager::Instance().UnloadEnvironment(TempData::CurrentTag);
  BuildRunTrack(RunSeed::PeekNext());
  ApplyInstantCameraTransform(CutsceneCameraTransform::KESTA_MAINMENU(), false);
}

enCellSubTheme GameManager::SubThemeForDraw(int r, enCellSubTheme leftover) {
  if (r <= 24) return enCellSubTheme::Park1;
  if (r >= 26 && r <= 49) return enCellSubTheme::City2;
  if (r >= 51 && r <= 74) return enCellSubTheme::Park2;
  return leftover;
}

void GameManager::CreatePlayer() {
  if (m_GamePlayer) m_GamePlayer->CreatePlayer();
}

void GameManager::CreateCharacter(bool deferred, bool fromMenu) {
  if (!deferred) {
    if (m_GamePlayer) m_GamePlayer->CreateCharacterModel(fromMenu);
    return;
  }
  routines().Start(CreateChar(fromMenu));
}

engine::Routine GameManager::CreateChar(bool fromMenu) {
  co_await engine::EndOfFrame{};
  if (m_GamePlayer) m_GamePlayer->CreateCharacterModel(fromMenu);
}

void GameManager::ShowSpecialObject() {
  if (!SpecialObject) return;
  engine::SceneObject& wall = SpecialObject->sceneObject();
  wall.SetActive(true);
  stCell* cell = TempData::PlayerCurrentCell;
  const engine::Vector3 ahead(0.0f, 0.0f, kSpecialWallAhead);
  if (cell && cell->CellModel()) {
    wall.transform().SetParent(&cell->CellModel()->transform(), /*worldPositionStays=*/false);
    wall.transform().SetLocalPosition(ahead);
  } else if (cell) {
    // A cell without a model (a coin burst) still has a frame: its origin
    // turned by its direction, as a model would be.
    wall.transform().SetParent(nullptr);
    const engine::Quaternion turn = engine::math::Euler(0.0f, stCell::YawDegrees(cell->CellDirection), 0.0f);
    wall.transform().SetPosition(cell->CellPosition + turn * ahead);
    wall.transform().SetRotation(turn);
  }
  SpecialObject->StartSpecialObject();
}

void GameManager::ApplyInstantCameraTransform(const CutsceneCameraTransform& trans, bool deferred) {
  if (!deferred) {
    PlaceCamera(trans);
    return;
  }
  routines().Start(LateCameraMove(trans));
}

engine::Routine GameManager::LateCameraMove(CutsceneCameraTransform trans) {
  co_await engine::EndOfFrame{};
  PlaceCamera(trans);
}

void GameManager::PlaceCamera(const CutsceneCameraTransform& trans) {
  // No camera in the scene (headless, tests): nothing to move.
  engine::SceneObject* camera = scene().Find(kMainCameraName);
  if (!camera) return;
  camera->transform().SetPosition(trans.CamPosition);
  camera->transform().SetRotation(engine::math::Euler(trans.CamRotation));
}

void GameManager::StartMainMusic() { GameAudioController::PlayMainMusic(); }

void GameManager::StopObstacleSounds() {
  for (const auto& cell : m_cells) cell->StopSounds();
}

void GameManager::StopObstacleMovement() {
  for (const auto& cell : m_cells) cell->StopMovement();
}

void GameManager::MuteObstacles(bool mute) {
  obstaclesMuted_ = mute;
  for (const auto& cell : m_cells) cell->Mute(mute);
}

void GameManager::PauseObstacleAudio(bool paused) {
  for (const auto& cell : m_cells) cell->Pause(paused);
}

engine::Transform* GameManager::CheckIfCollides(const engine::Vector3& pos) {
  if (!engine::Physics::CheckSphere(scene(), pos, kCollisionProbeRadius)) return nullptr;
  for (const auto& cell : m_cells) {
    if (engine::Transform* hit = cell->CheckIfCollideWithAnObstacle(pos)) return hit;
  }
  return nullptr;
}

void GameManager::RemoveObstaclesPastSpecial(const engine::Vector3& specialLocation) {
  for (std::size_t i = 0; i < m_cells.size(); ++i) m_cells[i]->RemoveObstaclesPastSpecial(specialLocation);
}

void GameManager::RemoveNearbyObstacles() {
  for (std::size_t i = m_cells.size(); i-- > 0;) m_cells[i]->RemoveObstaclesIfNear();
}

PlayerState GameManager::playerState() const {
  return m_GamePlayer ? m_GamePlayer->currentPlayerState() : PlayerState::Running;
}

ScreenRect GameManager::screenRect(float tx, float ty, float tw, float th) const {
  const auto w = static_cast<float>(engine::Screen::width);
  const auto h = static_cast<float>(engine::Screen::height);
  return {w * tx, h * ty, w * tw, h * th};
}

float GameManager::ConvertRange(float a, float b, float c, float d, float value) {
  return (value - a) * ((d - c) / (b - a)) + c;
}
