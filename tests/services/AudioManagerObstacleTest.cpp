// The sound setting reaches the obstacles on the live track.
#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/base/Json.hpp"
#include "engine/scene/Template.hpp"
#include "services/AudioManager.hpp"
#include "services/GameAudioController.hpp"
#include "tests/fixtures/GameSceneFixture.hpp"
#include "world/ObstacleAudioSource.hpp"
#include "world/TrkObstacle.hpp"

#include <memory>
#include <string>

namespace {

// Puts obstacles that carry a sound source on cells of the live track and checks that the game's
// mute, pause and clean-up calls reach them. The fixture adds an AudioManager to the game scene
// and parses this small template, whose looping sound needs no shipped model. Obstacles come from
// the pool and are owned by their cell, and the tests watch the source inside through a borrowed
// pointer or reference. The later tests do the same with shipped models, whose clips come from the
// sound recipes.
constexpr const char* kHummingObstacle = R"({"name": "Bus",
  "components": [{"type": "ObstacleAudioSource", "clip": "bus"}],
  "children": [{"name": "Body", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})";

class AudioManagerObstacleTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    // The mute flags are static, so a value left by another test would otherwise decide how loud
    // these obstacles start.
    AudioManager::SFXMuted = AudioManager::MusicMuted = false;
    engine::SceneObject& audio = scene.CreateObject("AudioManager");
    // The two sources are added before the manager, which takes them over as its presets when it
    // starts.
    audio.AddComponent<engine::AudioSource>();
    audio.AddComponent<engine::AudioSource>();
    manager = &audio.AddComponent<AudioManager>();
    bus = engine::Template::FromJson(*engine::JsonValue::Parse(kHummingObstacle), "Test/Bus",
                                     engine::ComponentRegistry::Global());
    ASSERT_TRUE(bus);
    def.PositionNodes = {engine::Vector3{0.0f, 0.0f, 0.0f}};
    def.idleSoundToPlay = TrkObstacleDefinition::IdleSound::BUS_MOVING;
  }
  void TearDown() override {
    GameSceneFixture::TearDown();
    AudioManager::SFXMuted = AudioManager::MusicMuted = false;
    // The hook is static and outlives the scene. Clearing it keeps obstacles built in later tests
    // from asking this test's audio set-up whether they are muted.
    TrkObstacle::SFXMutedHook = nullptr;
  }

  // An obstacle with a looping sound on the first live cell.
  ObstacleAudioSource& AddHummingObstacle() {
    stCell& cell = Cell(0);
    cell.m_ObstacleList.push_back(std::make_unique<TrkObstacle>(PoolingManager::Create(bus), def, &cell));
    // The cell owns the obstacle from here on, so the returned reference is good only while the
    // cell keeps it in its list.
    ObstacleAudioSource* source = cell.m_ObstacleList.back()->audioSource();
    EXPECT_TRUE(source);
    return *source;
  }

  AudioManager* manager = nullptr;
  std::shared_ptr<const engine::Template> bus;
  TrkObstacleDefinition def;
};

TEST_F(AudioManagerObstacleTest, MutingEffectsSilencesObstaclesOnTheTrackAndThoseBuiltAfter) {
  ASSERT_TRUE(StartUp());
  Frames(1);
  ObstacleAudioSource& before = AddHummingObstacle();
  EXPECT_TRUE(before.loopStarted());
  EXPECT_FLOAT_EQ(before.volume(), 1.0f);

  manager->MuteSFX(true, false);
  // Muting works in two ways: obstacles already on the track are silenced by the call, while one
  // built afterwards takes the muted state as it is created.
  EXPECT_FLOAT_EQ(before.volume(), 0.0f);
  ObstacleAudioSource& after = AddHummingObstacle();
  EXPECT_FLOAT_EQ(after.volume(), 0.0f);

  // Unmuting effects leaves the obstacles to the sound toggle, which unmutes them itself.
  manager->MuteSFX(false, false);
  EXPECT_FLOAT_EQ(before.volume(), 0.0f);
  gm->MuteObstacles(false);
  EXPECT_FLOAT_EQ(before.volume(), 1.0f);
  EXPECT_FLOAT_EQ(after.volume(), 1.0f);
}

TEST_F(AudioManagerObstacleTest, AShippedPondSoundsOnTheLiveTrackAsTheGameSaysUntilItsCellGoes) {
  // The clip library is shared by the whole process, so the recipes are loaded only if no earlier
  // test has done so.
  if (!engine::AudioClipLibrary::Has("PondBurble"))
    GameAudioController::LoadSoundRecipes("Audio/SoundRecipes");
  AddPlayer();
  CompleteTutorial();
  ASSERT_TRUE(StartUp());
  gm->StartNewGame();
  ASSERT_EQ(TempData::GameState, GameState::Playing);

  // The level data names no idle sound: the pond model loops by itself.
  TrkObstacleDefinition water;
  water.Type = TrkObstacleType::POND;
  water.PositionNodes = {engine::Vector3{0.0f, 0.0f, 0.0f}};
  stCell& cell = Cell(1);
  cell.m_ObstacleList.push_back(std::make_unique<TrkObstacle>(
      PoolingManager::Create(engine::Resources::LoadTemplate("Obstacles/Pond")), water, &cell));
  ObstacleAudioSource* pond = cell.m_ObstacleList.back()->audioSource();
  ASSERT_TRUE(pond);

  // Heard once the rider is near, fading in from afar.
  PlaceRider(0, 0.3f);
  Frames(2);
  ASSERT_TRUE(pond->isPlaying());
  // Stored as a value before the rider moves, because the source's attenuation follows the
  // distance and is 1 once the rider is near.
  const float far = pond->attenuation();
  PlaceRider(1, 0.45f);
  Frames(2);
  EXPECT_TRUE(pond->isPlaying());
  EXPECT_LT(far, 0.5f);
  EXPECT_FLOAT_EQ(pond->attenuation(), 1.0f);

  gm->PauseObstacleAudio(true);
  EXPECT_TRUE(pond->isPaused());
  // A paused source does not count as playing, so the two states are checked separately.
  EXPECT_FALSE(pond->isPlaying());
  gm->PauseObstacleAudio(false);
  EXPECT_TRUE(pond->isPlaying());
  gm->MuteObstacles(true);
  EXPECT_FLOAT_EQ(pond->volume(), 0.0f);
  gm->MuteObstacles(false);
  EXPECT_FLOAT_EQ(pond->volume(), 1.0f);

  gm->DestroyAllCells();
  EXPECT_FALSE(pond->isPlaying());
  // Two more frames show that no later update starts the loop again once the cell is gone.
  Frames(2);
  EXPECT_FALSE(pond->isPlaying());
}

TEST_F(AudioManagerObstacleTest, EveryShippedObstacleThatLoopsHasItsClipAndSomeDo) {
  if (!engine::AudioClipLibrary::Has("PondBurble"))
    GameAudioController::LoadSoundRecipes("Audio/SoundRecipes");
  // Capturing starts after the recipes are loaded, so the count at the end covers only warnings
  // from building and updating the obstacles.
  engine::CapturingLogSink log;
  TrkObstacleDefinition plain;
  plain.PositionNodes = {engine::Vector3{0.0f, 0.0f, 0.0f}};
  int looping = 0;
  for (const ObstacleModelSet::Entry& e : ObstacleModelSet::Entries()) {
    SCOPED_TRACE(e.name);
    // Built without a cell, so the position and direction are passed in. The rider's own position
    // is used, which keeps distance from being the reason for a silent loop.
    TrkObstacle o(PoolingManager::Create(engine::Resources::LoadTemplate(std::string("Obstacles/") + e.name)),
                  plain, nullptr, TempData::PlayerPosition, enCellDir::North);
    ObstacleAudioSource* source = o.audioSource();
    if (source && source->idleLoop) {
      ++looping;
      EXPECT_TRUE(source->clip());
      EXPECT_LT(source->minDistance, source->maxDistance);
      o.OnUpdate();
      EXPECT_TRUE(source->isPlaying());
    }
    o.Release();
  }
  // Without this minimum the test would pass even if no model had a looping source, as the checks
  // inside the loop would never run.
  EXPECT_GE(looping, 3);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
