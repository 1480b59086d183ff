// The shipped sound recipes and the game scene's audio and advert managers.
#include "core/TempData.hpp"
#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameBoot.hpp"
#include "persistence/SaveData.hpp"
#include "services/AdManager.hpp"
#include "services/AudioManager.hpp"
#include "services/GameAudioController.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/GameManager.hpp"
#include "track/TrkSegmentManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Gives 0 for a clip with no samples. It reads the samples themselves, so the check that none are
// made yet has to run before the first call.
float Peak(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(GameSoundsTest, EveryShippedRecipeMakesAnAudibleClipOfItsLength) {
  // The resource root and the clip library are shared by the whole process. Both are set here so
  // that nothing an earlier test loaded can satisfy the lookups below.
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  engine::AudioClipLibrary::Clear();
  engine::CapturingLogSink log;
  // The return value counts the clips made, one for each row of the table below.
  EXPECT_EQ(GameAudioController::LoadSoundRecipes("Audio/SoundRecipes"), 12);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  struct Case {
    const char* name;
    float seconds;
    bool seamless = false;  // loops on an obstacle: no click where the end meets the start
  };
  // The theme is eight bars of four beats at 132 to the minute, so it loops on the beat.
  const Case cases[] = {{"Coin", 0.28f},
                        {"Jump1", 0.2f},
                        {"Jump2", 0.24f},
                        {"Jump3", 0.18f},
                        {"Dodge1", 0.22f},
                        {"Dodge2", 0.2f},
                        {"Dodge3", 0.16f},
                        {"Click", 0.035f},
                        {"MainTheme", 32.0f * 60.0f / 132.0f},
                        {"PondBurble", 2.0f, true},
                        {"WireHum", 1.0f, true},
                        {"TreeBirds", 3.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::AudioClipPtr clip = engine::AudioClipLibrary::Find(c.name);
    // A missing clip ends the whole test here, because the lines below dereference it; the later
    // rows then go unchecked.
    ASSERT_TRUE(clip);
    // Loading makes no samples: a silent run never needs them.
    EXPECT_FALSE(clip->samplesMade());
    // The tolerance is 1/22050 of a second, about 45 microseconds. For MainTheme the wanted length
    // is 32 * 60 / 132, or roughly 14.545 seconds.
    EXPECT_NEAR(clip->length(), c.seconds, 1.0f / 22050.0f);
    EXPECT_EQ(clip->channels(), 1);
    // The lower bound rules out a clip that is silent or nearly so, the upper one samples beyond
    // full scale.
    EXPECT_GT(Peak(*clip), 0.1f);
    EXPECT_LE(Peak(*clip), 1.0f);
    if (!c.seamless) continue;
    const std::vector<float>& s = clip->samples();
    // The largest step between two neighbouring samples is the measure for the loop's seam. If the
    // clip itself moves by up to 0.05 at a time, a jump of 0.04 from the last sample back to the
    // first passes, while 0.2 would stand out as a click.
    float steepest = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), steepest);
  }
  engine::AudioClipLibrary::Clear();
}

TEST(GameSoundsTest, AFaultyRecipeIsLoggedAndTheOthersAreStillMade) {
  engine::Resources::SetRoot(std::string(PEDALOSAUR_TEST_FIXTURES) + "/Resources");
  engine::AudioClipLibrary::Clear();
  engine::CapturingLogSink log;
  // Only the recipe that worked is counted, so one faulty entry neither stops the load nor adds to
  // the result.
  EXPECT_EQ(GameAudioController::LoadSoundRecipes("Audio/BrokenRecipes"), 1);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "Sound recipes Audio/BrokenRecipes: unknown wave \"kazoo\" at /clips/Bad/voices/0/wave"));
  EXPECT_TRUE(engine::AudioClipLibrary::Has("Good"));
  EXPECT_FALSE(engine::AudioClipLibrary::Has("Bad"));
  engine::AudioClipLibrary::Clear();
}

class GameSceneAudioTest : public testing::Test {
 protected:
  // Puts the process-wide state into a known condition: run data, track segments, clock, random
  // generator, save store and component types. The scene becomes current last, once the things its
  // components may use are in place.
  void SetUp() override {
    TempData::ResetToInitial();
    TrkSegmentManager::EditorReset();
    engine::Time::Reset();
    engine::Random::InitState(5);
    SaveData::Attach(&store);
    engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::Scene::SetCurrent(scene.get());
  }
  void TearDown() override {
    // The scene goes first, while the save store and the other shared state its components might
    // touch are still there. The loop was built on this scene, so it must not step again
    // afterwards. A test that has already reset the scene is fine, since resetting an empty
    // pointer does nothing.
    scene.reset();
    BMXEnvironmentManager::Instance().UnloadEnvironment(enCellTag::Utah);
    TrkSegmentManager::EditorReset();
    TempData::ResetToInitial();
    // The store is a member of the fixture and dies with it, so SaveData has to let go of it here.
    SaveData::Attach(nullptr);
    engine::Scene::SetCurrent(nullptr);
    AudioManager::SFXMuted = AudioManager::MusicMuted = false;
  }

  // Declaration order matters: the loop's initialiser dereferences the scene, so the scene has to
  // be built before it. Destruction runs the other way, and the store outlives both.
  engine::MemorySettingsStore store;
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
  engine::FrameLoop loop{*scene};
};

TEST_F(GameSceneAudioTest, TheGameSceneMakesItsSoundsPlaysTheThemeAndLoadsAVideo) {
  engine::CapturingLogSink log;
  bool failed = false;
  // The boot works over several frames, so the flag has to outlive the stepping and means
  // something only after it.
  StartBootScene(*scene, &failed);
  // Four seconds of game time, which covers the boot's wait, the scene's start-up and the advert's
  // load.
  for (int i = 0; i < 240; ++i) loop.Step(1.0f / 60.0f);
  ASSERT_FALSE(failed);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);

  AudioManager* manager = AudioManager::Instance();
  ASSERT_TRUE(manager);
  for (engine::AudioSource* voice : manager->m_AudioSourcePool) EXPECT_TRUE(voice);
  GameAudioController* controller = GameAudioController::Instance();
  ASSERT_TRUE(controller);
  EXPECT_TRUE(controller->Coins && controller->StandardUIClick && controller->MainMusic);
  EXPECT_EQ(controller->Jumps.size(), 3u);
  EXPECT_EQ(controller->Dodges.size(), 3u);

  // The game manager's start-up started the theme on the main camera.
  engine::AudioSource* music = AudioManager::MusicSource();
  ASSERT_TRUE(music);
  // Compares pointers: the source must play the very clip the controller holds, not an equal copy.
  EXPECT_EQ(music->clip(), controller->MainMusic);
  EXPECT_TRUE(music->loop());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume(), 1.0f);

  ASSERT_TRUE(AdManager::Instance());
  EXPECT_TRUE(log.Contains("HandleRewardedAdLoaded event received"));
}

// With a sound device open the clips are made before the scene plays them,
// but a clip a frame of the boot's wait, not all in the loading frame.
TEST_F(GameSceneAudioTest, WithASoundDeviceTheBootsWaitMakesTheClipsOneAFrame) {
  // This local ends with the test body, before TearDown runs. That is why the test resets the
  // scene itself at its end; leaving it to TearDown would be too late.
  audio_test::RecordingBackendScope device;
  engine::AudioClipLibrary::Clear();
  bool failed = false;
  StartBootScene(*scene, &failed);
  const char* const names[] = {"Coin",   "Jump1", "Jump2",     "Jump3",      "Dodge1",  "Dodge2",
                               "Dodge3", "Click", "MainTheme", "PondBurble", "WireHum", "TreeBirds"};
  // Counts the named clips whose samples exist. A name not yet in the library adds 0, so the count
  // can be taken at any stage, and the asking itself makes no samples.
  const auto made = [&] {
    int n = 0;
    for (const char* name : names) {
      const engine::AudioClipPtr clip = engine::AudioClipLibrary::Find(name);
      n += clip && clip->samplesMade();
    }
    return n;
  };
  loop.Step(1.0f / 60.0f);
  loop.Step(1.0f / 60.0f);
  EXPECT_EQ(engine::AudioClipLibrary::size(), std::size(names));  // read, none made yet
  EXPECT_EQ(made(), 0);
  // The third frame is the first to make a clip.
  loop.Step(1.0f / 60.0f);
  EXPECT_EQ(made(), 1);
  // That makes 29 frames, about 0.48 seconds, just short of the half-second wait. At one clip a
  // frame from the third on, the twelfth is made in frame 14, well inside it.
  for (int i = 0; i < 26; ++i) loop.Step(1.0f / 60.0f);
  EXPECT_EQ(GameManager::Instance(), nullptr);  // still waiting
  EXPECT_EQ(made(), static_cast<int>(std::size(names)));
  // Frame 33 is 0.55 seconds in, past the wait, so the game scene has been loaded and its manager
  // exists.
  for (int i = 0; i < 4; ++i) loop.Step(1.0f / 60.0f);
  ASSERT_FALSE(failed);
  ASSERT_NE(GameManager::Instance(), nullptr);
  // The scene found every clip and read no recipes again.
  EXPECT_EQ(engine::AudioClipLibrary::size(), std::size(names));
  ASSERT_TRUE(GameAudioController::Instance());
  EXPECT_EQ(GameAudioController::Instance()->MainMusic, engine::AudioClipLibrary::Find("MainTheme"));
  // Its voices go before the device does.
  scene.reset();
  engine::AudioClipLibrary::Clear();
}

}  // namespace
