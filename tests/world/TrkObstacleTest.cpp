#include "world/TrkObstacle.hpp"

#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/base/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "services/AudioManager.hpp"
#include "tests/world/WorldFixture.hpp"
#include "world/ObstacleAudioSource.hpp"
#include "world/ObstacleOverride.hpp"

#include <vector>

using engine::Vector3;
using Def = TrkObstacleDefinition;

namespace {

// A body box first (the one that decides), a wider one behind it.
constexpr const char* kMover = R"({"name": "Mover",
  "components": [
    {"type": "ObstacleOverride", "animation": "HIT_LARGE", "hitSound": "METAL", "idleSound": "DEFAULT"},
    {"type": "ObstacleAudioSource", "clip": "bus"}],
  "children": [
    {"name": "Body", "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]}]},
    {"name": "Back", "components": [{"type": "BoxCollider", "center": [0, 0.5, 3], "size": [4, 1, 1]}]}]})";

// Lies away from the origin, so an offset measured from it shows whether the cell's position was
// added in.
const Vector3 kCell{0.0f, 0.0f, 100.0f};

class TrkObstacleTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::AudioClipLibrary::Add(
        std::make_shared<const engine::AudioClip>("bus", std::vector<float>(1000, 0.0f), 1000, 1));
    mover = MakeTemplate(kMover);
    ASSERT_TRUE(mover);
    TempData::PlayerPosition = kCell;
  }
  void TearDown() override {
    AudioManager::SFXMuted = false;
    WorldFixture::TearDown();
  }

  // There is no owning cell, so position and direction are passed directly. The obstacle refers to
  // its definition by address, so callers keep the definition in a local that lasts as long as the
  // obstacle is used.
  TrkObstacle Make(const Def& def, enCellDir dir = enCellDir::North, Vector3 cell = kCell) {
    return TrkObstacle(PoolingManager::Create(mover), def, nullptr, cell, dir);
  }
  // Measured from kCell, so it fits only obstacles built at the default position.
  Vector3 Offset(const TrkObstacle& o) const { return o.ObjectMesh->transform().position() - kCell; }

  std::shared_ptr<const engine::Template> mover;
};

// Fields not set here keep their defaults, which leaves animation and sounds to the model's own
// settings. Movement starts within 50 of the rider.
Def Path(std::vector<Vector3> nodes, std::int32_t mode, float speed = 2.0f) {
  Def def;
  def.PositionNodes = std::move(nodes);
  def.NodeWrapMode = mode;
  def.MovementSpeed = speed;
  def.MovementActivationDistance = 50.0f;
  return def;
}

// One row describes one path. The lists x, node and back need one entry per frame each: the loop
// runs over x and indexes the other two with the same counter.
struct WrapCase {
  const char* name;
  std::int32_t mode;
  std::vector<float> nodesX;  // nodes along x
  float speed;                // frames are 0.5 s
  float runSpeed;
  // After each frame: offset x, target node, ping-pong flag.
  std::vector<float> x;
  std::vector<std::int32_t> node;
  std::vector<bool> back;
};

}  // namespace

TEST_F(TrkObstacleTest, WrapModesWalkTheirNodes) {
  // Steps of exactly the remaining distance land on the node and move on.
  const std::vector<WrapCase> cases = {
      {"once rests on the last node",
       Def::WrapOnce,
       {0, 1, 2},
       2,
       1,
       {1, 2, 2, 2},
       {2, 3, 3, 3},
       {0, 0, 0, 0}},
      {"once follows the run speed",
       Def::WrapOnce,
       {0, 1, 2},
       2,
       0.5f,
       {0.5f, 1, 1.5f, 2},
       {1, 2, 2, 3},
       {0, 0, 0, 0}},
      {"loop goes straight back to the first",
       Def::WrapLoop,
       {0, 1, 2},
       2,
       0.5f,
       {1, 2, 1, 0, 1},
       {2, 0, 0, 1, 2},
       {0, 0, 0, 0, 0}},
      {"an overshoot lands on the node",
       Def::WrapLoop,
       {0, 1, 2},
       3,
       1,
       {1, 2, 0.5f, 0},
       {2, 0, 0, 1},
       {0, 0, 0, 0}},
      {"ping-pong shuttles between two",
       Def::WrapPingPong,
       {0, 1},
       2,
       1,
       {1, 0, 1, 0},
       {0, 1, 0, 1},
       {1, 0, 1, 0}},
      {"ping-pong turns at both ends",
       Def::WrapPingPong,
       {0, 1, 2},
       2,
       1,
       {1, 2, 1, 0, 1},
       {2, 1, 0, 1, 2},
       {0, 1, 1, 0, 0}},
      {"one node never moves", 3, {5}, 2, 1, {5, 5}, {1, 1}, {0, 0}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector3> nodes;
    for (float nx : c.nodesX) nodes.emplace_back(nx, 0.0f, 0.0f);
    const Def def = Path(nodes, c.mode, c.speed);
    TempData::PlayerRunSpeed = c.runSpeed;
    TrkObstacle o = Make(def);
    for (std::size_t f = 0; f < c.x.size(); ++f) {
      engine::Time::BeginFrame(0.5f);
      ASSERT_TRUE(o.OnUpdate());
      EXPECT_NEAR(Offset(o).x, c.x[f], 1e-5f) << "frame " << f;
      EXPECT_EQ(o.currentMovementNode(), c.node[f]) << "frame " << f;
      EXPECT_EQ(o.pingPong(), c.back[f]) << "frame " << f;
    }
    o.Release();
  }
}

TEST_F(TrkObstacleTest, AMovingObstacleWithABadWrapModeIsReportedOnce) {
  engine::CapturingLogSink log;
  // The same mode 3 passes in the single-node row above; with two nodes there is a path to walk,
  // so the mode matters.
  const Def def = Path({{0, 0, 0}, {1, 0, 0}}, 3);
  TrkObstacle o = Make(def);
  // Named before the first update because the message quotes the model's name.
  o.ObjectMesh->SetName("Bus");
  for (int f = 0; f < 3; ++f) {
    engine::Time::BeginFrame(0.5f);
    EXPECT_FALSE(o.OnUpdate());
  }
  EXPECT_NEAR(Offset(o).x, 0.0f, 1e-6f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Wrap mode not set correctly for obstacle (Bus)"));

  // Out of reach or stopped, the same path raises nothing.
  log.lines.clear();
  // A new obstacle is needed, since the first has already made its one report and its silence
  // would prove nothing.
  TrkObstacle stopped = Make(def);
  stopped.StopMovement();
  EXPECT_TRUE(stopped.OnUpdate());
  TrkObstacle far = Make(def);
  // 60 before the obstacle is beyond the activation distance of 50 set by Path, so the wrap mode
  // is not looked at.
  TempData::PlayerPosition.z = kCell.z - 60.0f;
  EXPECT_TRUE(far.OnUpdate());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(TrkObstacleTest, NodesTurnWithTheCell) {
  const struct {
    enCellDir dir;
    Vector3 expected;
  } cases[] = {
      {enCellDir::North, {1, 0, 2}},   {enCellDir::East, {2, 0, -1}}, {enCellDir::West, {-2, 0, 1}},
      {enCellDir::South, {-1, 0, -2}}, {enCellDir::None, {1, 0, 2}},
  };
  const Def def = Path({{1, 0, 2}}, Def::WrapOnce);
  for (const auto& c : cases) {
    TrkObstacle o = Make(def, c.dir);
    EXPECT_NEAR(glm::distance(Offset(o), c.expected), 0.0f, 1e-5f) << static_cast<int>(c.dir);
    o.Release();
  }
}

TEST_F(TrkObstacleTest, ShownWithinTheSpawnDistanceAndNeverHiddenAgain) {
  const Def def = Path({{0, 0, 0}}, Def::WrapOnce);
  const struct {
    float playerZ;
    bool shown;
  } cases[] = {{kCell.z - 200.0f, false},
               {kCell.z + 200.0f, false},
               {kCell.z - 199.9f, true},
               {kCell.z + 199.9f, true}};
  for (const auto& c : cases) {
    TrkObstacle o = Make(def);
    EXPECT_FALSE(o.ObjectMesh->sceneObject().activeSelf());  // built hidden
    TempData::PlayerPosition.z = c.playerZ;
    o.OnUpdate();
    EXPECT_EQ(o.ObjectMesh->sceneObject().activeSelf(), c.shown) << c.playerZ;
    TempData::PlayerPosition.z = kCell.z + 1000.0f;
    o.OnUpdate();
    EXPECT_EQ(o.ObjectMesh->sceneObject().activeSelf(), c.shown) << c.playerZ;
    o.Release();
  }
}

TEST_F(TrkObstacleTest, PointTestUsesTheFirstColliderOnTheDefaultLayer) {
  const Def def = Path({{0, 0, 0}}, Def::WrapOnce);
  TrkObstacle o = Make(def);
  // The obstacle is built hidden, so it is shown first and the points are tested against an active
  // model.
  o.OnUpdate();
  engine::Transform& body = o.ObjectMesh->transform().Find("Body")->sceneObject().transform();
  // The body box is 1 wide around the cell's centre and so ends at x = 0.5: 0.4 is inside and 0.6
  // outside.
  EXPECT_EQ(o.CheckIfCollides(kCell + Vector3(0.4f, 0.5f, 0.0f)), &body);
  EXPECT_EQ(o.CheckIfCollides(kCell + Vector3(0.6f, 0.5f, 0.0f)), nullptr);
  // Inside the second box only.
  EXPECT_EQ(o.CheckIfCollides(kCell + Vector3(1.5f, 0.5f, 3.0f)), nullptr);

  // The point tested next is inside the box, so only the layer can make it miss. The layer is put
  // back afterwards so that the following check depends on the switched-off collider alone.
  body.sceneObject().SetLayer(13);
  EXPECT_EQ(o.CheckIfCollides(kCell + Vector3(0.0f, 0.5f, 0.0f)), nullptr);
  body.sceneObject().SetLayer(0);
  // Switched off (smashed), it no longer stops anyone.
  o.objectCollider()->SetEnabled(false);
  EXPECT_EQ(o.CheckIfCollides(kCell + Vector3(0.0f, 0.5f, 0.0f)), nullptr);
  o.objectCollider()->SetEnabled(true);

  // Released, it answers nothing and its model is back in the pool.
  KitManagedObject* mesh = o.ObjectMesh;
  o.Release();
  EXPECT_FALSE(mesh->activeInScene());
  EXPECT_EQ(o.CheckIfCollides(kCell + Vector3(0.0f, 0.5f, 0.0f)), nullptr);
}

TEST_F(TrkObstacleTest, AReusedModelTakesTheNewDefinitionsChoicesOrItsDefaults) {
  // All three choices differ from those in the model's JSON, so a value carried over or not
  // applied would show.
  Def chosen = Path({{0, 0, 0}}, Def::WrapOnce);
  chosen.animationToPlay = Def::AnimationType::HIT_DUCK;
  chosen.hitSoundToPlay = Def::HitSound::WOOD;
  chosen.idleSoundToPlay = Def::IdleSound::BUS_MOVING;
  TrkObstacle first = Make(chosen);
  KitManagedObject* mesh = first.ObjectMesh;
  auto* over = mesh->sceneObject().GetComponent<ObstacleOverride>();
  auto* audio = mesh->sceneObject().GetComponent<ObstacleAudioSource>();
  EXPECT_EQ(over->animationToPlay, Def::AnimationType::HIT_DUCK);
  EXPECT_EQ(over->hitSoundToPlay, Def::HitSound::WOOD);
  EXPECT_EQ(over->idleSoundToPlay, Def::IdleSound::BUS_MOVING);
  EXPECT_TRUE(audio->enabled());
  EXPECT_TRUE(audio->loop());
  // A named idle sound starts the loop state at once, although the model is still hidden and not
  // yet heard.
  EXPECT_TRUE(audio->loopStarted());
  // Without this the pool would make a second model, and leftovers on the first would go
  // unnoticed.
  first.Release();

  const Def plain = Path({{0, 0, 0}}, Def::WrapOnce);
  TrkObstacle second = Make(plain);
  ASSERT_EQ(second.ObjectMesh, mesh);
  EXPECT_EQ(over->animationToPlay, Def::AnimationType::HIT_LARGE);
  EXPECT_EQ(over->hitSoundToPlay, Def::HitSound::METAL);
  EXPECT_EQ(over->idleSoundToPlay, Def::IdleSound::DEFAULT);
  // The DEFAULT idle sound must switch the source off again, since this model does not ask to loop
  // by itself.
  EXPECT_FALSE(audio->enabled());
}

TEST_F(TrkObstacleTest, TheLoopSoundsWhileTheModelIsShownAndStopsWhenItIsRecycled) {
  Def humming = Path({{0, 0, 0}}, Def::WrapOnce);
  humming.idleSoundToPlay = Def::IdleSound::BUS_STATIONARY;
  TrkObstacle first = Make(humming);
  ObstacleAudioSource* audio = first.audioSource();
  ASSERT_TRUE(audio);
  // Built hidden, it waits for the rider before it is heard.
  EXPECT_FALSE(audio->isPlaying());
  first.OnUpdate();
  EXPECT_TRUE(audio->isPlaying());
  Frames(90);  // past the clip's end: it loops
  EXPECT_TRUE(audio->isPlaying());

  KitManagedObject* mesh = first.ObjectMesh;
  first.Release();
  EXPECT_FALSE(audio->isPlaying());
  EXPECT_FALSE(audio->loopStarted());

  // Reused for an obstacle with no idle sound, the model stays quiet when shown.
  const Def plain = Path({{0, 0, 0}}, Def::WrapOnce);
  TrkObstacle second = Make(plain);
  ASSERT_EQ(second.ObjectMesh, mesh);
  second.OnUpdate();
  EXPECT_TRUE(mesh->sceneObject().activeSelf());
  EXPECT_FALSE(audio->isPlaying());
  second.Release();

  // The model's own clip does not make it loop: only a named sound does.
  const auto brook = MakeTemplate(R"({"name": "Brook",
    "components": [{"type": "ObstacleAudioSource", "clip": "bus"}]})");
  TrkObstacle third(PoolingManager::Create(brook), plain, nullptr, kCell, enCellDir::North);
  third.OnUpdate();
  ASSERT_TRUE(third.audioSource());
  EXPECT_FALSE(third.audioSource()->isPlaying());
  third.Release();
}

TEST_F(TrkObstacleTest, TheNamedIdleSoundChoosesTheClipAndAReusedModelForgetsIt) {
  engine::AudioClipLibrary::Add(
      std::make_shared<const engine::AudioClip>("PondBurble", std::vector<float>(1000, 0.0f), 1000, 1));
  Def pond = Path({{0, 0, 0}}, Def::WrapOnce);
  pond.idleSoundToPlay = Def::IdleSound::POND;
  TrkObstacle first = Make(pond);
  ASSERT_TRUE(first.audioSource());
  ASSERT_TRUE(first.audioSource()->clip());
  EXPECT_EQ(first.audioSource()->clip()->name(), "PondBurble");
  KitManagedObject* mesh = first.ObjectMesh;
  first.Release();

  // A sound the game has no clip for falls back on the model's own, not on
  // what the model played last.
  Def bus = Path({{0, 0, 0}}, Def::WrapOnce);
  bus.idleSoundToPlay = Def::IdleSound::BUS_STATIONARY;
  TrkObstacle second = Make(bus);
  ASSERT_EQ(second.ObjectMesh, mesh);
  second.OnUpdate();
  ASSERT_TRUE(second.audioSource()->clip());
  EXPECT_EQ(second.audioSource()->clip()->name(), "bus");
  EXPECT_TRUE(second.audioSource()->isPlaying());
  second.Release();
}

TEST_F(TrkObstacleTest, SoundControlsDriveTheSource) {
  Def def = Path({{0, 0, 0}}, Def::WrapOnce);
  def.idleSoundToPlay = Def::IdleSound::BUS_STATIONARY;
  AudioManager::SFXMuted = true;
  TrkObstacle o = Make(def);
  ObstacleAudioSource* audio = o.audioSource();
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->volume(), 0.0f);  // built muted
  o.UnMute();
  EXPECT_EQ(audio->volume(), 1.0f);

  // Paused while hidden, it stays quiet when shown, until the game resumes.
  o.Pause();
  o.OnUpdate();
  EXPECT_FALSE(audio->isPlaying());
  o.UnPause();
  EXPECT_TRUE(audio->isPlaying());
  o.Pause();
  EXPECT_FALSE(audio->isPlaying());
  EXPECT_TRUE(audio->isPaused());
  o.UnPause();
  EXPECT_TRUE(audio->isPlaying());
  o.StopIdleSounds();
  EXPECT_FALSE(audio->enabled());
  EXPECT_FALSE(audio->isPlaying());
  // Resuming the game does not bring back the sounds the death stopped.
  o.UnPause();
  EXPECT_FALSE(audio->isPlaying());

  // A model without a source takes every call quietly.
  const auto bare = MakeTemplate(R"({"name": "Bare"})");
  TrkObstacle silent(PoolingManager::Create(bare), def, nullptr, kCell, enCellDir::North);
  EXPECT_EQ(silent.audioSource(), nullptr);
  silent.Mute();
  silent.Pause();
  silent.UnPause();
  silent.StopIdleSounds();
}

TEST_F(TrkObstacleTest, TheLoopFadesWithTheRidersDistance) {
  Def def = Path({{0, 0, 0}}, Def::WrapOnce);
  def.idleSoundToPlay = Def::IdleSound::BUS_STATIONARY;
  TrkObstacle o = Make(def);
  ObstacleAudioSource* audio = o.audioSource();
  ASSERT_TRUE(audio);
  audio->minDistance = 10.0f;
  audio->maxDistance = 60.0f;
  // Between the two distances the fade is linear, (60 - d) / 50: at 35 that is 0.5 and at 55 it is
  // 0.1. It holds at 1 up to 10 and at 0 from 60 on.
  const struct {
    float behind;  // the rider's distance before the obstacle
    float attenuation;
  } cases[] = {{0.0f, 1.0f}, {10.0f, 1.0f}, {35.0f, 0.5f}, {55.0f, 0.1f}, {60.0f, 0.0f}, {100.0f, 0.0f}};
  for (const auto& c : cases) {
    TempData::PlayerPosition = kCell - Vector3(0.0f, 0.0f, c.behind);
    // The first pass also shows the model, which starts the loop. Even the farthest case, 100
    // away, is within the distance for showing.
    o.OnUpdate();
    Frames(1);
    EXPECT_NEAR(audio->attenuation(), c.attenuation, 1e-5f) << c.behind;
    // Out of earshot it keeps its place in the loop and comes back as the rider nears.
    EXPECT_TRUE(audio->isPlaying()) << c.behind;
  }
  // The fade leaves the mute setting alone.
  EXPECT_EQ(audio->volume(), 1.0f);
}

TEST_F(TrkObstacleTest, UpdatingWithoutAModelIsReportedOnce) {
  engine::CapturingLogSink log;
  const Def def = Path({{0, 0, 0}}, Def::WrapOnce);
  // The constructor accepts a null model; the report comes with the first update, and the second
  // fails without another line.
  TrkObstacle o(nullptr, def, nullptr, kCell, enCellDir::North);
  EXPECT_FALSE(o.OnUpdate());
  EXPECT_FALSE(o.OnUpdate());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Obstacle was created without any mesh data!"));
}
