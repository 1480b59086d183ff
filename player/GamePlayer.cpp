#include "player/GamePlayer.hpp"

#include "core/CutsceneCameraTransform.hpp"
#include "core/GameConstants.hpp"
#include "core/GameManager.hpp"
#include "core/TempData.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/fx/TrailRenderer.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "persistence/SaveData.hpp"
#include "player/GameCamera.hpp"
#include "player/IMenuManagerHooks.hpp"
#include "player/InputManager.hpp"
#include "player/MagnetController.hpp"
#include "player/NoJumpZone.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "player/PlayerPowerups.hpp"
#include "player/csSmoothFollow.hpp"
#include "services/AudioManager.hpp"
#include "services/GameAudioHooks.hpp"
#include "services/KitUtility.hpp"
#include "track/KitTile.hpp"
#include "track/stCell.hpp"
#include "ui/BMXDinosaursManager.hpp"
#include "world/GameCoinManager.hpp"
#include "world/PooledObject.hpp"
#include "world/PoolingManager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr engine::Vector3 kDown{0.0f, -1.0f, 0.0f};
constexpr const char* kMainCameraName = "Main Camera";
constexpr float kSideRayLength = 100.0f;
constexpr float kShadowRayLength = 100.0f;
constexpr float kSideBlockDistance = kRider.sideBlockDistance;
constexpr float kShadowLift = 0.01f;
constexpr float kDeadDropSpeed = 3.0f;
constexpr float kDeadRayBack = 1.0f;
constexpr float kSpringCooldown = kRider.springCooldown;
constexpr float kSpringJump = kRider.springFactor;
constexpr float kStumbleJitter = 3.0f;
constexpr float kStumbleJitterRate = 15.0f;
constexpr int kPauseButtonDistance = 30;
constexpr float kFollowRotationDamping = 5.0f;
constexpr float kFollowDistanceDamping = 6.0f;
constexpr float kFollowDistance = 4.0f;
constexpr float kPipeProbeAhead = kRider.pipeProbeAhead;
constexpr float kTutorialJumpFrom = 0.35f;
constexpr engine::Vector3 kTrailOffset{0.0f, 0.05f, 0.0f};
constexpr engine::Vector3 kCoinParticleOffset{0.0f, 0.05f, 0.0f};
constexpr engine::Vector3 kCoinParticleTurn{320.0f, 50.0f, 180.0f};
constexpr float kUnloadFirst = 10.0f;
constexpr float kUnloadEvery = 30.0f;
constexpr std::size_t kRidesReserved = 16;

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool EndsWithSwipeLeft(const std::string& s) {
  return EndsWith(s, "Swipe Left") || EndsWith(s, "Swipe Left 2");
}
bool EndsWithSwipeRight(const std::string& s) { return EndsWith(s, "Swipe Right"); }
bool EndsWithJumping(const std::string& s) { return EndsWith(s, "Jumping") || EndsWith(s, "Jumping 2"); }
bool EndsWithSliding(const std::string& s) { return EndsWith(s, "Sliding") || EndsWith(s, "Sliding 2"); }

// The current cell's tile name, or null when there is no tile to name.
const std::string* CurrentTileName() {
  const stCell* cell = TempData::PlayerCurrentCell;
  if (!cell || !cell->TileDefinition) return nullptr;
  return &cell->TileDefinition->Name;
}

float NonNegativeDegrees(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// The rotation that turns world up onto `normal`.
engine::Quaternion UpTo(const engine::Vector3& normal) {
  const engine::Vector3 n = glm::normalize(normal);
  const float d = glm::dot(engine::math::Up, n);
  if (d < -0.9999f) return engine::math::AngleAxis(180.0f, engine::math::Right);
  const engine::Vector3 axis = glm::cross(engine::math::Up, n);
  return glm::normalize(engine::Quaternion(1.0f + d, axis.x, axis.y, axis.z));
}

bool GameIsPausedState() { return TempData::GameState == GameState::Pause; }
bool GameIsInRun() {
  return TempData::GameState == GameState::Playing || TempData::GameState == GameState::Pause;
}

}  // namespace

GamePlayer::GamePlayer() : m_JumpSound(&GameAudioHooks::Instance()) {}

// A copy carries the scene configuration; the run's objects and references
// are made or found again by the copy.
GamePlayer::GamePlayer(const GamePlayer& other)
    : engine::ComponentOf<GamePlayer>(other),
      IGamePlayer(other),
      IPowerupsRider(other),
      trailEmmiter(nullptr),
      ShadowTemplate(other.ShadowTemplate),
      RiderTemplatePaths(other.RiderTemplatePaths),
      RiderTemplate(other.RiderTemplate),
      rocketSpeed(other.rocketSpeed),
      helicopterSpeed(other.helicopterSpeed),
      DebuggingCamera(other.DebuggingCamera),
      m_PlayerUpdateTimeMultiplier(other.m_PlayerUpdateTimeMultiplier),
      m_JumpSound(other.m_JumpSound),
      m_TrailPath(other.m_TrailPath),
      m_CoinParticlesPath(other.m_CoinParticlesPath),
      m_SplashPaths(other.m_SplashPaths) {}

GamePlayer::~GamePlayer() = default;

void GamePlayer::Configure(const engine::JsonValue& json) {
  const std::string shadow = json["ShadowTemplate"].AsString();
  if (!shadow.empty()) ShadowTemplate = engine::Resources::LoadTemplate(shadow);
  const engine::JsonValue riders = json["RiderTemplates"];
  if (riders.IsArray()) {
    RiderTemplatePaths.clear();
    for (std::size_t i = 0; i < riders.size(); ++i) RiderTemplatePaths.push_back(riders[i].AsString());
  }
  const std::string rider = json["RiderTemplate"].AsString();
  if (!rider.empty()) RiderTemplate = engine::Resources::LoadTemplate(rider);
  m_PlayerUpdateTimeMultiplier = json["PlayerUpdateTimeMultiplier"].AsFloat(m_PlayerUpdateTimeMultiplier);
  rocketSpeed = json["rocketSpeed"].AsFloat(rocketSpeed);
  helicopterSpeed = json["helicopterSpeed"].AsFloat(helicopterSpeed);
  DebuggingCamera = json["DebuggingCamera"].AsBool(DebuggingCamera);
  m_TrailPath = json["trailEmmiter"].AsString(m_TrailPath);
  m_CoinParticlesPath = json["CoinParticles"].AsString(m_CoinParticlesPath);
  const engine::JsonValue splashes = json["SplashParticles"];
  if (splashes.IsArray()) {
    m_SplashPaths.clear();
    for (std::size_t i = 0; i < splashes.size(); ++i) m_SplashPaths.push_back(splashes[i].AsString());
  }
}

void GamePlayer::FindEffects() {
  const auto find = [this](const std::string& path) -> engine::SceneObject* {
    if (path.empty()) return nullptr;
    engine::Transform* found = transform().Find(path);
    if (!found) engine::Log::Warning("GamePlayer: no effect \"{}\" under {}", path, sceneObject().name());
    return found ? &found->sceneObject() : nullptr;
  };
  if (!trailEmmiter) {
    if (engine::SceneObject* o = find(m_TrailPath)) trailEmmiter = o->GetComponent<engine::TrailRenderer>();
  }
  if (!CoinParticles) CoinParticles = find(m_CoinParticlesPath);
  if (SplashParticles.empty()) {
    for (const std::string& path : m_SplashPaths) {
      if (engine::SceneObject* o = find(path)) SplashParticles.push_back(o);
    }
  }
}

void GamePlayer::Awake() {
  gameManager = GameManager::Instance();
  CoinManager = GameCoinManager::GetInstance();
  m_InputManager = InputManager::Instance();
  if (!m_Menus) m_Menus = &HeadlessMenuManager::Instance();
  // A ride's end is noted in the middle of a frame; room for a few runs of
  // rides keeps that from allocating.
  m_Rides.reserve(kRidesReserved);
  m_GamePlayer = this;
  FindEffects();
}

void GamePlayer::Start() {
  // The scene's managers may wake after the controller.
  if (!gameManager) gameManager = GameManager::Instance();
  if (!CoinManager) CoinManager = GameCoinManager::GetInstance();
  routines().Start(UnloadRecaurces());
  FindCameraFollow();
  if (CoinParticles) {
    m_CoinParticlesTransform = &CoinParticles->transform();
    m_CoinParticleSystem = CoinParticles->GetComponent<engine::ParticleSystem>();
  }
  if (!m_InputManager) m_InputManager = InputManager::Instance();
  if (m_InputManager && !m_Subscribed) {
    m_InputManager->TouchSwipe.Add<&GamePlayer::OnSwipeReceived>(this);
    m_InputManager->TouchTap.Add<&GamePlayer::OnTapReceived>(this);
    m_InputManager->TouchDoubleTap.Add<GamePlayer, &GamePlayer::OnDoubleTap>(this);
    m_Subscribed = true;
  }
}

void GamePlayer::OnDestroy() {
  if (m_Subscribed && m_InputManager && InputManager::Instance() == m_InputManager) {
    m_InputManager->TouchSwipe.Remove<&GamePlayer::OnSwipeReceived>(this);
    m_InputManager->TouchTap.Remove<&GamePlayer::OnTapReceived>(this);
    m_InputManager->TouchDoubleTap.Remove<GamePlayer, &GamePlayer::OnDoubleTap>(this);
  }
  m_Subscribed = false;
  // The run's objects go down with the scene; only the companions that point
  // into it are let go here.
  if (gameCamera) gameCamera->cameraTarget.reset();
  playerAnim.reset();
  playerPowerups.reset();
  if (m_GamePlayer == this) m_GamePlayer = nullptr;
}

bool GamePlayer::FindCameraFollow() {
  if (engine::SceneObject* camera = scene().Find(kMainCameraName)) {
    m_MainCamera = &camera->transform();
    m_CameraSmoothFollow = camera->GetComponent<csSmoothFollow>();
  }
  if (!m_CameraSmoothFollow) m_CameraSmoothFollow = scene().FindObjectOfType<csSmoothFollow>();
  if (m_CameraSmoothFollow && !m_MainCamera) m_MainCamera = &m_CameraSmoothFollow->transform();
  return m_CameraSmoothFollow != nullptr;
}

void GamePlayer::SetMenuHooks(IMenuManagerHooks* hooks) {
  m_Menus = hooks ? hooks : &HeadlessMenuManager::Instance();
}

engine::Routine GamePlayer::UnloadRecaurces() {
  co_await engine::WaitForSeconds{kUnloadFirst};
  while (true) {
    engine::Resources::UnloadUnusedAssets();
    co_await engine::WaitForSeconds{kUnloadEvery};
  }
}

// ---------------------------------------------------------------------------
// Run start and end

void GamePlayer::CreatePlayer() {
  if (!gameManager) gameManager = GameManager::Instance();
  if (!CoinManager) CoinManager = GameCoinManager::GetInstance();
  gameCamera = std::make_unique<GameCamera>();
  playerMovement = std::make_unique<PlayerMovement>();
  playerPowerups = std::make_unique<PlayerPowerups>(PlayerPowerups::Links{this, CoinManager, gameManager});
  playerPowerups->Start(scene().FindObjectOfType<MagnetController>(), nullptr);
  playerPowerups->SetCoinSound(&GameAudioHooks::Instance());
  if (AudioManager* audio = AudioManager::Manager()) audio->StopAll();

  // A run after one that ended in the tutorial teaches every step again.
  RestoreTutorialLessons();
  ResetGameValues();
  CreateCharacterModel(false);

  TempData::CharacterUsedOnRun = SaveData::CurrentCharacter();
  TempData::CharacterCostumeUsedOnRun = TempData::CurrentCharacterCostume;

  playerAnim = std::make_unique<PlayerAnimation>(*m_PlayerObject);
  playerAnim->SetDodgeSound(&GameAudioHooks::Instance());
  playerPowerups->playerObject = m_PlayerObject;

  if (trailEmmiter) {
    // On the model itself: the model is the object that moves.
    engine::Transform& trail = trailEmmiter->transform();
    trail.SetParent(PlayerTransform, /*worldPositionStays=*/false);
    trail.SetLocalPosition(kTrailOffset);
    trailEmmiter->Clear();
  }

  gameCamera->CreateNewCameraTarget(*PlayerTransform);

  if (gameManager && !gameManager->m_cells.empty()) {
    TempData::PlayerCurrentCell = gameManager->m_cells.front().get();
  }
  TempData::PlayerTimer = kStartTimer;
  m_PlayerDirection = enCellDir::North;

  if (m_PlayerShadow) PoolingManager::Recycle(m_PlayerShadow);
  m_PlayerShadow = nullptr;
  PlayerShadowTransform = nullptr;
  if (ShadowTemplate) {
    m_PlayerShadow = &scene().Instantiate(*ShadowTemplate);
    PlayerShadowTransform = &m_PlayerShadow->transform();
    PlayerShadowTransform->SetPosition(kShadowParking);
    PlayerShadowTransform->SetRotation(engine::math::Identity());
    shadowScale = PlayerShadowTransform->localScale();
  }

  if (gameManager) {
    gameManager->ApplyInstantCameraTransform(CutsceneCameraTransform::KESTA_MAINMENU(), false);
  }
  if (m_CameraSmoothFollow || FindCameraFollow()) {
    m_CameraSmoothFollow->SetLerp(csSmoothFollow::RUN_START_POSITION, csSmoothFollow::RUN_START_ROTATION);
    m_CameraSmoothFollow->SetNewTarget(gameCamera->cameraTran);
  }
}

const engine::Template* GamePlayer::RosterModel(int character) {
  if (!dinosaursManager) dinosaursManager = scene().FindObjectOfType<BMXDinosaursManager>(/*includeInactive=*/true);
  if (!dinosaursManager) return nullptr;
  BMXCharacterAssetData* asset = dinosaursManager->GetCharacter(character, TempData::CurrentCharacterCostume);
  if (!asset) return nullptr;
  // Only the model that rides stays in memory.
  if (!asset->IsLoaded()) {
    dinosaursManager->ClearCharacters();
    asset->Load();
  }
  return asset->IsLoaded() ? asset->ObjectData() : nullptr;
}

void GamePlayer::CreateCharacterModel(bool fromMenu) {
  const int character = SaveData::CurrentCharacter();
  if (m_PlayerObject && fromMenu && createdMenuPlayer && character == TempData::CharacterUsedOnRun &&
      TempData::CurrentCharacterCostume == TempData::CharacterCostumeUsedOnRun) {
    return;
  }
  if (m_PlayerObject) {
    playerAnim.reset();
    DetachTrail();
    PoolingManager::Recycle(m_PlayerObject);
  }
  m_PlayerObject = nullptr;
  PlayerTransform = nullptr;
  m_ModelClips = nullptr;
  createdMenuPlayer = fromMenu;

  const engine::Template* model = RiderTemplate.get();
  if (!model) model = RosterModel(character);
  if (!model && character >= 0 && static_cast<std::size_t>(character) < RiderTemplatePaths.size()) {
    if (m_LoadedRiderIndex != character || !m_LoadedRider) {
      m_LoadedRider.reset();
      m_LoadedRider = engine::Resources::LoadTemplate(RiderTemplatePaths[static_cast<std::size_t>(character)]);
      m_LoadedRiderIndex = character;
    }
    model = m_LoadedRider.get();
  }
  m_PlayerObject = model ? &scene().Instantiate(*model) : &scene().CreateObject("Rider");
  PlayerTransform = &m_PlayerObject->transform();
  PlayerTransform->SetPosition(kModelStart);
  PlayerTransform->SetRotation(engine::math::Identity());
  if (fromMenu) PlayerTransform->SetLocalEulerAngles(engine::Vector3(0.0f, kMenuYaw, 0.0f));
  m_ModelClips = m_PlayerObject->GetComponentInChildren<engine::ClipPlayer>(/*includeInactive=*/true);
  if (playerPowerups) playerPowerups->playerObject = m_PlayerObject;
}

void GamePlayer::ResetGameValues() {
  canSpring = true;
  inPipe = false;
  pipeCollider = nullptr;
  onSlide = false;
  if (playerMovement) {
    playerMovement->ResetHeight();
    playerMovement->m_tilt = 0.0f;
    playerMovement->m_TargetTilt = 0.0f;
    playerMovement->m_PlayerSlide = 0.0f;
  }
  Position = engine::Vector3(0.0f);
  m_PreviousPositionForCoinCalc = engine::Vector3(0.0f);
  previousPlayerPos = engine::Vector3(0.0f);
  // The path of the first frame starts where the rider stands, not at the
  // world origin it was never at.
  m_RestartSamplePath = true;
  m_ActionQueue.clear();
  m_Stumble = 0.0f;
  checkSides = false;
  m_CurrentPlayerState = PlayerState::Running;
  // A death rocket leaves the multiplier far from 1; a new run starts at the base speed.
  m_BoostMult = 1.0f;
  m_HoldAtStartDepth = true;
  m_RideEnd = RunEnd{};
  m_RunEnd = RunEnd{};
  if (m_InputManager) m_InputManager->ClearSwipeData();
  TempData::ResetData();
}

void GamePlayer::ResetPlayerData() {
  TempData::ShouldDeathRocket = false;
  timeRunning = 0.0f;
  TempData::PlayerRunSpeed = GameConstants::MinSpeed;
  TempData::HelicopterMod = 1.0f;
  TempData::IsResurrectionActive = false;
  TempData::IsSuperResurrectionActive = false;
  TempData::BoostTimeRemaining = 0.0f;
  TempData::InvincibilityTimeRemaining = 0.0f;
  TempData::CoinSprint = 0;
  TempData::GoodBadCount = 0;
  TempData::IsSuperBoosting = false;
  TempData::ChavTilesRemaining = 0;
  TempData::ChavTimeUntilAvailable = 10.0f;
  TempData::CoinMultiplierTimeRemaining = 0.0f;
  TempData::ScoreMultiplierTimeRemaining = 0.0f;
  TempData::MagnetTimeRemaining = 0.0f;
  TempData::SprintTimeRemaining = 0.0f;
  if (playerMovement) {
    playerMovement->m_PlayerJumpHeight = 0.0f;
    playerMovement->m_PlayerJumpVelocity = 0.0f;
    playerMovement->m_PlayerSlide = 0.0f;
    playerMovement->m_tilt = 0.0f;
  }
  m_Stumble = 0.0f;
  TempData::BoughtResurrectionsThisRun = 0;
  TempData::FreeResurrectionsThisRun = 0;
  m_IsInResurrectionMenu = false;
  m_CurrentPlayerState = PlayerState::Running;
  TempData::TileForceSpawnList.clear();
}

void GamePlayer::DetachTrail() {
  if (!trailEmmiter) return;
  trailEmmiter->transform().SetParent(nullptr);
  trailEmmiter->EndTrail();
}

void GamePlayer::CleanupPlayerObjects() {
  DetachTrail();
  if (m_PlayerShadow) PoolingManager::Recycle(m_PlayerShadow);
  m_PlayerShadow = nullptr;
  PlayerShadowTransform = nullptr;
  if (gameCamera) gameCamera->Cleanup();
  playerAnim.reset();
  if (m_PlayerObject) PoolingManager::Recycle(m_PlayerObject);
  m_PlayerObject = nullptr;
  PlayerTransform = nullptr;
  m_ModelClips = nullptr;
  if (playerPowerups) playerPowerups->playerObject = nullptr;
}

void GamePlayer::SavePlayerData() {
  const int distance = TempData::DistanceThisRun;
  const int coins = TempData::CoinsCollectedOnRun;
  // A balance or a total at the top of the range stays there.
  SaveData::SetTotalDistance(KitUtility::AddSaturated(SaveData::TotalDistance(), distance));
  SaveData::SetTotalCoins(KitUtility::AddSaturated(SaveData::TotalCoins(), coins));
  SaveData::SetMostCoins(std::max(SaveData::MostCoins(), coins));
  SaveData::SetFurthestDistance(std::max(SaveData::FurthestDistance(), distance));
  SaveData::SetCoins(KitUtility::AddSaturated(SaveData::Coins(), coins));
  if (SaveData::BestScore() < TempData::ScoreThisRun) {
    SaveData::SetBestScore(TempData::ScoreThisRun);
    TempData::HitHighscore = true;
    TempData::BestScore = KitUtility::TruncateFloatToInt(TempData::ScoreThisRun);
  }
}

void GamePlayer::RestartSamplePath() {
  previousPlayerPos = engine::Vector3(0.0f);
  if (PlayerTransform) {
    m_PreviousPositionForCoinCalc = PlayerTransform->position();
  } else {
    m_RestartSamplePath = true;
  }
}

void GamePlayer::RecordRideEnd(RunEndReason reason, engine::SceneObject* hitObject) {
  m_RideEnd.reason = reason;
  m_RideEnd.obstacle.clear();
  if (hitObject) {
    // The obstacle is the pooled object the hit collider belongs to.
    const engine::SceneObject* named = hitObject;
    for (const engine::Transform* t = &hitObject->transform(); t; t = t->parent()) {
      if (t->sceneObject().GetComponent<PooledObject>()) {
        named = &t->sceneObject();
        break;
      }
    }
    m_RideEnd.obstacle = named->name();
  }
  RideRecord ride;
  ride.distance = TempData::DistanceThisRun;
  ride.score = TempData::ScoreThisRun;
  ride.coins = TempData::CoinsCollectedOnRun;
  ride.end = m_RideEnd;
  ride.revives = TempData::BoughtResurrectionsThisRun + TempData::FreeResurrectionsThisRun;
  m_Rides.push_back(ride);
}

// ---------------------------------------------------------------------------
// The frame

void GamePlayer::OnUpdate() {
  if (m_CameraSmoothFollow) {
    if (TempData::DistanceThisRun >= kPauseButtonDistance) {
      m_Menus->OnHideStartingConsumables();
      m_CameraSmoothFollow->rotationDamping = kFollowRotationDamping;
    }
    m_CameraSmoothFollow->distanceDamping = kFollowDistanceDamping;
  } else if (TempData::DistanceThisRun >= kPauseButtonDistance) {
    m_Menus->OnHideStartingConsumables();
  }

  if (!PlayerTransform || !playerMovement) return;
  UpdatePlayer();
  if (!PlayerTransform) return;  // the ride ended and the model went with it

  TempData::PlayerPosition = PlayerTransform->position();
  if (m_CoinParticlesTransform) {
    m_CoinParticlesTransform->SetPosition(PlayerTransform->position() + kCoinParticleOffset);
    const engine::Vector3 e = PlayerTransform->eulerAngles();
    m_CoinParticlesTransform->SetEulerAngles(
        engine::Vector3(NonNegativeDegrees(e.x), NonNegativeDegrees(e.y), NonNegativeDegrees(e.z)) +
        kCoinParticleTurn);
  }
  if (m_CameraSmoothFollow) m_CameraSmoothFollow->TargetDistance = kFollowDistance;
  if (playerAnim) playerAnim->CheckRightAnimationPlaying(IsOnGround(), m_CurrentPlayerState);

  if (m_CurrentPlayerState != PlayerState::Dead && TempData::CoinSprintTime > 0.0f && playerPowerups) {
    playerPowerups->CreateCoinRings();
  }
}

void GamePlayer::UpdatePlayer() {
  if (m_IsInResurrectionMenu) return;
  if (m_CurrentPlayerState == PlayerState::Dead) {
    DropToGround();
    return;
  }
  // Long frames are ridden in short steps so no ground feature is skipped.
  float remaining = engine::Time::deltaTime;
  // What rounding leaves over after the last whole step is not a step.
  constexpr float kNoStep = 1e-6f;
  while (remaining > kNoStep) {
    const float step = std::min(remaining, kMaxStep);
    remaining -= step;
    UpdateRunSpeed(step);
    UpdatePosition(step);
    if (!PlayerTransform) return;
  }
  if (inPipe) {
    CheckInPipe(previousPlayerPos);
    CheckInPipe(PlayerTransform->position());
  }
  UpdateCollisions();
  if (!PlayerTransform) return;
  if (playerAnim) playerAnim->UpdateAnimationSpeeds(m_PlayerUpdateTimeMultiplier);
  UpdateTutorial();
  UpdateStumble();
  UpdateResurrectionTimers();
}

void GamePlayer::UpdateRunSpeed(float step) {
  if (!GameIsPausedState() && !TempData::InCutscene) {
    if (SaveData::CompletedTutorial()) {
      timeRunning += step;
      TempData::PlayerRunSpeed = std::clamp(
          GameConstants::MinSpeed +
              timeRunning * (GameConstants::MaxSpeed - GameConstants::MinSpeed) / GameConstants::TimeTillMaxSpeed,
          GameConstants::MinSpeed, GameConstants::MaxSpeed);
    } else {
      TempData::PlayerRunSpeed = tutorialMult * GameConstants::MinSpeed;
    }

    float target = 1.0f;
    float fraction = std::clamp(step, 0.0f, 1.0f);
    if (m_CurrentPlayerState == PlayerState::SuperBoost) {
      target = TempData::SuperBoostTime >= 7.0f ? helicopterSpeed : 1.0f;
      fraction = std::clamp(step * 0.3f, 0.0f, 1.0f);
    } else if (m_CurrentPlayerState == PlayerState::DeathRocket) {
      target = rocketSpeed;
      fraction = std::clamp(step * 0.3f, 0.0f, 1.0f);
    } else {
      target = TempData::BoostTimeRemaining > 0.0f ? 2.0f : 1.0f;
    }
    m_BoostMult += (target - m_BoostMult) * fraction;
    TempData::PlayerRunSpeed *= m_BoostMult;

    if (!DebuggingCamera && m_CurrentPlayerState != PlayerState::Dead) {
      float v = TempData::PlayerRunSpeed;
      if (m_Stumble > 0.0f) v /= GameConstants::JumpSpeedMod;
      TempData::PlayerTimer += m_PlayerUpdateTimeMultiplier * step * v;
      // Score runs at the undivided speed, also while stumbling.
      TempData::ScoreThisRun += step * 100.0f * TempData::PlayerRunSpeed *
                                static_cast<float>(TempData::InnerScoreMultiplier + TempData::ScoreCoinMultiplier);
    }
  }
  m_ActionQueue.DropOlderThan(engine::Time::time, GameConstants::ActionMaxTimeAllowed);
}

void GamePlayer::UpdatePosition(float step) {
  if (m_PlayerDirection != newDirection) {
    switch (m_PlayerDirection) {
      case enCellDir::North: yRotation = 0.0f; break;
      case enCellDir::East: yRotation = 90.0f; break;
      case enCellDir::West: yRotation = 270.0f; break;
      case enCellDir::South: yRotation = 180.0f; break;
      default: break;
    }
    newDirection = m_PlayerDirection;
  }

  const stCell* cell = TempData::PlayerCurrentCell;
  Position = cell ? cell->CellPosition : engine::Vector3(0.0f);
  const float d = TempData::PlayerTimer * GameConstants::CellSpacing - GameConstants::CellSpacing / 2.0f;
  switch (m_PlayerDirection) {
    case enCellDir::East: Position.x += d; break;
    case enCellDir::West: Position.x -= d; break;
    case enCellDir::South: Position.z -= d; break;
    default: Position.z += d; break;
  }
  // The run starts at 0.348 of the first cell, which would put the rider a
  // little behind the start depth; it is held there until it passes it.
  if (m_HoldAtStartDepth && Position.z < GameConstants::StartPosZ) Position.z = GameConstants::StartPosZ;

  const engine::Quaternion rotation = engine::math::Euler(playerMovement->xRot, yRotation, 0.0f);
  Position.y = 0.0f;
  playerMovement->UpdatePlayerMovement(step, *this, playerAnim.get(), m_ModelClips);
  // A landing may have ended the ride (water), and the model with it.
  if (!PlayerTransform) return;
  if (TempData::SuperBoostTime > PlayerPowerups::kSuperBoostLanding) Position.y = 0.0f;

  PlayerTransform->SetPosition(Position);
  PlayerTransform->SetRotation(rotation);

  // The camera follows the centre line.
  Position.x = 0.0f;
  if (gameCamera) {
    gameCamera->UpdatePosition(Position, rotation, IsOnGround(), playerMovement->m_PlayerSlide, step,
                               m_CurrentPlayerState, m_CameraSmoothFollow, false, onSlide);
  }
  UpdateLeanCamera(step);
  if (playerPowerups) playerPowerups->CheckSuperBoost();
}

void GamePlayer::UpdateLeanCamera(float step) {
  if (gameCamera) gameCamera->UpdateLeanCamera(lerpCameraX, playerMovement->m_tilt, step);
  if (checkSides) {
    const engine::Vector3 pos = PlayerTransform->position();
    if (m_MovingLeft) {
      CheckLeft(pos);
    } else {
      CheckRight(pos);
    }
  }
  UpdateShadow();
}

bool GamePlayer::SideRayBlocked(const engine::Vector3& pos, const engine::Vector3& direction) const {
  engine::RaycastHit hit;
  engine::Scene& s = scene();
  bool found = engine::Physics::Raycast(s, pos + PLAYER_RAY_OFFSET_SIDE, direction, kSideRayLength, &hit,
                                        m_SideCheckCollisionMask);
  if (!found) {
    found = engine::Physics::Raycast(s, pos + PLAYER_RAY_OFFSET_SIDE2, direction, kSideRayLength, &hit,
                                     m_SideCheckCollisionMask);
  }
  return found && hit.distance < kSideBlockDistance;
}

void GamePlayer::CheckLeft(const engine::Vector3& pos) {
  if (!SideRayBlocked(pos, Vec3Left())) return;
  if (m_MovingLeft && playerMovement) playerMovement->m_TargetTilt += PlayerMovement::kLane;
  Stumble(true, true);
  checkSides = false;
}

void GamePlayer::CheckRight(const engine::Vector3& pos) {
  if (!SideRayBlocked(pos, Vec3Right())) return;
  if (!m_MovingLeft && playerMovement) playerMovement->m_TargetTilt -= PlayerMovement::kLane;
  Stumble(false, true);
  checkSides = false;
}

void GamePlayer::UpdateShadow() {
  if (!PlayerShadowTransform) return;
  const engine::Vector3 model = PlayerTransform->position();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(scene(), model + engine::Vector3(0.0f, RAY_HEIGHT, 0.0f), kDown, kShadowRayLength,
                               &hit, m_ShadowCollisionMask)) {
    PlayerShadowTransform->SetPosition(hit.point + engine::Vector3(0.0f, kShadowLift, 0.0f));
    PlayerShadowTransform->SetLocalScale(shadowScale * (hit.distance - RAY_HEIGHT + 1.0f));
    PlayerShadowTransform->SetRotation(UpTo(hit.normal));
  } else {
    PlayerShadowTransform->SetPosition(engine::Vector3(model.x, 0.0f, model.z));
  }
}

void GamePlayer::SetShadowVisible(bool visible) {
  if (m_PlayerShadow) m_PlayerShadow->SetActive(visible);
}

void GamePlayer::UpdateCollisions() {
  const engine::Vector3 c = PlayerTransform->position();
  if (m_RestartSamplePath) {
    m_PreviousPositionForCoinCalc = c;
    previousPlayerPos = engine::Vector3(0.0f);
    m_RestartSamplePath = false;
  }
  // About one sample per 0.016 s of movement, so a fast rider cannot pass
  // a coin or an obstacle between two frames. The frame's end point is the
  // next frame's first sample.
  // Rounded to the nearest whole number, an exact half down.
  const int n = static_cast<int>(std::ceil(engine::Time::deltaTime / kSampleTime - 0.5f));
  const float increment = n > 1 ? 1.0f / static_cast<float>(n) : 1.0f;
  const engine::Vector3 from = m_PreviousPositionForCoinCalc;
  for (float f = 0.0f; f < 1.0f; f += increment) {
    const engine::Vector3 p = from + (c - from) * std::clamp(f, 0.0f, 1.0f);
    if (playerPowerups) {
      playerPowerups->UpdateCoins(p);
      playerPowerups->UpdateCoinRings(p);
      playerPowerups->UpdatePowerUpCollisions(p);
    }
    CalculateForwardCollisionForPosition(p);
    // A crash ends the ride at once; the rest of the path is not ridden.
    if (!PlayerTransform || m_CurrentPlayerState == PlayerState::Dead) break;
  }
  if (playerPowerups) playerPowerups->UpdatePowerups(engine::Time::deltaTime);
  m_PreviousPositionForCoinCalc = c;
  UpdateDistance();
}

void GamePlayer::UpdateDistance() {
  stCell* cell = TempData::PlayerCurrentCell;
  if (TempData::PlayerTimer >= 1.0f) {
    m_HasTurned = false;
    TempData::DistanceThisRun += GameConstants::DistancePerTile;
    TempData::PlayerTimer = 0.0f;
    if (cell) {
      if (cell->RezUsedOnCell) {
        TempData::ResurrectionsThisRun += 1;
        OnUsedResurrection();
      }
      cell = cell->GetNextCell();
      TempData::PlayerCurrentCell = cell;
    }
  }
  if (cell) {
    cell->Visited = true;
  } else if (gameManager && !gameManager->m_cells.empty()) {
    TempData::PlayerCurrentCell = gameManager->m_cells.front().get();
    m_PlayerDirection = enCellDir::North;
  }
}

void GamePlayer::DropToGround() {
  if (!PlayerTransform || !playerMovement) return;
  engine::Vector3 model = PlayerTransform->position();
  engine::RaycastHit hit;
  float groundY = 0.0f;
  if (engine::Physics::Raycast(scene(), engine::Vector3(model.x, model.y + RAY_HEIGHT, Position.z - kDeadRayBack),
                               kDown, PlayerMovement::kGroundRayLength, &hit, m_BreakableLayerMask)) {
    groundY = hit.point.y;
  }
  if (model.y > groundY) {
    model.y = std::max(groundY, model.y - kDeadDropSpeed * engine::Time::deltaTime);
  } else {
    model.y = groundY;
  }
  PlayerTransform->SetPosition(model);
  PlayerTransform->SetRotation(engine::math::Identity());
}

void GamePlayer::Stumble(bool leftOrRight, bool playAnim) {
  stumbleRot = 0.0f;
  if (playAnim && playerAnim) playerAnim->Stumble(leftOrRight);
  m_Stumble = 1.0f;
}

void GamePlayer::UpdateStumble() {
  if (m_Stumble <= 0.0f) return;
  const float dt = engine::Time::deltaTime;
  m_Stumble = std::max(0.0f, m_Stumble - dt * m_PlayerUpdateTimeMultiplier * 2.0f);
  const float j = engine::Random::Range(-kStumbleJitter * m_Stumble, kStumbleJitter * m_Stumble);
  stumbleRot = (j - stumbleRot) * std::clamp(dt * kStumbleJitterRate, 0.0f, 1.0f);
  if (m_MainCamera) m_MainCamera->Rotate(engine::Vector3(0.0f, stumbleRot, 0.0f), engine::Space::World);
}

void GamePlayer::PauseOrResumeAnimation() {
  if (!playerAnim) return;
  if (TempData::IsPaused) {
    playerAnim->PauseAnimation();
  } else {
    playerAnim->ResumeAnimation();
  }
}

// ---------------------------------------------------------------------------
// Swipes and the tutorial

GamePlayer::SwipePermissions GamePlayer::AllowedSwipes() const {
  if (SaveData::CompletedTutorial() || TempData::CoinSprintTime > 0.0f) return {true, true, true};
  const std::string* name = CurrentTileName();
  if (!name || name->empty() || !StartsWith(*name, "Tut")) return {};
  if (EndsWithSwipeLeft(*name)) return {true, false, false};
  if (EndsWithSwipeRight(*name)) return {false, true, false};
  if (EndsWithJumping(*name) && TempData::PlayerTimer > kTutorialJumpFrom) return {false, false, true};
  if (StartsWith(*name, "Tutorial FreeMove") || StartsWith(*name, "Tut FreeMove")) return {true, true, true};
  return {};
}

void GamePlayer::TutorialStepDone(Swipe::SwipeDirection s) {
  stCell* cell = TempData::PlayerCurrentCell;
  if (!cell || !cell->TileDefinition) return;
  const std::string& name = cell->TileDefinition->Name;
  if (!StartsWith(name, "Tutorial")) return;
  const bool done = (s == Swipe::SwipeDirection::Left && EndsWithSwipeLeft(name)) ||
                    (s == Swipe::SwipeDirection::Right && EndsWithSwipeRight(name)) ||
                    (s == Swipe::SwipeDirection::Up && EndsWithJumping(name));
  // The step is done for this run: every cell made from this tile shares the
  // cleared name. The next run gets it back (RestoreTutorialLessons).
  if (!done) return;
  KitTile* tile = const_cast<KitTile*>(cell->TileDefinition);
  m_ClearedLessons.push_back({tile, tile->Name});
  tile->Name.clear();
}

void GamePlayer::RestoreTutorialLessons() {
  for (ClearedLesson& lesson : m_ClearedLessons) lesson.tile->Name = std::move(lesson.name);
  m_ClearedLessons.clear();
}

void GamePlayer::OnSwipeReceived(InputManager& /*sender*/, Swipe::SwipeDirection s) {
  if (TempData::GameState != GameState::Playing || m_CurrentPlayerState == PlayerState::Dead ||
      TempData::IsPaused || !playerMovement) {
    return;
  }
  const SwipePermissions allowed = AllowedSwipes();
  if (m_CurrentPlayerState != PlayerState::Running && m_CurrentPlayerState != PlayerState::SuperBoost) return;

  if (!TempData::IsInvincible && m_PlayerUpdateTimeMultiplier <= 1.0f && !m_HasTurned) {
    const bool free = !inPipe && !onSlide;
    if (s == Swipe::SwipeDirection::Left && allowed.left && free) {
      m_MovingLeft = true;
      checkSides = true;
      playerMovement->m_TargetTilt -= PlayerMovement::kLane;
      if (playerAnim) playerAnim->ChangeLane(true, IsOnGround());
      TutorialStepDone(s);
    } else if (s == Swipe::SwipeDirection::Right && allowed.right && free) {
      m_MovingLeft = false;
      checkSides = true;
      playerMovement->m_TargetTilt += PlayerMovement::kLane;
      if (playerAnim) playerAnim->ChangeLane(false, IsOnGround());
      TutorialStepDone(s);
    }
    // Beyond the outer lane: the lean clamps the target back.
    if (std::abs(playerMovement->m_TargetTilt) > PlayerMovement::kLane) Stumble(m_MovingLeft, true);
  }

  if (s == Swipe::SwipeDirection::Up && allowed.jump && !inPipe && !onSlide &&
      TempData::SuperBoostTime <= PlayerPowerups::kSuperBoostLanding) {
    OnJump();
    TutorialStepDone(s);
  }
}

void GamePlayer::UpdateTutorial() {
  const std::string* name = CurrentTileName();
  if (name && StartsWith(*name, "Tutorial Slow")) {
    const float t = TempData::PlayerTimer;
    float stop = 0.4f, start = 0.2f, rate = 5.0f;
    if (EndsWithJumping(*name)) {
      stop = 0.42f;
      start = 0.35f;
      rate = 14.0f;
    } else if (EndsWithSliding(*name)) {
      stop = 0.4f;
      start = 0.3f;
      rate = 10.0f;
    }
    if (t > stop) {
      tutorialMult = 0.0f;
    } else if (t > start) {
      tutorialMult = (stop - t) * rate;
    }
  } else if (tutorialMult < 1.0f) {
    tutorialMult = 1.0f;
  }
  TempData::TutorialSpeed = tutorialMult;
}

// ---------------------------------------------------------------------------
// Jumps, landings, springs, slides and pipes

bool GamePlayer::IsOnGround() const {
  if (!playerMovement) return true;
  const bool grounded = RiderMotion::OnGround(*playerMovement);
  if (!grounded) EndGroundTrail();
  return grounded;
}

void GamePlayer::EndGroundTrail() const {
  if (trailEmmiter) trailEmmiter->EndTrail();
}

void GamePlayer::OnJump() {
  if (!playerMovement) return;
  const bool grounded = IsOnGround();
  const bool doubleJump = playerPowerups && playerPowerups->CanDoubleJump && canDoubleJump;
  if (grounded || doubleJump) {
    EndGroundTrail();
    if (PlayerTransform && NoJumpZone::IsInNoJumpZone(PlayerTransform->position())) {
      engine::Log::Debug("Was in no jump zone!");
      return;
    }
    if (grounded) {
      ApplyJumpForce(false, 1.0f);
    } else {
      ApplyJumpForce(true, 1.0f);
      canDoubleJump = false;
    }
    if (gameCamera) gameCamera->SetJumpUp();
  } else if (playerMovement->m_PlayerJumpVelocity < 0.0f) {
    m_ActionQueue.Add(QueueableAction{QueueableActionType::JUMP, engine::Time::time});
  }
}

void GamePlayer::ApplyJumpForce(bool doubleJump, float jumpMod) {
  if (!playerMovement) return;
  EndGroundTrail();
  RiderMotion::Jump(*playerMovement, jumpMod);
  if (playerAnim) {
    if (doubleJump) {
      playerAnim->DoubleJump();
    } else {
      playerAnim->Jump();
    }
  }
  // Here rather than in the swipe's reaction, so that springs and buffered
  // jumps are heard too, and a swipe only once.
  if (m_JumpSound) m_JumpSound->PlayJump();
}

void GamePlayer::OnJumpLanded(engine::Transform* /*rayTran*/, const engine::RaycastHit& hit) {
  canDoubleJump = true;
  if (m_CurrentPlayerState == PlayerState::DeathRocket) return;
  if (playerAnim && (m_CurrentPlayerState == PlayerState::Running || m_CurrentPlayerState == PlayerState::SuperBoost)) {
    playerAnim->JumpLand();
  }
  if (m_ActionQueue.TakeNewest(QueueableActionType::JUMP)) {
    ApplyJumpForce(false, 1.0f);
    return;
  }
  const std::string& tag = hit.tag();
  if (tag == "Spring") {
    if (canSpring) {
      ApplyJumpForce(false, kSpringJump);
      canSpring = false;
      routines().Start(ResetSpring());
    }
  } else if (tag == "Water" && m_CurrentPlayerState != PlayerState::SuperBoost) {
    Drown(hit);
  }
}

engine::Routine GamePlayer::ResetSpring() {
  float counted = 0.0f;
  while (counted < kSpringCooldown) {
    co_await engine::NextFrame{};
    if (!GameIsInRun()) co_return;
    if (!GameIsPausedState()) counted += engine::Time::deltaTime;
  }
  canSpring = true;
}

bool GamePlayer::StartSlide() { return playerMovement && playerMovement->OnSlide(playerAnim.get(), true); }

void GamePlayer::CheckInPipe(const engine::Vector3& playerPos) {
  if (!pipeCollider || !pipeCollider->bounds().Contains(playerPos + engine::Vector3(0.0f, 0.0f, kPipeProbeAhead))) {
    inPipe = false;
  }
}

// ---------------------------------------------------------------------------
// The powerups' view of the rider

void GamePlayer::EmitCoinParticle() {
  if (m_CoinParticleSystem) m_CoinParticleSystem->Emit(1);
}

void GamePlayer::OnSuperBoostStarted() {
  if (playerAnim) playerAnim->StartBoost();
}

void GamePlayer::OnSuperBoostRidingResumes() {
  if (playerAnim) playerAnim->PlayRun();
}

// ---------------------------------------------------------------------------

engine::Vector3 GamePlayer::Vec3Forward() const {
  switch (m_PlayerDirection) {
    case enCellDir::East: return {1.0f, 0.0f, 0.0f};
    case enCellDir::West: return {-1.0f, 0.0f, 0.0f};
    case enCellDir::South: return {0.0f, 0.0f, -1.0f};
    default: return {0.0f, 0.0f, 1.0f};
  }
}

engine::Vector3 GamePlayer::Vec3Left() const {
  switch (m_PlayerDirection) {
    case enCellDir::East: return {0.0f, 0.0f, 1.0f};
    case enCellDir::West: return {0.0f, 0.0f, -1.0f};
    case enCellDir::South: return {1.0f, 0.0f, 0.0f};
    default: return {-1.0f, 0.0f, 0.0f};
  }
}

engine::Vector3 GamePlayer::Vec3Right() const {
  switch (m_PlayerDirection) {
    case enCellDir::East: return {0.0f, 0.0f, -1.0f};
    case enCellDir::West: return {0.0f, 0.0f, 1.0f};
    case enCellDir::South: return {-1.0f, 0.0f, 0.0f};
    default: return {1.0f, 0.0f, 0.0f};
  }
}
