// Audio sources on the silent backend: what plays, for how long, where.
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using audio_test::Clip;
using engine::AudioSource;

// A step that sums exactly in binary, so times compare exactly.
constexpr float kDt = 0.125f;

// Gives each test one source on a recording backend, with the clock reset. The backend member is
// declared before the scene, so it is installed before a source exists and removed after the scene
// is gone.
class AudioSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    speaker = &scene->CreateObject("Speaker");
    source = &speaker->AddComponent<AudioSource>();
  }
  // The scene's sources must give up their voices before the backend scope ends: its destructor
  // expects SetBackend(nullptr) to succeed, and that is refused while voices are live.
  void TearDown() override { scene.reset(); }

  // Runs whole steps of kDt, rounded to the nearest: 0.5 s is 4 steps, while 0.3 s would be 2
  // steps and so only 0.25 s. Pass multiples of 0.125.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / kDt)); ++i) loop.Step(kDt);
  }

  audio_test::RecordingBackendScope backend;
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
  engine::FrameLoop loop{*scene};
  engine::SceneObject* speaker = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthThenStopsAndRewinds) {
  source->SetClip(Clip("Beep", 1.0f));
  EXPECT_FLOAT_EQ(source->clip()->length(), 1.0f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  // Eight steps reach exactly 1.0, so the clip ends on this step. Its time goes back to 0 rather
  // than staying at the length.
  Seconds(0.5f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAround) {
  source->SetClip(Clip("Theme", 1.0f));
  source->SetLoop(true);
  source->Play();
  // Two full passes and a quarter: the time reads 0.25, not 2.25.
  Seconds(2.25f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  // Clearing the loop lets the current pass finish.
  source->SetLoop(false);
  // The pass stood at 0.25 s, so 0.75 s more reaches the end exactly.
  Seconds(0.75f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchSetsTheRateAtWhichTheClipPlays) {
  source->SetClip(Clip("Beep", 1.0f));
  for (float pitch : {0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(pitch);
    source->SetPitch(pitch);
    // Play starts over even though the source is still playing from the previous pitch, so each
    // round measures from 0 and expects 0.125, 0.25 and 0.5.
    source->Play();
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f * pitch);
  }
  // A one-second clip at double pitch is over in half a second.
  source->SetPitch(2.0f);
  source->Play();
  // 0.375 s at double pitch is 0.75 s of clip; the next step adds the last 0.25.
  Seconds(0.375f);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.125f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceUnPauseGoesOnAndPlayStartsOver) {
  source->SetClip(Clip("Beep", 1.0f));
  source->Play();
  Seconds(0.25f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  // The source is at 0.5 s and still playing; Play goes back to the start, unlike UnPause.
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  // Another clip stops what played and starts at its beginning.
  source->SetClip(Clip("Other", 1.0f));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LeavingTheActiveHierarchyStopsTheSource) {
  source->SetClip(Clip("Beep", 1.0f));
  source->Play();
  speaker->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Coming back does not resume what was stopped, since playOnAwake is not set yet.
  speaker->SetActive(true);
  EXPECT_FALSE(source->isPlaying());
  // One that plays on waking starts again.
  source->playOnAwake = true;
  speaker->SetActive(false);
  speaker->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAtTheirOwnVolumeWithoutReplacingIt) {
  source->SetClip(Clip("Theme", 1.0f));
  source->SetLoop(true);
  source->SetVolume(0.8f);
  source->Play();
  // The gain a voice gets is the source's volume times the one-shot's own: 0.8 x 0.5 = 0.4 for
  // Ding.
  source->PlayOneShot(Clip("Ding", 0.5f), 0.5f);
  source->PlayOneShot(Clip("Dong", 0.25f), 1.0f);
  EXPECT_EQ(source->clip()->name(), "Theme");
  EXPECT_EQ(source->playingOneShots(), 2);
  const auto ding = backend.recorder->StartsOf("Ding");
  ASSERT_EQ(ding.size(), 1u);
  EXPECT_FLOAT_EQ(ding[0].gain, 0.4f);
  // Dong lasts 0.25 s and drops out here, Ding at 0.5 s. The looping clip runs on beneath them.
  Seconds(0.25f);
  EXPECT_EQ(source->playingOneShots(), 1);
  Seconds(0.25f);
  EXPECT_EQ(source->playingOneShots(), 0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.5f);

  // The distance factor scales the clip and the one-shots alike, and leaves
  // the volume as it was set.
  const auto theme = backend.recorder->StartsOf("Theme");
  ASSERT_EQ(theme.size(), 1u);
  // The looping clip's voice changes at once, to 0.8 x 0.5 = 0.4. A one-shot started now
  // multiplies all three factors: 0.8 x 0.5 x 0.5 = 0.2.
  source->SetAttenuation(0.5f);
  EXPECT_FLOAT_EQ(backend.recorder->inner.Gain(theme[0].voice), 0.4f);
  source->PlayOneShot(Clip("Ding", 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(backend.recorder->StartsOf("Ding").back().gain, 0.2f);
  EXPECT_FLOAT_EQ(source->volume(), 0.8f);
  // The factor is capped at 1, so the gain returns to 0.8 and does not rise to 1.6.
  source->SetAttenuation(2.0f);
  EXPECT_FLOAT_EQ(backend.recorder->inner.Gain(theme[0].voice), 0.8f);

  // Muted, a one-shot still plays, at no volume; a pitch applies to it.
  source->SetMute(true);
  source->SetPitch(1.5f);
  // The recorder notes a start only if the voice is really playing afterwards, so finding this
  // entry with gain 0 shows that muting does not suppress the one-shot.
  source->PlayOneShot(Clip("Ding", 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(backend.recorder->StartsOf("Ding").back().gain, 0.0f);
  EXPECT_FLOAT_EQ(backend.recorder->StartsOf("Ding").back().pitch, 1.5f);
  // Stop ends the clip and the one-shots.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playingOneShots(), 0);
}

TEST_F(AudioSourceTest, OneShotsBeyondTheLimitReplaceTheOldest) {
  // No time passes between the starts, so none of these one-second clips ends by itself. The two
  // extra ones must push out the two oldest, and the live voice count shows that the replaced
  // voices are given back.
  for (std::size_t i = 0; i < AudioSource::kMaxOneShots + 2; ++i) source->PlayOneShot(Clip("Tick", 1.0f));
  EXPECT_EQ(source->playingOneShots(), static_cast<int>(AudioSource::kMaxOneShots));
  EXPECT_EQ(engine::Audio::liveVoices(), static_cast<int>(AudioSource::kMaxOneShots));
}

TEST_F(AudioSourceTest, ScenesNameClipsFromTheLibrary) {
  engine::AudioClipLibrary::Add(Clip("LibraryBeep", 1.0f));
  auto configured = std::make_unique<AudioSource>();
  // Configured before it joins the scene, so that playOnAwake is already set when the source wakes
  // inside AddComponent. No step is needed for it to play. The volume of 3 is clamped to 1.
  configured->Configure(*engine::JsonValue::Parse(
      R"({"clip": "LibraryBeep", "loop": true, "playOnAwake": true, "volume": 3})"));
  auto& named = static_cast<AudioSource&>(scene->CreateObject("Named").AddComponent(std::move(configured)));
  ASSERT_TRUE(named.clip());
  EXPECT_EQ(named.clip()->name(), "LibraryBeep");
  EXPECT_TRUE(named.loop());
  EXPECT_FLOAT_EQ(named.volume(), 1.0f);
  EXPECT_TRUE(named.isPlaying());

  engine::CapturingLogSink log;
  auto unknown = std::make_unique<AudioSource>();
  unknown->Configure(*engine::JsonValue::Parse(R"({"clip": "NoSuchClip"})"));
  auto& missing = static_cast<AudioSource&>(scene->CreateObject("Missing").AddComponent(std::move(unknown)));
  EXPECT_FALSE(missing.clip());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no clip named NoSuchClip"));
  // Without a clip, Play leaves the source stopped. The name from the scene is kept, though, and
  // looked up again on a later Play.
  missing.Play();
  EXPECT_FALSE(missing.isPlaying());
  // A clip made after the source woke is found when it is played.
  engine::AudioClipLibrary::Add(Clip("NoSuchClip", 1.0f));
  missing.Play();
  EXPECT_TRUE(missing.isPlaying());
  // The library is shared by the whole process, so the clips added here would otherwise still be
  // found by later tests.
  engine::AudioClipLibrary::Clear();
}

TEST_F(AudioSourceTest, TheBackendIsNotSwappedUnderLiveVoices) {
  source->SetClip(Clip("Beep", 1.0f));
  source->Play();
  engine::CapturingLogSink log;
  // The playing source holds a voice in the current backend. The swap is refused with one warning,
  // and playback goes on undisturbed.
  EXPECT_FALSE(engine::Audio::SetBackend(nullptr));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(source->isPlaying());
}

// Drives the backend directly, without a source or frame loop. Each voice has its own clip, time
// and state, and moves only when it is advanced itself.
TEST(SilentAudioBackendTest, KeepsEachVoicesStateApart) {
  engine::SilentAudioBackend backend;
  const auto a = backend.CreateVoice();
  const auto b = backend.CreateVoice();
  EXPECT_NE(a, b);
  backend.Play(a);  // no clip: nothing to play
  EXPECT_EQ(backend.State(a), engine::VoiceState::Stopped);
  backend.SetClip(a, Clip("A", 1.0f));
  backend.SetClip(b, Clip("B", 2.0f));
  backend.SetTime(a, 5.0f);  // clamped to the clip
  EXPECT_FLOAT_EQ(backend.Time(a), 1.0f);
  backend.SetTime(a, 0.5f);
  backend.Play(a);
  backend.Play(b);
  backend.Pause(b);
  // Both get the same 0.25 s: the playing voice goes from 0.5 to 0.75, the paused one stays at 0.
  backend.Advance(a, 0.25f);
  backend.Advance(b, 0.25f);
  EXPECT_FLOAT_EQ(backend.Time(a), 0.75f);
  EXPECT_FLOAT_EQ(backend.Time(b), 0.0f);
  EXPECT_EQ(backend.State(b), engine::VoiceState::Paused);
  // A destroyed voice can still be asked for its state and answers Stopped; the other one remains.
  backend.DestroyVoice(a);
  EXPECT_EQ(backend.State(a), engine::VoiceState::Stopped);
  EXPECT_EQ(backend.voiceCount(), 1u);
}

TEST_F(AudioSourceTest, TheDeviceIsNotOpenedUnderLiveVoices) {
  source->SetClip(Clip("Beep", 1.0f));
  source->Play();
  engine::CapturingLogSink log;
  EXPECT_FALSE(engine::Audio::OpenDevice());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "before any source plays"));
  // The refused call leaves the installed backend in place. Wrapping the name in a string compares
  // the text, not the pointers.
  EXPECT_EQ(engine::Audio::Backend().name(), std::string("recording"));
}

}  // namespace
