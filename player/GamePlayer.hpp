#pragma once
#include "core/ExecutionOrder.hpp"
#include "core/GameEnums.hpp"
#include "core/IGamePlayer.hpp"
#include "core/TrkObstacleDefinition.hpp"
#include "engine/base/Math.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Component.hpp"
#include "player/PowerupHooks.hpp"
#include "player/QueueableAction.hpp"
#include "player/RideLog.hpp"
#include "player/RunEnd.hpp"
#include "player/Swipe.hpp"
#include "player/TutorialGate.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class BoxCollider;
class ClipPlayer;
class ParticleSystem;
class SceneObject;
class Template;
class TrailRenderer;
class Transform;
struct Touch;
}  // namespace engine
class BMXDinosaursManager;
class GameCamera;
class GameCoinManager;
class GameManager;
class IJumpSound;
class IMenuManagerHooks;
class InputManager;
class PlayerAnimation;
class PlayerMovement;
class PlayerPowerups;
class csSmoothFollow;
class stCell;

// The player controller: one component in the game scene. It rides the rider
// model through the chain of cells at the run speed, puts it across the three
// lanes, samples the path for pickups and obstacles, counts distance and
// score and ends the run. The game manager steps it (OnUpdate) while playing;
// the input manager hands it swipes.
//
// Along the track the rider is TempData::PlayerTimer, its progress through
// the current cell; across it, the lean of PlayerMovement; its height comes
// from the ground under it.
class GamePlayer : public engine::ComponentOf<GamePlayer>, public IGamePlayer, public IPowerupsRider {
 public:
  // Ray origins, added in world axes to a sampled position.
  static constexpr engine::Vector3 PLAYER_RAY_OFFSET{0.0f, 0.1f, 0.05f};
  static constexpr engine::Vector3 PLAYER_RAY_OFFSET_RIGHT{0.25f, 0.1f, 0.05f};
  static constexpr engine::Vector3 PLAYER_RAY_OFFSET_LEFT{-0.25f, 0.1f, 0.05f};
  static constexpr engine::Vector3 PLAYER_RAY_OFFSET_SIDE{0.0f, 0.1f, 0.85f};
  static constexpr engine::Vector3 PLAYER_RAY_OFFSET_SIDE2{0.0f, 0.1f, -0.1f};
  static constexpr float RAY_HEIGHT = 0.55f;

  // Physics layers.
  static constexpr int UI_LAYER = 9;
  static constexpr int SLIDE_START_LAYER = 11;
  static constexpr int BREAKABLE_LAYER = 13;
  static constexpr int WALKABLE_LAYER = 14;
  static constexpr int SLIDABLE_LAYER = 15;
  static constexpr int SPRING_LAYER = 16;
  static constexpr int RAMP_LAYER = 17;
  static constexpr int GRIND_SIDE_LAYER = 18;
  static constexpr int GRIND_LAYER = 19;

  // Layer masks.
  static constexpr int m_ForwardCollisionMask = -420353;
  static constexpr int m_SlidingCollisionMask = -516609;
  static constexpr int m_BreakableLayerMask = -8193;
  static constexpr int m_SideCheckCollisionMask = -262145;
  static constexpr int m_ShadowCollisionMask = -262145;
  static constexpr int m_SlidingGroundCollisionMask = -40961;
  static constexpr int m_BackgroundCollisionMask = 16384;
  static constexpr int m_SlideCollisionMask = 2048;
  static constexpr int m_GrindCurveCheckCollisionMask = 524288;

  // Run start.
  static constexpr float kStartTimer = 0.348f;
  static constexpr engine::Vector3 kModelStart{-0.177f, 0.018f, -5.89f};
  static constexpr float kMenuYaw = 70.0f;
  static constexpr engine::Vector3 kShadowParking{-10000.0f, -10000.0f, -10000.0f};
  // Movement steps are at most this long; pickups and obstacles are sampled
  // about this often along the path.
  static constexpr float kMaxStep = 1.0f / 60.0f;
  static constexpr float kSampleTime = 0.016f;

  using AnimationType = TrkObstacleDefinition::AnimationType;
  using HitSound = TrkObstacleDefinition::HitSound;

  // The single controller, while it lives.
  static inline GamePlayer* m_GamePlayer = nullptr;
  static GamePlayer* Instance() { return m_GamePlayer; }

  GamePlayer();
  GamePlayer(const GamePlayer& other);
  ~GamePlayer() override;

  // ---- Scene references ----
  GameManager* gameManager = nullptr;
  GameCoinManager* CoinManager = nullptr;
  InputManager* m_InputManager = nullptr;
  csSmoothFollow* m_CameraSmoothFollow = nullptr;
  // A ground trail under the bike; may be absent.
  engine::TrailRenderer* trailEmmiter = nullptr;
  std::shared_ptr<const engine::Template> ShadowTemplate;
  // The riding models by dinosaur number and costume; found in the scene
  // when not set. Without it (or a model it cannot load) the models come from
  // RiderTemplatePaths by dinosaur number, only the current one kept loaded.
  // RiderTemplate, when set, is ridden by every dinosaur; with none of them
  // the model is an empty object.
  BMXDinosaursManager* dinosaursManager = nullptr;
  std::vector<std::string> RiderTemplatePaths;
  std::shared_ptr<const engine::Template> RiderTemplate;
  engine::SceneObject* CoinParticles = nullptr;
  std::vector<engine::SceneObject*> SplashParticles;

  // ---- This run's companions and objects ----
  std::unique_ptr<GameCamera> gameCamera;
  std::unique_ptr<PlayerMovement> playerMovement;
  std::unique_ptr<PlayerPowerups> playerPowerups;
  std::unique_ptr<PlayerAnimation> playerAnim;
  engine::SceneObject* m_PlayerObject = nullptr;
  engine::Transform* PlayerTransform = nullptr;
  engine::SceneObject* m_PlayerShadow = nullptr;
  engine::Transform* PlayerShadowTransform = nullptr;
  engine::Vector3 shadowScale{1.0f};
  engine::Transform* m_CoinParticlesTransform = nullptr;
  engine::ParticleSystem* coinParticleSystem_ = nullptr;
  bool createdMenuPlayer = false;

  // ---- Motion ----
  engine::Vector3 Position{0.0f};
  enCellDir m_PlayerDirection = enCellDir::North;
  enCellDir newDirection = enCellDir::None;
  float yRotation = 0.0f;
  float timeRunning = 0.0f;
  float tutorialMult = 1.0f;
  float rocketSpeed = 4.0f;
  float helicopterSpeed = 5.0f;
  // The player stands still and earns nothing (a free camera for debugging).
  bool DebuggingCamera = false;
  bool m_MovingLeft = false;
  bool checkSides = false;
  // Refuses lane changes; nothing sets it, and every new cell clears it.
  bool m_HasTurned = false;
  float m_Stumble = 0.0f;
  float stumbleRot = 0.0f;
  bool inPipe = false;
  bool onSlide = false;
  engine::BoxCollider* pipeCollider = nullptr;
  bool canSpring = true;
  bool canDoubleJump = true;
  ActionQueue m_ActionQueue;
  AnimationType deathAnim = AnimationType::DEFAULT;
  HitSound obsHitSound = HitSound::DEFAULT;
  bool m_IsInResurrectionMenu = false;
  // The previous collision sample; (0,0,0) means none yet.
  engine::Vector3 previousPlayerPos{0.0f};
  engine::Vector3 m_PreviousPositionForCoinCalc{0.0f};
  engine::RaycastHit m_FrontRayCast;
  float lerpCameraX = 0.0f;

  // ---- Lifecycle, roster and run start (GamePlayer.cpp) ----
  void CreatePlayer() override;
  void CreateCharacterModel(bool fromMenu) override;
  void ResetPlayerData();
  // Fields "ShadowTemplate", "RiderTemplate" (template paths),
  // "RiderTemplates" (template paths by dinosaur number),
  // "PlayerUpdateTimeMultiplier", "rocketSpeed", "helicopterSpeed",
  // "DebuggingCamera".
  void Configure(const engine::JsonValue& json) override;
  // The game manager steps it; its own Update does nothing.
  int executionOrder() const override { return ExecutionOrder::Default; }
  // The menus; the headless stand-in until they set theirs. Not owned.
  void SetMenuHooks(IMenuManagerHooks* hooks);
  IMenuManagerHooks& menus() const { return *menus_; }
  // The jump sound; the audio controller's until set. Not owned; null is silence.
  void SetJumpSound(IJumpSound* sound) { jumpSound_ = sound; }
  PlayerState currentPlayerState() const override { return currentPlayerState_; }
  void SetCurrentPlayerState(PlayerState state) override { currentPlayerState_ = state; }
  float boostMult() const override { return boostMult_; }
  float PlayerUpdateTimeMultiplier() const override { return playerUpdateTimeMultiplier_; }
  // Unit vectors for the direction of travel.
  engine::Vector3 Vec3Forward() const;
  engine::Vector3 Vec3Left() const;
  engine::Vector3 Vec3Right() const;
  // The powerups' effects on the rider.
  void EmitCoinParticle() override;
  void OnSuperBoostStarted() override;
  void OnSuperBoostRidingResumes() override;

  // ---- The frame step (GamePlayerFrame.cpp) ----
  void OnUpdate() override;
  void PauseOrResumeAnimation();
  void Stumble(bool leftOrRight, bool playAnim);

  // ---- Swipes and the tutorial (GamePlayerSwipes.cpp, TutorialGate) ----
  void OnSwipeReceived(InputManager& sender, Swipe::SwipeDirection s);
  void OnTapReceived(InputManager& /*sender*/, const engine::Touch& /*t*/) {}
  void OnDoubleTap(InputManager& /*sender*/, const engine::Touch& /*t*/) {}
  void OnDoubleTap() {}
  // Swipes the tutorial lets through on the current tile.
  using SwipePermissions = ::SwipePermissions;
  SwipePermissions AllowedSwipes() const;
  void UpdateTutorial();

  // ---- Jumps and terrain (GamePlayerJumps.cpp) ----
  // Ground contact by the last ground ray: 0.2 of clearance on a "Slide"
  // surface, 0.01 elsewhere. Ends the ground trail when false.
  bool IsOnGround() const override;
  void OnJump();
  void ApplyJumpForce(bool doubleJump, float jumpMod);
  void OnJumpLanded(engine::Transform* rayTran, const engine::RaycastHit& hit);
  void CheckInPipe(const engine::Vector3& playerPos);

  // ---- Collisions (PlayerCollision.cpp) ----
  void CheckLeft(const engine::Vector3& pos);
  void CheckRight(const engine::Vector3& pos);
  // The next frame's samples start where the rider is now, not along the
  // path from where it was (after a revive or when it is put somewhere).
  void RestartSamplePath();

  // ---- The ride's end and the run's close (PlayerRideEnd.cpp, RideLog) ----
  // Seconds of the death sequences.
  static constexpr float kCrashTime = 1.6f;
  static constexpr float kRocketLaunchTime = 1.25f;
  static constexpr float kRocketRideTime = 11.0f;
  static constexpr float kRocketSlowTime = 1.6f;
  static constexpr float kRocketSinkTime = 2.0f;
  static constexpr float kRocketLaunchVelocity = 10.0f;
  static constexpr float kRocketSlowSpeed = 0.1f;
  // Ends the ride. forceDeath: quit to the menu (nothing saved); instantKill:
  // no death rocket (drowning). The hit object only names the run's end.
  void KillPlayer(bool forceDeath, engine::SceneObject* hitObject, bool instantKill);
  void SendToDeathMenu();
  void SavePlayerData();
  // How the last ride and the run ended. The ride's end is kept through a
  // revive; the run's is set when the run is closed (or quit).
  const RunEnd& rideEnd() const { return rideLog_.rideEnd(); }
  const RunEnd& runEnd() const { return rideLog_.runEnd(); }
  // Runs closed by this controller (saved and handed to the game-over popup).
  int runsClosed() const { return rideLog_.runsClosed(); }
  // Every ride that has ended since the controller was made, oldest first.
  const std::vector<RideRecord>& rides() const { return rideLog_.rides(); }

  // ---- Revives (PlayerResurrection.cpp) ----
  static constexpr int kResurrectionBaseCost = 100;
  static constexpr float kReviveWait = 0.5f;
  // A revive this early in a cell gives no grace.
  static constexpr float kGraceMinTimer = 0.3f;
  // The next revive's price: 100 coins, doubled for every revive taken in
  // this run (paid or watched).
  static int ResurrectionCost();
  // Pays the price from the saved balance and revives. False, and nothing
  // spent, when the balance is short or no revive is on offer.
  bool BuyResurrection();
  // The prompt is open and no revive is landing yet.
  bool ReviveOffered() { return m_IsInResurrectionMenu && !ReviveRunning(); }
  bool ReviveRunning();
  void OpenResurrectionPrompt();
  void OnMenuResurrect();
  void ActivatePaidResurrection();
  void UpdateResurrectionTimers();
  void OnUsedResurrection();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class PlayerMovement;

  // Lifecycle, roster and run start.
  void ResetGameValues();
  // The roster's riding model of the dinosaur, loaded; null without one.
  const engine::Template* RosterModel(int character);
  void CleanupPlayerObjects();
  // Takes the trail off the model, so that it outlives the model's recycling.
  void DetachTrail();
  // The effect objects under the controller's own, named in the scene.
  void FindEffects();
  bool FindCameraFollow();
  engine::Routine UnloadRecaurces();

  // The frame step.
  void UpdatePlayer();
  void UpdateRunSpeed(float step);
  // Cells per second before boosts, after riding that long.
  static float BaseRunSpeed(float secondsRiding, bool relaxed);
  void UpdatePosition(float step);
  void UpdateLeanCamera(float step);
  void UpdateShadow();
  void SetShadowVisible(bool visible);
  void UpdateStumble();
  void UpdateDistance();
  void DropToGround();

  // Jumps and terrain.
  void EndGroundTrail() const;
  bool StartSlide();
  // A spring under the wheels: a higher jump, then a short cooldown.
  void Spring();
  engine::Routine ResetSpring();

  // Collisions.
  void UpdateCollisions();
  void CalculateForwardCollisionForPosition(const engine::Vector3& playerPosition);
  void CheckFrontRayTran(engine::Transform* frontRayTran, bool canHarm, bool hitBoth);
  // A wall or rider within 0.2 of a side ray: back to the lane it left.
  bool SideRayBlocked(const engine::Vector3& pos, const engine::Vector3& direction) const;

  // The ride's end.
  void Drown(const engine::RaycastHit& hit);
  void EndOfRide();
  engine::Routine PlayDeathAnimation();
  engine::Routine StartRocketUp();
  engine::Routine EndRocket();
  // Counts `seconds` of frame time, once per frame, leaving out paused
  // frames. `inRun` turns false when the game leaves the run first.
  engine::Routine CountRunTime(float seconds, bool& inRun);
  void StopRideEndRoutines();

  // Revives.
  engine::Routine WaitForResurrection();

  PlayerState currentPlayerState_ = PlayerState::Running;
  float boostMult_ = 1.0f;
  // The model is held at the start depth until it rides past it; only a
  // run's own start needs that.
  bool holdAtStartDepth_ = true;
  float playerUpdateTimeMultiplier_ = 1.0f;
  IMenuManagerHooks* menus_ = nullptr;
  IJumpSound* jumpSound_ = nullptr;
  engine::Transform* mainCamera_ = nullptr;
  bool subscribed_ = false;
  // After a revive the track is new: the next frame's samples start where
  // the rider is, not where it crashed.
  bool restartSamplePath_ = false;
  RideLog rideLog_;
  // The riding model in use from RiderTemplatePaths, and its dinosaur.
  std::shared_ptr<const engine::Template> loadedRider_;
  int loadedRiderIndex_ = -1;
  // The run model's clip player, when it has one.
  engine::ClipPlayer* modelClips_ = nullptr;
  // The tutorial steps done in this run.
  TutorialGate tutorial_;
  // Paths, under the controller's object, of its effects.
  std::string m_TrailPath, m_CoinParticlesPath;
  std::vector<std::string> splashPaths_;

  // ---- State of the ride's end and revives ----
  // The crash or rocket sequence under way.
  engine::RoutineId deathSequence_;
  engine::RoutineId reviveWait_;
  // The part of the crash cell credited at the crash; a revive resumes at
  // the same fraction of a new cell and rides it again.
  int crashCellCredit_ = 0;
};
