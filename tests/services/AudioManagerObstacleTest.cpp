// The sound setting reaches the obstacles on the live track.
#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/base/Json.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Template.hpp"
#include "services/AudioManager.hpp"
#include "services/GameAudioController.hpp"
#include "tests/fixtures/GameSceneFixture.hpp"
#include "track/KitTileLoader.hpp"
#include "world/ObstacleAudioSource.hpp"
#include "world/TrkObstacle.hpp"

#include <map>
#include <memory>
#include <string>

namespace {

// Checks that the effects mute, pausing and the rider's distance reach the looping sounds of
// obstacles on a live track, and that the shipped level data names the right loop for each
// obstacle. The fixture adds an audio manager to the game scene and parses a small obstacle
// template, which a helper puts into the first cell. The tests then change a setting, run frames
// and read the obstacle's audio source. The mute flags are static, so they are cleared both before
// and after a test.
constexpr const char* kHummingObstacle = R"({"name": "Bus",
  "components": [{"type": "ObstacleAudioSource", "clip": "bus"}],
  "children": [{"name": "Body", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})";

class AudioManagerObstacleTest : public GameSceneFixture {
 protected:
  // The base fixture goes first because the scene it prepares is used right after. The two plain
  // sources are added before the manager, which takes them over as its preset sources when it
  // starts.
  void SetUp() override {
    GameSceneFixture::SetUp();
    AudioManager::SFXMuted = AudioManager::MusicMuted = false;
    engine::SceneObject& audio = scene.CreateObject("AudioManager");
    audio.AddComponent<engine::AudioSource>();
    audio.AddComponent<engine::AudioSource>();
    manager = &audio.AddComponent<AudioManager>();
    bus = engine::Template::FromJson(*engine::JsonValue::Parse(kHummingObstacle), "Test/Bus",
                                     engine::ComponentRegistry::Global());
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs with
    // an empty template.
    ASSERT_TRUE(bus);
    def.PositionNodes = {engine::Vector3{0.0f, 0.0f, 0.0f}};
    def.idleSoundToPlay = TrkObstacleDefinition::IdleSound::BUS_MOVING;
  }
  void TearDown() override {
    GameSceneFixture::TearDown();
    AudioManager::SFXMuted = AudioManager::MusicMuted = false;
  }

  // An obstacle with a looping sound on the first live cell.
  ObstacleAudioSource& AddHummingObstacle() {
    // Each call adds one more obstacle to the same cell, so a test can hold one built before a
    // settings change and one built after it.
    stCell& cell = Cell(0);
    cell.m_ObstacleList.push_back(cell.NewObstacle(PoolingManager::Create(bus), def));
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

  // The game manager passes the setting on in its next frame step.
  manager->MuteSFX(true, false);
  // MuteSFX alone is not enough for an obstacle already on the track: this frame carries the flag
  // to its source.
  Frames(1);
  EXPECT_FLOAT_EQ(before.volume(), 0.0f);
  ObstacleAudioSource& after = AddHummingObstacle();
  // No frame runs between building this obstacle and the check, so it has to take the mute while
  // it is being built.
  EXPECT_FLOAT_EQ(after.volume(), 0.0f);

  manager->MuteSFX(false, false);
  Frames(1);
  EXPECT_FLOAT_EQ(before.volume(), 1.0f);
  EXPECT_FLOAT_EQ(after.volume(), 1.0f);
}

TEST_F(AudioManagerObstacleTest, AShippedPondSoundsOnTheLiveTrackAsTheGameSaysUntilItsCellGoes) {
  // Clips stay in the library from one test to the next, so the recipes are loaded only when the
  // pond's clip is absent.
  if (!engine::AudioClipLibrary::Has("PondBurble"))
    GameAudioController::LoadSoundRecipes("Audio/SoundRecipes");
  AddPlayer();
  CompleteTutorial();
  ASSERT_TRUE(StartUp());
  gm->StartNewGame();
  ASSERT_EQ(TempData::GameState, GameState::Playing);

  TrkObstacleDefinition water;
  water.Type = TrkObstacleType::POND;
  water.idleSoundToPlay = TrkObstacleDefinition::IdleSound::POND;
  water.PositionNodes = {engine::Vector3{0.0f, 0.0f, 0.0f}};
  // The pond lies in cell 1 while the rider is first placed with index 0, which leaves a distance
  // for the fade to show.
  stCell& cell = Cell(1);
  cell.m_ObstacleList.push_back(
      cell.NewObstacle(PoolingManager::Create(engine::Resources::LoadTemplate("Obstacles/Pond")), water));
  ObstacleAudioSource* pond = cell.m_ObstacleList.back()->audioSource();
  ASSERT_TRUE(pond);

  // Heard once the rider is near, fading in from afar.
  PlaceRider(0, 0.3f);
  Frames(2);
  ASSERT_TRUE(pond->isPlaying());
  ASSERT_TRUE(pond->clip());
  EXPECT_EQ(pond->clip()->name(), "PondBurble");
  // Read before the rider moves, since the same source is asked again afterwards: it must go from
  // below 0.5 to a full 1.0.
  const float far = pond->attenuation();
  PlaceRider(1, 0.45f);
  Frames(2);
  EXPECT_TRUE(pond->isPlaying());
  EXPECT_LT(far, 0.5f);
  EXPECT_FLOAT_EQ(pond->attenuation(), 1.0f);

  gm->PauseObstacleAudio(true);
  // A paused source reports isPaused and not isPlaying, so both are checked. Muting, further down,
  // changes only the volume that is compared, from 1 to 0 and back.
  EXPECT_TRUE(pond->isPaused());
  EXPECT_FALSE(pond->isPlaying());
  gm->PauseObstacleAudio(false);
  EXPECT_TRUE(pond->isPlaying());
  gm->MuteObstacles(true);
  EXPECT_FLOAT_EQ(pond->volume(), 0.0f);
  gm->MuteObstacles(false);
  EXPECT_FLOAT_EQ(pond->volume(), 1.0f);

  // The sound must end within this call, before another frame. The two frames after it show that
  // no later update starts it again.
  gm->DestroyAllCells();
  EXPECT_FALSE(pond->isPlaying());
  Frames(2);
  EXPECT_FALSE(pond->isPlaying());
}

// Which obstacles loop a sound, and which sound, is the level data's to say:
// the shipped models loop nothing of their own accord.
TEST_F(AudioManagerObstacleTest, TheShippedLevelDataNamesEveryLoopAndTheModelsLoopNothingElse) {
  // Every clip as the game makes it, over any a test made by the same name.
  GameAudioController::LoadSoundRecipes("Audio/SoundRecipes");
  ASSERT_TRUE(StartUp());
  // Capturing starts after StartUp, so the warning count at the end covers only parsing the tiles
  // and building their obstacles.
  engine::CapturingLogSink log;
  const auto text = engine::Resources::LoadText("JSON/LevelData/ServerData_tiles");
  ASSERT_TRUE(text);
  using Idle = TrkObstacleDefinition::IdleSound;
  // The obstacles that always sound, and with what.
  const std::map<TrkObstacleType, Idle> sounding{{TrkObstacleType::POND, Idle::POND},
                                                 {TrkObstacleType::TREE, Idle::BIRDS},
                                                 {TrkObstacleType::TELEPHONE_LINE, Idle::WIRE_HUM}};
  std::map<TrkObstacleType, int> looped;
  int silent = 0;
  for (const auto& [name, tile] : KitTileLoader::ParseTiles(*text, "ServerData_tiles")) {
    for (const TrkObstacleDefinition& obstacle : tile->Obstacles) {
      SCOPED_TRACE(name + ": " + ToString(obstacle.Type));
      const auto expected = sounding.find(obstacle.Type);
      // A type missing from the map must carry DEFAULT: a TREE has to say BIRDS, while a type not
      // listed has to name no loop.
      EXPECT_EQ(obstacle.idleSoundToPlay, expected == sounding.end() ? Idle::DEFAULT : expected->second);
      const ModelTemplate* model = gm->Obstacles.ForType(obstacle.Type);
      ASSERT_TRUE(model && *model);
      // The obstacle is built directly, not through a cell, so its update is called by hand before
      // the source is read.
      TrkObstacle o(PoolingManager::Create(*model), obstacle, nullptr, TempData::PlayerPosition,
                    enCellDir::North);
      o.OnUpdate();
      ObstacleAudioSource* source = o.audioSource();
      if (obstacle.idleSoundToPlay == Idle::DEFAULT) {
        // Passes both for a model with no audio source and for one whose source stays quiet.
        EXPECT_FALSE(source && source->isPlaying());
        ++silent;
      } else {
        ASSERT_TRUE(source);
        ASSERT_TRUE(source->clip());
        EXPECT_EQ(source->clip()->name(), IdleSoundClip(obstacle.idleSoundToPlay));
        EXPECT_TRUE(source->isPlaying());
        EXPECT_LT(source->minDistance, source->maxDistance);
        ++looped[obstacle.Type];
      }
      o.Release();
    }
  }
  // Counts are kept per type, so three entries mean that ponds, trees and telephone lines each
  // occurred at least once. The silent count shows that the other branch ran too.
  EXPECT_EQ(looped.size(), sounding.size());
  EXPECT_GT(silent, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
