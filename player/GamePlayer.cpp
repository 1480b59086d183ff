// The controller's life: configuration, scene look-ups, the rider model from
// the roster, and the start and reset of a run.
#include "player/GamePlayer.hpp"

#include "core/CutsceneCameraTransform.hpp"
#include "core/GameConstants.hpp"
#include "core/IMenuManagerHooks.hpp"
#include "core/TempData.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/base/Log.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/fx/TrailRenderer.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "persistence/SaveData.hpp"
#include "player/BMXDinosaursManager.hpp"
#include "player/GameCamera.hpp"
#include "player/InputManager.hpp"
#include "player/MagnetController.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "player/PlayerPowerups.hpp"
#include "player/RiderSounds.hpp"
#include "player/csSmoothFollow.hpp"
#include "services/AudioManager.hpp"
#include "track/GameManager.hpp"
#include "track/stCell.hpp"
#include "world/GameCoinManager.hpp"
#include "world/PoolingManager.hpp"

#include <string>

namespace {

constexpr const char* kMainCameraName = "Main Camera";
constexpr engine::Vector3 kTrailOffset{0.0f, 0.05f, 0.0f};
// Seconds before the first sweep of unused assets and between later ones: at about 10, 40, 70 and
// so on.
constexpr float kUnloadFirst = 10.0f;
constexpr float kUnloadEvery = 30.0f;
constexpr std::size_t kRidesReserved = 16;

}  // namespace

GamePlayer::GamePlayer() : jumpSound_(&RiderSounds::Instance()) {}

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
      playerUpdateTimeMultiplier_(other.playerUpdateTimeMultiplier_),
      jumpSound_(other.jumpSound_),
      m_TrailPath(other.m_TrailPath),
      m_CoinParticlesPath(other.m_CoinParticlesPath),
      splashPaths_(other.splashPaths_) {}

GamePlayer::~GamePlayer() = default;

void GamePlayer::Configure(const engine::JsonValue& json) {
  const std::string shadow = json["ShadowTemplate"].AsString();
  if (!shadow.empty()) ShadowTemplate = engine::Resources::LoadTemplate(shadow);
  const engine::JsonValue riders = json["RiderTemplates"];
  if (riders.IsArray()) {
    // A list in the description replaces the earlier one whole. The position in it is the
    // character number that CreateCharacterModel looks up.
    RiderTemplatePaths.clear();
    for (std::size_t i = 0; i < riders.size(); ++i) RiderTemplatePaths.push_back(riders[i].AsString());
  }
  const std::string rider = json["RiderTemplate"].AsString();
  // A template set here outranks both the roster and the path list, whichever character is chosen.
  if (!rider.empty()) RiderTemplate = engine::Resources::LoadTemplate(rider);
  // The current value is handed in as the fallback, so a description that omits the field keeps
  // what is already set.
  playerUpdateTimeMultiplier_ = json["PlayerUpdateTimeMultiplier"].AsFloat(playerUpdateTimeMultiplier_);
  rocketSpeed = json["rocketSpeed"].AsFloat(rocketSpeed);
  helicopterSpeed = json["helicopterSpeed"].AsFloat(helicopterSpeed);
  DebuggingCamera = json["DebuggingCamera"].AsBool(DebuggingCamera);
  m_TrailPath = json["trailEmmiter"].AsString(m_TrailPath);
  m_CoinParticlesPath = json["CoinParticles"].AsString(m_CoinParticlesPath);
  const engine::JsonValue splashes = json["SplashParticles"];
  if (splashes.IsArray()) {
    splashPaths_.clear();
    for (std::size_t i = 0; i < splashes.size(); ++i) splashPaths_.push_back(splashes[i].AsString());
  }
}

// Resolves the configured effect paths below this object, filling only the slots that are still
// empty, so a reference set earlier wins. An empty path is skipped silently, while a path that
// finds nothing logs a warning and the game goes on without that effect.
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
    for (const std::string& path : splashPaths_) {
      if (engine::SceneObject* o = find(path)) SplashParticles.push_back(o);
    }
  }
}

void GamePlayer::Awake() {
  gameManager = GameManager::Instance();
  CoinManager = GameCoinManager::Instance();
  m_InputManager = InputManager::Instance();
  // Hooks set before waking are kept; otherwise the headless manager fills in, so menus_ is not
  // null from here on.
  if (!menus_) menus_ = &HeadlessMenuManager::Instance();
  rideLog_.Reserve(kRidesReserved);
  m_GamePlayer = this;
  FindEffects();
}

void GamePlayer::Start() {
  // The scene's managers may wake after the controller.
  if (!gameManager) gameManager = GameManager::Instance();
  if (!CoinManager) CoinManager = GameCoinManager::Instance();
  routines().Start(UnloadRecaurces());
  FindCameraFollow();
  if (CoinParticles) {
    m_CoinParticlesTransform = &CoinParticles->transform();
    coinParticleSystem_ = CoinParticles->GetComponent<engine::ParticleSystem>();
  }
  if (!m_InputManager) m_InputManager = InputManager::Instance();
  // subscribed_ keeps a repeated Start from adding the handlers twice and tells OnDestroy that
  // there is something to remove.
  if (m_InputManager && !subscribed_) {
    m_InputManager->TouchSwipe.Add<&GamePlayer::OnSwipeReceived>(this);
    m_InputManager->TouchTap.Add<&GamePlayer::OnTapReceived>(this);
    m_InputManager->TouchDoubleTap.Add<GamePlayer, &GamePlayer::OnDoubleTap>(this);
    subscribed_ = true;
  }
}

void GamePlayer::OnDestroy() {
  // The input manager may be gone or replaced by now, so the stored pointer is compared with the
  // live instance before it is used.
  if (subscribed_ && m_InputManager && InputManager::Instance() == m_InputManager) {
    m_InputManager->TouchSwipe.Remove<&GamePlayer::OnSwipeReceived>(this);
    m_InputManager->TouchTap.Remove<&GamePlayer::OnTapReceived>(this);
    m_InputManager->TouchDoubleTap.Remove<GamePlayer, &GamePlayer::OnDoubleTap>(this);
  }
  subscribed_ = false;
  // The run's objects go down with the scene; only the companions that point
  // into it are let go here.
  if (gameCamera) gameCamera->cameraTarget.reset();
  playerAnim.reset();
  playerPowerups.reset();
  // Another controller may have taken this pointer over in its own Awake, and that claim must
  // stand.
  if (m_GamePlayer == this) m_GamePlayer = nullptr;
}

// Prefers the follow on the object named "Main Camera" and otherwise takes one found elsewhere in
// the scene. If the named camera exists but has no follow, mainCamera_ stays on that camera while
// the follow comes from another object. The result tells CreatePlayer whether there is a follow to
// aim.
bool GamePlayer::FindCameraFollow() {
  if (engine::SceneObject* camera = scene().Find(kMainCameraName)) {
    mainCamera_ = &camera->transform();
    m_CameraSmoothFollow = camera->GetComponent<csSmoothFollow>();
  }
  if (!m_CameraSmoothFollow) m_CameraSmoothFollow = scene().FindObjectOfType<csSmoothFollow>();
  if (m_CameraSmoothFollow && !mainCamera_) mainCamera_ = &m_CameraSmoothFollow->transform();
  return m_CameraSmoothFollow != nullptr;
}

void GamePlayer::SetMenuHooks(IMenuManagerHooks* hooks) {
  // Null brings back the headless manager rather than leaving menus_ empty.
  menus_ = hooks ? hooks : &HeadlessMenuManager::Instance();
}

engine::Routine GamePlayer::UnloadRecaurces() {
  co_await engine::WaitForSeconds{kUnloadFirst};
  // The loop has no exit of its own; between sweeps the routine is suspended at the co_await.
  while (true) {
    engine::Resources::UnloadUnusedAssets();
    co_await engine::WaitForSeconds{kUnloadEvery};
  }
}

// ---------------------------------------------------------------------------
// Run start and reset

void GamePlayer::CreatePlayer() {
  if (!gameManager) gameManager = GameManager::Instance();
  if (!CoinManager) CoinManager = GameCoinManager::Instance();
  // The companions come before the resets, which write into playerMovement, and before the model,
  // which CreateCharacterModel hands to playerPowerups.
  gameCamera = std::make_unique<GameCamera>();
  playerMovement = std::make_unique<PlayerMovement>();
  playerPowerups = std::make_unique<PlayerPowerups>(PlayerPowerups::Links{this, CoinManager, gameManager});
  playerPowerups->Start(scene().FindObjectOfType<MagnetController>(), nullptr);
  playerPowerups->SetCoinSound(&RiderSounds::Instance());
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAll();

  // A run after one that ended in the tutorial teaches every step again.
  tutorial_.RestoreLessons();
  // Goes first because it calls TempData::ResetData; ResetPlayerData then writes the run's
  // starting values over whatever that left.
  ResetGameValues();
  // However the last run ended, this one starts at the base speed.
  ResetPlayerData();
  // Passing false rules out the early return in CreateCharacterModel, so each run gets a fresh
  // model.
  CreateCharacterModel(false);

  // CreateCharacterModel compares these two with the current choice when the menu asks for a
  // model.
  TempData::CharacterUsedOnRun = SaveData::CurrentCharacter();
  TempData::CharacterCostumeUsedOnRun = TempData::CurrentCharacterCostume;

  // m_PlayerObject is set even when no model could be loaded, because CreateCharacterModel falls
  // back to an empty object. The animation is bound to this one model and has to be made again
  // with the next.
  playerAnim = std::make_unique<PlayerAnimation>(*m_PlayerObject);
  playerAnim->SetDodgeSound(&RiderSounds::Instance());
  playerPowerups->playerObject = m_PlayerObject;

  if (trailEmmiter) {
    // On the model itself: the model is the object that moves.
    engine::Transform& trail = trailEmmiter->transform();
    trail.SetParent(PlayerTransform, /*worldPositionStays=*/false);
    trail.SetLocalPosition(kTrailOffset);
    // Cleared after the move, so that points laid at the old place don't join up with the new one.
    trailEmmiter->Clear();
  }

  // Needs PlayerTransform, so it follows the model; the follow is pointed at the resulting
  // cameraTran at the end.
  gameCamera->CreateNewCameraTarget(*PlayerTransform);

  if (gameManager && !gameManager->m_cells.empty()) {
    // A borrowed pointer: the cell remains owned by the game manager's list.
    TempData::PlayerCurrentCell = gameManager->m_cells.front().get();
  }
  TempData::PlayerTimer = kStartTimer;
  m_PlayerDirection = enCellDir::North;

  // The last run's shadow is recycled first. Without a ShadowTemplate both pointers stay null, and
  // users of the shadow must allow for that.
  if (m_PlayerShadow) PoolingManager::Recycle(m_PlayerShadow);
  m_PlayerShadow = nullptr;
  PlayerShadowTransform = nullptr;
  if (ShadowTemplate) {
    m_PlayerShadow = &scene().Instantiate(*ShadowTemplate);
    PlayerShadowTransform = &m_PlayerShadow->transform();
    PlayerShadowTransform->SetPosition(kShadowParking);
    PlayerShadowTransform->SetRotation(engine::math::Identity());
    // Read straight after instantiation, while the scale is still the one the template gave it.
    shadowScale = PlayerShadowTransform->localScale();
  }

  if (gameManager) {
    // The menu view is applied first; the follow below then takes over with the run's lerp values
    // and its new target.
    gameManager->ApplyInstantCameraTransform(CutsceneCameraTransform::KESTA_MAINMENU(), false);
  }
  // The search runs again only if no follow is known yet, and a scene with none still gets its
  // run.
  if (m_CameraSmoothFollow || FindCameraFollow()) {
    m_CameraSmoothFollow->SetLerp(csSmoothFollow::RUN_START_POSITION, csSmoothFollow::RUN_START_ROTATION);
    m_CameraSmoothFollow->SetNewTarget(gameCamera->cameraTran);
  }
}

// Null means the roster can't supply the model: there is no roster in the scene, it lacks that
// number or costume, or the load failed. CreateCharacterModel then turns to its next source.
const engine::Template* GamePlayer::RosterModel(int character) {
  if (!dinosaursManager)
    dinosaursManager = scene().FindObjectOfType<BMXDinosaursManager>(/*includeInactive=*/true);
  if (!dinosaursManager) return nullptr;
  BMXCharacterAssetData* asset = dinosaursManager->GetCharacter(character, TempData::CurrentCharacterCostume);
  if (!asset) return nullptr;
  // Only the model that rides stays in memory.
  if (!asset->IsLoaded()) {
    // Released before the load, so the roster doesn't hold two models at once.
    dinosaursManager->ClearCharacters();
    asset->Load();
  }
  // Testing first avoids a second error from ObjectData after a failed load, which Load has
  // already logged.
  return asset->IsLoaded() ? asset->ObjectData() : nullptr;
}

// Replaces the rider's model. The sources are tried in order: RiderTemplate, the roster, then the
// path list. If none yields a template, an empty object named "Rider" is created, so
// m_PlayerObject and PlayerTransform are valid on return.
void GamePlayer::CreateCharacterModel(bool fromMenu) {
  const int character = SaveData::CurrentCharacter();
  // A model is reused only if it was made for the menu and both character and costume match those
  // of the last run; a change of costume alone is enough to build a new one.
  if (m_PlayerObject && fromMenu && createdMenuPlayer && character == TempData::CharacterUsedOnRun &&
      TempData::CurrentCharacterCostume == TempData::CharacterCostumeUsedOnRun) {
    return;
  }
  if (m_PlayerObject) {
    // The animation refers to the model and the trail may be its child, so both are let go before
    // the model is recycled.
    playerAnim.reset();
    DetachTrail();
    PoolingManager::Recycle(m_PlayerObject);
  }
  m_PlayerObject = nullptr;
  PlayerTransform = nullptr;
  modelClips_ = nullptr;
  createdMenuPlayer = fromMenu;

  const engine::Template* model = RiderTemplate.get();
  if (!model) model = RosterModel(character);
  if (!model && character >= 0 && static_cast<std::size_t>(character) < RiderTemplatePaths.size()) {
    // loadedRiderIndex_ records whose template loadedRider_ holds, so picking the same character
    // again costs no load; the null test gives a failed load another try.
    if (loadedRiderIndex_ != character || !loadedRider_) {
      // Lets go of the old template before the next is loaded, so this member doesn't keep both in
      // memory.
      loadedRider_.reset();
      loadedRider_ = engine::Resources::LoadTemplate(RiderTemplatePaths[static_cast<std::size_t>(character)]);
      loadedRiderIndex_ = character;
    }
    model = loadedRider_.get();
  }
  m_PlayerObject = model ? &scene().Instantiate(*model) : &scene().CreateObject("Rider");
  PlayerTransform = &m_PlayerObject->transform();
  PlayerTransform->SetPosition(kModelStart);
  PlayerTransform->SetRotation(engine::math::Identity());
  // Only the menu model is turned; a run's model keeps the identity rotation, in line with the
  // North heading that CreatePlayer sets.
  if (fromMenu) PlayerTransform->SetLocalEulerAngles(engine::Vector3(0.0f, kMenuYaw, 0.0f));
  modelClips_ = m_PlayerObject->GetComponentInChildren<engine::ClipPlayer>(/*includeInactive=*/true);
  // The menu can ask for a model when no powerups exist yet, hence the test. Where they do exist,
  // their pointer still names the recycled model until this line.
  if (playerPowerups) playerPowerups->playerObject = m_PlayerObject;
}

// Returns the rider's own state to the start of a run and resets TempData as well. It copes with a
// missing playerMovement, so it can also be called before CreatePlayer has made one.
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
  // Zeroed together, so that a difference taken between them doesn't span the distance of the last
  // run.
  Position = engine::Vector3(0.0f);
  m_PreviousPositionForCoinCalc = engine::Vector3(0.0f);
  previousPlayerPos = engine::Vector3(0.0f);
  // The path of the first frame starts where the rider stands, not at the
  // world origin it was never at.
  restartSamplePath_ = true;
  // Actions still queued from the last run must not carry over; ClearSwipeData below does the same
  // for the input manager's swipes.
  m_ActionQueue.clear();
  m_Stumble = 0.0f;
  checkSides = false;
  currentPlayerState_ = PlayerState::Running;
  // A death rocket leaves the multiplier far from 1; a new run starts at the base speed.
  boostMult_ = 1.0f;
  holdAtStartDepth_ = true;
  rideLog_.StartRun();
  if (m_InputManager) m_InputManager->ClearSwipeData();
  TempData::ResetData();
}

// Writes the starting values of a run into TempData and the movement. Some fields, such as the
// tilt, the slide and the stumble, are also set by ResetGameValues, so they come to rest even when
// this is called alone.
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
  currentPlayerState_ = PlayerState::Running;
  TempData::TileForceSpawnList.clear();
}

// Both callers recycle the model afterwards, and a trail still parented to it would go along.
// CreatePlayer later parents the same trail to the next model.
void GamePlayer::DetachTrail() {
  if (!trailEmmiter) return;
  trailEmmiter->transform().SetParent(nullptr);
  trailEmmiter->EndTrail();
}

// Takes the shadow, camera target and model out of the scene but keeps gameCamera, playerMovement
// and playerPowerups themselves. Each pointer is nulled along with its object, so a second call
// finds nothing left to recycle.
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
  modelClips_ = nullptr;
  // The powerups outlive the model here, so their pointer to it has to be cleared too.
  if (playerPowerups) playerPowerups->playerObject = nullptr;
}

// ---------------------------------------------------------------------------
// The powerups' view of the rider

void GamePlayer::EmitCoinParticle() {
  // Start looks the system up, so before that, or in a scene without the coin effect, the call
  // does nothing.
  if (coinParticleSystem_) coinParticleSystem_->Emit(1);
}

void GamePlayer::OnSuperBoostStarted() {
  // playerAnim is null while no run's model stands, for instance after CleanupPlayerObjects.
  if (playerAnim) playerAnim->StartBoost();
}

void GamePlayer::OnSuperBoostRidingResumes() {
  if (playerAnim) playerAnim->PlayRun();
}

// ---------------------------------------------------------------------------
// The direction of travel

engine::Vector3 GamePlayer::Vec3Forward() const {
  // Headings lie on the world axes: East is +x, West -x and South -z, while North and any other
  // value give +z.
  switch (m_PlayerDirection) {
    case enCellDir::East:
      return {1.0f, 0.0f, 0.0f};
    case enCellDir::West:
      return {-1.0f, 0.0f, 0.0f};
    case enCellDir::South:
      return {0.0f, 0.0f, -1.0f};
    default:
      return {0.0f, 0.0f, 1.0f};
  }
}

// Vec3Forward turned a quarter counterclockwise as seen from above: (x, z) becomes (-z, x), so
// East (1, 0) gives (0, 1).
engine::Vector3 GamePlayer::Vec3Left() const {
  switch (m_PlayerDirection) {
    case enCellDir::East:
      return {0.0f, 0.0f, 1.0f};
    case enCellDir::West:
      return {0.0f, 0.0f, -1.0f};
    case enCellDir::South:
      return {1.0f, 0.0f, 0.0f};
    default:
      return {-1.0f, 0.0f, 0.0f};
  }
}

// The negative of Vec3Left for each heading: (x, z) of the forward vector becomes (z, -x), so
// South (0, -1) gives (-1, 0). A new heading needs a matching case in all three methods.
engine::Vector3 GamePlayer::Vec3Right() const {
  switch (m_PlayerDirection) {
    case enCellDir::East:
      return {0.0f, 0.0f, -1.0f};
    case enCellDir::West:
      return {0.0f, 0.0f, 1.0f};
    case enCellDir::South:
      return {-1.0f, 0.0f, 0.0f};
    default:
      return {1.0f, 0.0f, 0.0f};
  }
}
