// The audio manager and the game's sound controller over a recording backend.
#include "services/AudioManager.hpp"

#include "core/TempData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/GameWiring.hpp"
#include "persistence/SaveData.hpp"
#include "services/GameAudioController.hpp"
#include "ui/MenuAudio.hpp"
#include "ui/NMenuManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

using audio_test::Clip;
using engine::AudioSource;

// Drives the audio manager, the sound controller and the menus' audio link in a small scene, and
// reads the results from the sources and from a backend that records each start with its clip,
// pitch and gain. Build makes a fresh scene and runs one frame, in which the manager reads the
// saved mutes. Seconds then moves time on in fixed steps of a sixteenth of a second, which binary
// floats hold exactly. Settings live in static flags, TempData and an in-memory store, so a test
// can rebuild the scene and see what was remembered.
constexpr float kDt = 0.0625f;
// Compared as a whole line, so a change to the manager's wording has to be made here too.
constexpr const char* kNullClipLine = "AudioManager: PlaySound() - * AudioClip == null *";

class AudioManagerTest : public testing::Test {
 protected:
  // Clock, options and mute flags are shared by the whole process, so each test resets them. The
  // fixed seed makes the random clip draws repeat from run to run, and attaching the fixture's own
  // store gives each test an empty set of saved values.
  void SetUp() override {
    TempData::ResetToInitial();
    engine::Time::Reset();
    engine::Random::InitState(7);
    SaveData::Attach(&store);
    AudioManager::SFXMuted = AudioManager::MusicMuted = false;
  }
  // The scene goes first, while the store is still attached. SaveData is then detached before the
  // store, a member of this fixture, is destroyed.
  void TearDown() override {
    Teardown();
    SaveData::Attach(nullptr);
    TempData::ResetToInitial();
    AudioManager::SFXMuted = AudioManager::MusicMuted = false;
  }

  // The scene's audio: the main camera with the music source, the manager
  // with its two preset sources, the controller with short clips. One frame
  // runs the manager's start.
  void Build(bool withClips = true) {
    // Tests may call Build more than once, so the earlier scene is destroyed before another
    // becomes current. The store is left alone, which lets saved settings carry over into the new
    // scene.
    Teardown();
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
    loop = std::make_unique<engine::FrameLoop>(*scene);
    engine::SceneObject& camera = scene->CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    music = &camera.AddComponent<AudioSource>();
    // Looping is set on the source here, and the music test relies on it when it runs past the end
    // of the 8 second theme.
    music->SetLoop(true);
    engine::SceneObject& audio = scene->CreateObject("AudioManager");
    // The order matters: the manager takes the first source for one-shots and the second for
    // rising pitch, then adds its pool behind them.
    audio.AddComponent<AudioSource>();
    audio.AddComponent<AudioSource>();
    manager = &audio.AddComponent<AudioManager>();
    controller = &scene->CreateObject("GameAudioController").AddComponent<GameAudioController>();
    // Without clips the controller's fields stay empty, which the missing clip test needs. The
    // jump, dodge and click clips last 0.05 s, less than one frame of 0.0625 s, so a single step
    // frees their voices.
    if (withClips) {
      controller->Coins = Clip("Coin", 0.25f);
      controller->StandardUIClick = Clip("Click", 0.05f);
      controller->Jumps = {Clip("Jump1", 0.05f), Clip("Jump2", 0.05f), Clip("Jump3", 0.05f)};
      controller->Dodges = {Clip("Dodge1", 0.05f), Clip("Dodge2", 0.05f)};
      controller->MainMusic = Clip("MainTheme", 8.0f);
    }
    Seconds(kDt);
  }
  // Resetting an empty pointer does nothing, so this also works before the first Build. The raw
  // pointers to music, manager and controller belong to the old scene and must not be used until
  // the scene is built again.
  void Teardown() {
    scene.reset();
    engine::Scene::SetCurrent(nullptr);
  }

  void Seconds(float s) {
    // Rounds to whole frames: 0.25 s gives 4 steps and 0.3125 s gives 5. A time that is not a
    // multiple of the step is moved to the nearest one.
    for (int i = 0; i < static_cast<int>(std::lround(s / kDt)); ++i) loop->Step(kDt);
  }

  AudioSource& Voice(std::size_t i) const { return *manager->m_AudioSourcePool.at(i); }
  // A voice without a clip gives a readable name, so a failed comparison prints it and no null
  // clip is followed.
  std::string ClipName(std::size_t i) const { return Voice(i).clip() ? Voice(i).clip()->name() : "(none)"; }
  // Every effect source: the pool, the one-shot and the rising-pitch source.
  std::vector<AudioSource*> EffectSources() const {
    // Twelve sources in all. The music source is left out on purpose, because its volume follows a
    // different mute flag.
    std::vector<AudioSource*> all(manager->m_AudioSourcePool.begin(), manager->m_AudioSourcePool.end());
    all.push_back(manager->m_AudioSource);
    all.push_back(manager->m_PitchAudioSource);
    return all;
  }
  const audio_test::RecordingAudioBackend& recorder() const { return *backend.recorder; }

  // Members are destroyed in reverse order, so the backend and the store, declared ahead of the
  // scene, outlive it and its audio sources.
  audio_test::RecordingBackendScope backend;
  engine::MemorySettingsStore store;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::FrameLoop> loop;
  // These point to components owned by the scene and are set whenever a test builds one.
  AudioSource* music = nullptr;
  AudioManager* manager = nullptr;
  GameAudioController* controller = nullptr;
};

TEST_F(AudioManagerTest, StartUpTakesThePresetSourcesAddsTenVoicesAndAppliesTheSavedMutes) {
  struct Case {
    bool musicMuted, soundMuted;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "music " << c.musicMuted << " sound " << c.soundMuted);
    // The values are saved before Build because the manager reads them in its first frame. The
    // store keeps them between rounds, so each case writes both keys.
    SaveData::SetBoolSecure("MusicMuted", c.musicMuted);
    SaveData::SetBoolSecure("SoundMuted", c.soundMuted);
    // The sink has to exist before Build to catch the three start lines, whose order is checked
    // below: engines, music mute, effects mute.
    engine::CapturingLogSink log;
    Build();
    ASSERT_EQ(AudioManager::Instance(), manager);
    std::vector<AudioSource*> sources;
    manager->sceneObject().GetComponents(sources);
    // Two preset sources plus ten pool voices, in the order they were added, so voice i is found
    // at index i + 2.
    ASSERT_EQ(sources.size(), 12u);
    EXPECT_EQ(manager->m_AudioSource, sources[0]);
    EXPECT_EQ(manager->m_PitchAudioSource, sources[1]);
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(manager->m_AudioSourcePool[i], sources[i + 2]);
      EXPECT_FALSE(manager->m_AudioPaused[i]);
    }
    EXPECT_EQ(AudioManager::MusicMuted, c.musicMuted);
    EXPECT_EQ(AudioManager::SFXMuted, c.soundMuted);
    EXPECT_FLOAT_EQ(music->volume(), c.musicMuted ? 0.0f : 1.0f);
    for (AudioSource* s : EffectSources()) EXPECT_FLOAT_EQ(s->volume(), c.soundMuted ? 0.0f : 1.0f);
    // The fallback is the opposite of the expected value, so a missing key fails the check and
    // cannot pass by chance.
    EXPECT_EQ(SaveData::GetBoolSecure("MusicMuted", !c.musicMuted), c.musicMuted);
    EXPECT_EQ(SaveData::GetBoolSecure("SoundMuted", !c.soundMuted), c.soundMuted);
    ASSERT_GE(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].text, "START YER ENGINES");
    EXPECT_EQ(log.lines[1].text, c.musicMuted ? "Muteings + True" : "Muteings + False");
    EXPECT_EQ(log.lines[2].text, c.soundMuted ? "MuteSFX + True" : "MuteSFX + False");
  }
}

TEST_F(AudioManagerTest, ASceneWithoutThePresetSourcesGetsThemWithAWarning) {
  scene = std::make_unique<engine::Scene>();
  engine::Scene::SetCurrent(scene.get());
  loop = std::make_unique<engine::FrameLoop>(*scene);
  engine::CapturingLogSink log;
  // Neither preset sources nor a camera with music exist here. The manager has to create its two
  // sources itself, and they must be different objects, as one-shots and rising pitch set their
  // pitch independently.
  manager = &scene->CreateObject("AudioManager").AddComponent<AudioManager>();
  Seconds(kDt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AudioManager: the scene gave 0"));
  ASSERT_TRUE(manager->m_AudioSource && manager->m_PitchAudioSource);
  EXPECT_NE(manager->m_AudioSource, manager->m_PitchAudioSource);
  // No music source anywhere: muting still works on the effects.
  manager->MuteMusic(true, false);
  EXPECT_TRUE(AudioManager::MusicMuted);
}

TEST_F(AudioManagerTest, PlaySoundTakesTheFirstFreeVoiceAndDropsTheEleventh) {
  Build();
  // Each clip lasts a second and no frame runs in between, so the ten calls fill voices 0 to 9 in
  // order.
  for (int i = 0; i < 10; ++i) manager->PlaySound(Clip("Effect" + std::to_string(i), 1.0f));
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(ClipName(i), "Effect" + std::to_string(i));
    EXPECT_TRUE(Voice(i).isPlaying());
  }
  manager->PlaySound(Clip("Eleventh", 1.0f));
  // The recorder shows that the extra sound was not started at all, so it neither cuts off a
  // playing voice nor waits for a free one.
  EXPECT_TRUE(recorder().StartsOf("Eleventh").empty());
  // Once a voice is done it is free again, the earliest first.
  Seconds(1.0f);
  manager->PlaySound(Clip("Later", 1.0f));
  EXPECT_EQ(ClipName(0), "Later");
  EXPECT_EQ(manager->m_AudioSource->pitch(), 1.0f);
}

TEST_F(AudioManagerTest, PausedVoicesAreHeldUntilResumeAllOrStopAll) {
  Build();
  for (int i = 0; i < 3; ++i) manager->PlaySound(Clip("Held" + std::to_string(i), 1.0f));
  Seconds(0.25f);
  manager->PauseAll();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(manager->m_AudioPaused[i]);
    EXPECT_FALSE(Voice(i).isPlaying());
  }
  // Only voices that were playing get the paused flag. Voice 3 was idle, so it stays free for the
  // next sound.
  EXPECT_FALSE(manager->m_AudioPaused[3]);
  manager->PlaySound(Clip("During", 1.0f));
  // A paused voice reports that it is not playing, just like a free one. The flag keeps PlaySound
  // from taking voices 0 to 2, so the new clip lands in voice 3.
  EXPECT_EQ(ClipName(0), "Held0");
  EXPECT_EQ(ClipName(3), "During");
  // Time passes while the voices are held, yet their position must still read 0.25 s after
  // resuming.
  Seconds(0.5f);

  manager->ResumeAll();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(manager->m_AudioPaused[i]);
    EXPECT_TRUE(Voice(i).isPlaying());
    EXPECT_FLOAT_EQ(Voice(i).time(), 0.25f);  // where they were paused
  }

  manager->PauseAll();
  // StopAll has to clear the paused flags as well as the playback. With a flag left set, voice 0
  // would count as held and the next sound would go elsewhere.
  manager->StopAll();
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_FALSE(manager->m_AudioPaused[i]);
    EXPECT_FALSE(Voice(i).isPlaying());
  }
  manager->PlaySound(Clip("AfterStop", 1.0f));
  EXPECT_EQ(ClipName(0), "AfterStop");
}

TEST_F(AudioManagerTest, LoopingSoundsReuseTheirVoiceAndStopSoundEndsOnlyThatClip) {
  Build();
  const auto hum = Clip("Hum", 1.0f);
  const auto beep = Clip("Beep", 1.0f);
  manager->PlaySoundLooping(hum);
  manager->PlaySound(beep);
  // The clip already loops on voice 0, so a second request must not take voice 2, the next free
  // one.
  manager->PlaySoundLooping(hum);
  EXPECT_EQ(Voice(0).clip(), hum);
  EXPECT_TRUE(Voice(0).loop());
  EXPECT_EQ(Voice(1).clip(), beep);
  EXPECT_NE(Voice(2).clip(), hum);
  // Longer than the one second clip, so a voice still playing proves that it loops. The beep has
  // ended by now.
  Seconds(1.5f);
  EXPECT_TRUE(Voice(0).isPlaying());

  manager->StopSound(hum);
  EXPECT_FALSE(Voice(0).isPlaying());
  // The loop flag is cleared along with the playback, so a later plain sound on this voice does
  // not repeat.
  EXPECT_FALSE(Voice(0).loop());

  // ResumeSound hands every voice the clip and replays the held ones.
  manager->PlaySound(beep);
  manager->PlaySound(beep);
  manager->PauseAll();
  const auto chime = Clip("Chime", 1.0f);
  manager->ResumeSound(chime);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(Voice(i).clip(), chime);
    EXPECT_FALSE(manager->m_AudioPaused[i]);
  }
  EXPECT_EQ(recorder().StartsOf("Chime").size(), 2u);
}

TEST_F(AudioManagerTest, QuickCoinsOfAnArcRiseASemitoneEachUpToTheTenthStep) {
  Build();
  TempData::OptionSoundVolume = 0.75f;
  Seconds(1.0f);
  for (int i = 0; i < 12; ++i) {
    GameAudioController::PlayCoin(true);
    // Five steps: longer than the 0.25 s coin, so each has ended before the next, but within the
    // 0.4 s that keeps the scale rising.
    Seconds(0.3125f);
  }
  const auto coins = recorder().StartsOf("Coin");
  ASSERT_EQ(coins.size(), 12u);
  for (std::size_t i = 0; i < coins.size(); ++i) {
    SCOPED_TRACE(i);
    // The first coin is step 1 with pitch 1. The tenth is step 10 with 2^(9/12), about 1.68, and
    // the eleventh and twelfth stay there.
    const int step = std::min(static_cast<int>(i) + 1, 10);
    EXPECT_NEAR(coins[i].pitch, std::pow(2.0f, static_cast<float>(step - 1) / 12.0f), 1e-5f);
    EXPECT_FLOAT_EQ(coins[i].gain, 0.75f);
  }
  EXPECT_EQ(manager->pitchCount, 10);
  // A pause longer than 0.4 s starts the scale again.
  Seconds(0.5f);
  GameAudioController::PlayCoin(true);
  EXPECT_FLOAT_EQ(recorder().StartsOf("Coin").back().pitch, 1.0f);
  EXPECT_EQ(manager->pitchCount, 1);
  EXPECT_FLOAT_EQ(controller->timeSinceLastCoinIncrease, engine::Time::time);

  // A coin off an arc plays plain, on a pool voice.
  GameAudioController::PlayCoin(false);
  // Voice 0 is free although arc coins were just played, because those use the rising-pitch source
  // and not the pool.
  EXPECT_EQ(ClipName(0), "Coin");
  EXPECT_EQ(recorder().StartsOf("Coin").back().pitch, 1.0f);
}

// Step n has pitch 2^((n - 1) / 12): step 1 is the clip's own pitch, step 13 is an octave higher
// at 2, and neighbours differ by a factor of about 1.059.
TEST_F(AudioManagerTest, SoundTones) {
  EXPECT_FLOAT_EQ(AudioManager::GetSoundTone(1), 1.0f);
  EXPECT_FLOAT_EQ(AudioManager::GetSoundTone(13), 2.0f);
  EXPECT_NEAR(AudioManager::GetSoundTone(10), std::pow(2.0f, 9.0f / 12.0f), 1e-6f);
  EXPECT_NEAR(AudioManager::GetSoundTone(2) / AudioManager::GetSoundTone(1), std::pow(2.0f, 1.0f / 12.0f),
              1e-6f);
}

TEST_F(AudioManagerTest, OneShotsPlayAtTheSoundOption) {
  Build();
  // No frame runs and ApplyVolumes is not called before the shot, so a gain of 0.5 shows that the
  // option is read at the moment of playing.
  TempData::OptionSoundVolume = 0.5f;
  // Stands for a pitch left over from earlier use. The shot must put it back to 1 before it
  // starts.
  manager->m_AudioSource->SetPitch(1.7f);
  manager->PlaySoundOneShot(Clip("Whoosh", 0.5f));
  const auto shots = recorder().StartsOf("Whoosh");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(shots[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(shots[0].pitch, 1.0f);
  // A one-shot is passed to the source for that single play and does not become its clip.
  EXPECT_EQ(manager->m_AudioSource->clip(), nullptr);
}

TEST_F(AudioManagerTest, MissingClipsAreLoggedAndPlayGoesOn) {
  Build(/*withClips=*/false);
  // Created after Build, so the manager's own start lines are not counted among the six.
  engine::CapturingLogSink log;
  manager->PlaySound(nullptr);
  manager->PlaySoundLooping(nullptr);
  manager->PlaySoundOneShot(nullptr);
  // Drawing from an empty list must end in the same warning as a null clip, so the three calls on
  // the manager and the three on the controller give six equal lines.
  GameAudioController::PlayJump();  // no jump clips at all
  GameAudioController::PlayDodge();
  GameAudioController::PlayStandardUIClick();
  int lines = 0;
  for (const auto& line : log.lines) {
    EXPECT_EQ(line.text, kNullClipLine);
    EXPECT_EQ(line.level, engine::LogLevel::Warning);
    ++lines;
  }
  EXPECT_EQ(lines, 6);
  // The rising pitch and stopping ignore an absent clip without a word.
  const float before = manager->timeSinceLastPitchIncrease;
  manager->PlaySoundWithIncreasingPitch(nullptr);
  GameAudioController::PlayCoin(true);
  manager->StopSound(nullptr);
  EXPECT_EQ(log.lines.size(), 6u);
  EXPECT_EQ(manager->timeSinceLastPitchIncrease, before);
  EXPECT_TRUE(recorder().starts.empty());
  GameAudioController::PlayMainMusic();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioManagerTest, JumpsAndDodgesAreDrawnFromTheirClips) {
  Build();
  std::map<std::string, int> heard;
  for (int i = 0; i < 60; ++i) {
    GameAudioController::PlayJump();
    GameAudioController::PlayDodge();
    // One step lets both short clips end. Without it, two sounds a round would fill the ten voices
    // after five rounds and later draws would be dropped.
    Seconds(kDt);
  }
  for (const auto& start : recorder().starts) ++heard[start.clip];
  // An even draw gives about 20 plays for each jump and 30 for each dodge, so the bound of 5
  // leaves a wide margin. The sums of 60 below show that no draw was lost.
  for (const char* name : {"Jump1", "Jump2", "Jump3", "Dodge1", "Dodge2"}) EXPECT_GT(heard[name], 5) << name;
  EXPECT_EQ(heard["Jump1"] + heard["Jump2"] + heard["Jump3"], 60);
  EXPECT_EQ(heard["Dodge1"] + heard["Dodge2"], 60);
  GameAudioController::PlayStandardUIClick();
  EXPECT_EQ(recorder().StartsOf("Click").size(), 1u);
}

TEST_F(AudioManagerTest, TheSoundToggleMutesEverythingAndTheNextStartRemembers) {
  Build();
  // What the main menu's toggle does.
  manager->MuteSFX(true, false);
  manager->MuteMusic(true, false);
  EXPECT_TRUE(SaveData::GetBoolSecure("SoundMuted", false));
  EXPECT_TRUE(SaveData::GetBoolSecure("MusicMuted", false));
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
  for (AudioSource* s : EffectSources()) EXPECT_FLOAT_EQ(s->volume(), 0.0f);

  // The static flags outlive the scene. They are cleared by hand so that the second Build can
  // learn of the mutes only from the save.
  AudioManager::SFXMuted = AudioManager::MusicMuted = false;
  Build();
  EXPECT_TRUE(AudioManager::SFXMuted);
  EXPECT_TRUE(AudioManager::MusicMuted);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
  for (AudioSource* s : EffectSources()) EXPECT_FLOAT_EQ(s->volume(), 0.0f);

  manager->MuteSFX(false, false);
  manager->MuteMusic(false, false);
  EXPECT_FALSE(SaveData::GetBoolSecure("SoundMuted", true));
  EXPECT_FALSE(SaveData::GetBoolSecure("MusicMuted", true));
  EXPECT_FLOAT_EQ(music->volume(), 1.0f);
  for (AudioSource* s : EffectSources()) EXPECT_FLOAT_EQ(s->volume(), 1.0f);
}

TEST_F(AudioManagerTest, AnUnmuteThatChecksLeavesASavedMuteAlone) {
  Build();
  manager->MuteMusic(true, /*check=*/true);
  EXPECT_TRUE(AudioManager::MusicMuted);
  // A mute made with the check takes effect now but is not remembered: the key is either absent or
  // still false.
  EXPECT_FALSE(store.HasKey("MusicMuted") && SaveData::GetBoolSecure("MusicMuted", false));

  SaveData::SetBoolSecure("MusicMuted", true);
  SaveData::SetBoolSecure("SoundMuted", true);
  // With the check, unmuting looks at the save first. Both keys say muted, so the flag and the
  // zero volume must stay as they are.
  manager->UnMuteMusic(true);
  manager->UnMuteSFX(true);
  EXPECT_TRUE(AudioManager::MusicMuted);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);

  // Without the check the saved mute is not obeyed but overwritten, so the key reads false even
  // with a fallback of true.
  manager->UnMuteMusic(false);
  EXPECT_FALSE(AudioManager::MusicMuted);
  EXPECT_FLOAT_EQ(music->volume(), 1.0f);
  EXPECT_FALSE(SaveData::GetBoolSecure("MusicMuted", true));
}

TEST_F(AudioManagerTest, TheMainMusicStartsOnceAndMenusSilenceIt) {
  Build();
  GameAudioController::PlayMainMusic();
  ASSERT_EQ(music->clip(), controller->MainMusic);
  EXPECT_TRUE(music->isPlaying());
  Seconds(1.0f);
  // The second call finds the theme playing and must leave it alone: its position stays at 1 s and
  // only one start is recorded.
  GameAudioController::PlayMainMusic();
  EXPECT_FLOAT_EQ(music->time(), 1.0f);
  EXPECT_EQ(recorder().StartsOf("MainTheme").size(), 1u);
  // It loops under the menus and the runs.
  Seconds(8.0f);
  EXPECT_TRUE(music->isPlaying());

  GameAudioController::PauseMusic();
  // PauseMusic sets the source's mute flag, which is separate from its volume, so the saved mute
  // settings are not touched.
  EXPECT_TRUE(music->mute());
  GameAudioController::ResumeMusic();
  EXPECT_FALSE(music->mute());
  // A saved sound mute keeps the music silent.
  SaveData::SetBoolSecure("SoundMuted", true);
  GameAudioController::PauseMusic();
  GameAudioController::ResumeMusic();
  EXPECT_TRUE(music->mute());
}

TEST_F(AudioManagerTest, TheMenusGetTheirSoundWhicheverWakesFirst) {
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  // Objects are created in both orders, with the menus before and after the audio manager. The
  // link is checked only after a frame and WireGameScene, so it must not depend on which came
  // first.
  for (bool menusFirst : {true, false}) {
    SCOPED_TRACE(menusFirst);
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
    loop = std::make_unique<engine::FrameLoop>(*scene);
    NMenuManager* menus = nullptr;
    if (menusFirst) menus = &scene->CreateObject("Menus").AddComponent<NMenuManager>();
    engine::SceneObject& camera = scene->CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    music = &camera.AddComponent<AudioSource>();
    engine::SceneObject& audio = scene->CreateObject("AudioManager");
    audio.AddComponent<AudioSource>();
    audio.AddComponent<AudioSource>();
    manager = &audio.AddComponent<AudioManager>();
    scene->CreateObject("GameAudioController").AddComponent<GameAudioController>();
    if (!menusFirst) menus = &scene->CreateObject("Menus").AddComponent<NMenuManager>();
    Seconds(kDt);
    WireGameScene(*scene);
    ASSERT_EQ(menus->audio, &MenuAudio::Instance());
    // The main menu's toggle reaches the manager and is remembered.
    menus->audio->MuteSFX(true, false);
    menus->audio->MuteMusic(true, false);
    EXPECT_TRUE(menus->audio->MusicMuted());
    EXPECT_TRUE(AudioManager::SFXMuted);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(SaveData::GetBoolSecure("SoundMuted", false));
    // Both mutes are undone because the store and the static flags live on into the second round,
    // which would otherwise start out muted.
    menus->audio->MuteSFX(false, false);
    menus->audio->MuteMusic(false, false);
    Teardown();
  }
}

// The two volumes reach what the mixer plays, each apart, and a mute still
// silences its side whatever its volume.
TEST_F(AudioManagerTest, TheVolumeOptionsReachTheMixerApartAndMutesStillSilence) {
  struct Case {
    float music, sound;
    bool musicMuted, soundMuted;
  };
  const Case cases[] = {{0.3f, 0.8f, false, false},
                        {1.0f, 0.0f, false, false},
                        {0.6f, 0.5f, true, false},
                        {0.6f, 0.5f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.music << " " << c.sound << " " << c.musicMuted << c.soundMuted);
    // The new manager loads the mutes saved by the case before. Both are therefore set again
    // below, even when the case wants them off.
    Build();
    TempData::OptionMusicVolume = c.music;
    TempData::OptionSoundVolume = c.sound;
    manager->MuteMusic(c.musicMuted, false);
    manager->MuteSFX(c.soundMuted, false);
    // Called after the options and mutes are set and before anything plays, so the recorded gains
    // reflect both. With music at 0.6 but muted, and sound at 0.5, the theme is expected at 0 and
    // the effects at 0.5.
    manager->ApplyVolumes();
    GameAudioController::PlayMainMusic();
    GameAudioController::PlayJump();
    GameAudioController::PlayCoin(true);
    const float heardMusic = c.musicMuted ? 0.0f : c.music;
    const float sound = c.soundMuted ? 0.0f : c.sound;
    // The recorder belongs to the fixture and keeps the starts of earlier cases, so only the last
    // one of each clip counts.
    EXPECT_FLOAT_EQ(recorder().StartsOf("MainTheme").back().gain, heardMusic);
    // Whichever jump it drew, it is the last start of a jump.
    float jumpGain = -1.0f;
    for (const auto& start : recorder().starts) {
      if (start.clip.rfind("Jump", 0) == 0) jumpGain = start.gain;
    }
    EXPECT_FLOAT_EQ(jumpGain, sound);
    EXPECT_FLOAT_EQ(recorder().StartsOf("Coin").back().gain, sound);
  }
}

// A volume moved while the music plays is heard at once.
TEST_F(AudioManagerTest, AVolumeChangedWhileTheMusicPlaysTakesEffectAtOnce) {
  Build();
  GameAudioController::PlayMainMusic();
  TempData::OptionMusicVolume = 0.2f;
  manager->ApplyVolumes();
  EXPECT_FLOAT_EQ(music->volume(), 0.2f);
  // Unmuting when nothing is muted must set the volume to the chosen 0.2, not back to full.
  manager->MuteMusic(false, false);
  EXPECT_FLOAT_EQ(music->volume(), 0.2f);
}

}  // namespace
