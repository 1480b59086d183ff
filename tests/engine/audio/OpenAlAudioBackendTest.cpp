// The OpenAL backend on a loopback device: it mixes into memory, so what
// a voice plays, how loud and how fast, is checked without a sound card.
#include "engine/audio/OpenAlAudioBackend.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Shared by the tones and the loopback device, so a second of clip at pitch 1 is kRate rendered
// frames.
constexpr int kRate = 8000;

// A mono 440 Hz sine with a peak of 0.5, well above the 0.1 that the tests take as audible. Half a
// second is 4000 samples.
engine::AudioClipPtr Tone(float seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / kRate);
  return std::make_shared<const engine::AudioClip>("Tone", std::move(s), kRate, 1);
}

// The largest absolute sample; 0 for an empty buffer.
float Peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

// Holds a loopback backend whose voices move on as Render mixes output, so the tests need no
// waiting. Skipping in SetUp keeps the test body from running with a null backend.
class OpenAlAudioBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    backend = engine::OpenAlAudioBackend::OpenLoopback(kRate);
    if (!backend) GTEST_SKIP() << "this OpenAL has no loopback device";
  }
  // Mixes `seconds` of output; answers its loudest sample.
  float Play(float seconds) {
    EXPECT_TRUE(backend->Render(out, static_cast<int>(seconds * kRate)));
    return Peak(out);
  }

  std::unique_ptr<engine::OpenAlAudioBackend> backend;
  std::vector<float> out;
};

TEST_F(OpenAlAudioBackendTest, AVoicePlaysItsClipOnceAtItsGainAndStops) {
  const auto voice = backend->CreateVoice();
  EXPECT_EQ(Play(0.1f), 0.0f);
  backend->SetClip(voice, Tone(0.5f));
  backend->Play(voice);
  EXPECT_GT(Play(0.25f), 0.1f);
  EXPECT_EQ(backend->State(voice), engine::VoiceState::Playing);
  // The position may be off by 0.02 s, which is 160 samples.
  EXPECT_NEAR(backend->Time(voice), 0.25f, 0.02f);

  backend->SetGain(voice, 0.0f);
  Play(0.05f);  // the mixer may fade a gain change over a few samples
  EXPECT_LT(Play(0.05f), 1e-4f);
  backend->SetGain(voice, 1.0f);
  // At zero gain the clip kept running. With this the total is 0.25 + 0.05 + 0.05 + 0.25 = 0.6 s,
  // past its 0.5 s length.
  Play(0.25f);
  EXPECT_EQ(backend->State(voice), engine::VoiceState::Stopped);
  EXPECT_EQ(Play(0.1f), 0.0f);
  backend->DestroyVoice(voice);
}

TEST_F(OpenAlAudioBackendTest, PitchLoopPauseAndStop) {
  const auto voice = backend->CreateVoice();
  backend->SetClip(voice, Tone(0.5f));
  backend->SetPitch(voice, 2.0f);
  backend->SetLoop(voice, true);
  backend->Play(voice);
  // 0.125 s of output at double pitch uses up 0.25 s of clip.
  Play(0.125f);
  EXPECT_NEAR(backend->Time(voice), 0.25f, 0.02f);
  Play(0.25f);  // 0.75 s of clip: wrapped around
  EXPECT_EQ(backend->State(voice), engine::VoiceState::Playing);
  EXPECT_NEAR(backend->Time(voice), 0.25f, 0.02f);

  backend->Pause(voice);
  // Read after the pause and compared with itself later, so the check does not depend on where
  // exactly the mixer stopped.
  const float at = backend->Time(voice);
  Play(0.1f);
  EXPECT_EQ(backend->State(voice), engine::VoiceState::Paused);
  EXPECT_FLOAT_EQ(backend->Time(voice), at);
  backend->Stop(voice);
  EXPECT_EQ(backend->State(voice), engine::VoiceState::Stopped);
  EXPECT_FLOAT_EQ(backend->Time(voice), 0.0f);
  // A new clip stops the voice too.
  backend->Play(voice);
  backend->SetClip(voice, Tone(0.25f));
  EXPECT_EQ(backend->State(voice), engine::VoiceState::Stopped);
  backend->DestroyVoice(voice);
}

TEST_F(OpenAlAudioBackendTest, SourcesPlayThroughItAndMuteSilencesThem) {
  // Ownership moves to Audio on the next line. This pointer stays usable for rendering until the
  // backend is replaced at the end.
  engine::OpenAlAudioBackend* device = backend.get();
  ASSERT_TRUE(engine::Audio::SetBackend(std::move(backend)));
  {
    // The inner block destroys the scene, and with it a source whose clip and one-shot are still
    // playing, before the backend is taken out. With voices still live, that last call would be
    // refused.
    engine::Scene scene;
    auto& source = scene.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    source.SetClip(Tone(1.0f));
    source.Play();
    ASSERT_TRUE(device->Render(out, kRate / 4));
    EXPECT_GT(Peak(out), 0.1f);
    EXPECT_TRUE(source.isPlaying());
    source.SetMute(true);
    // The first render takes up any fade of the gain change; only the second is judged.
    device->Render(out, kRate / 20);
    device->Render(out, kRate / 20);
    EXPECT_LT(Peak(out), 1e-4f);
    source.SetMute(false);
    source.PlayOneShot(Tone(0.25f), 0.5f);
    EXPECT_EQ(source.playingOneShots(), 1);
  }
  EXPECT_TRUE(engine::Audio::SetBackend(nullptr));
}

// A real sound card, where there is one; headless machines have none.
TEST(OpenAlDeviceTest, PlaysOnADeviceWhenThereIsOne) {
  std::unique_ptr<engine::OpenAlAudioBackend> backend = engine::OpenAlAudioBackend::Open();
  if (!backend) GTEST_SKIP() << "no sound device";
  std::vector<float> out;
  // Rendering into memory is for loopback devices; on a real one it answers false.
  EXPECT_FALSE(backend->Render(out, 100));
  const auto voice = backend->CreateVoice();
  backend->SetClip(voice, Tone(0.5f));
  // Keeps the test inaudible; the voice's state does not depend on its gain.
  backend->SetGain(voice, 0.0f);
  backend->Play(voice);
  EXPECT_NE(backend->State(voice), engine::VoiceState::Stopped);
  backend->Stop(voice);
  EXPECT_EQ(backend->State(voice), engine::VoiceState::Stopped);
  backend->DestroyVoice(voice);
}

}  // namespace
