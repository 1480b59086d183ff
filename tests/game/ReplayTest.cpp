// A run recorded on one game scene plays again on a fresh one with every
// state check equal; a changed tuning value or an extra draw stops it at the
// second and field that first differ.
#include "core/RunSeed.hpp"
#include "core/TempData.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/widgets/Widgets.hpp"
#include "game/GameBoot.hpp"
#include "game/ReplayFile.hpp"
#include "game/ReplayPlayback.hpp"
#include "game/ReplayRecorder.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/TrkSegmentManager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Swipes that keep the rider busy for the recording's ten seconds, from two
// seconds after the tap.
std::string Swipes(double tapTime) {
  return std::to_string(tapTime + 2.0) +
         " swipe left\n+1.0 swipe up\n+1.2 swipe right\n+0.8 swipe right\n+1.5 swipe up\n+1.0 swipe left\n";
}

class ReplayTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
  }

  // The process as a game starts it: nothing left of a scene before.
  void FreshProcess(std::uint64_t sessionSeed) {
    TempData::ResetToInitial();
    TrkSegmentManager::EditorReset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::InitState(sessionSeed);
    RunSeed::StartSession(sessionSeed);
    SaveData::Attach(&store);
  }

  void Release() {
    BMXEnvironmentManager::Instance().UnloadEnvironment(enCellTag::Utah);
    TrkSegmentManager::EditorReset();
    TempData::TileSpawnList.clear();
    engine::Scene::SetCurrent(nullptr);
  }

  // Boots, stays in the menu for `menuFrames`, taps play and records
  // `frames` of the run with the script's swipes.
  std::string Record(int menuFrames, int frames) {
    FreshProcess(11);
    SaveData::SetCompletedTutorial(true);
    std::string bytes;
    {
      engine::Scene scene;
      engine::Scene::SetCurrent(&scene);
      engine::FrameLoop loop(scene);
      std::optional<engine::InputScriptPlayer> player;
      loop.pumpInput = [&] {
        if (player) player->Feed(engine::Time::timeAsDouble());
      };
      ReplayRecorder recorder(nullptr);
      recorder.Attach(loop);
      bool failed = false;
      StartBootScene(scene, &failed);
      for (int boot = 0; !ReplayPlayback::MenuReady() && boot < ReplayPlayback::kMaxBootFrames; ++boot) {
        loop.Step(kDt);
      }
      for (int menu = 0; menu < menuFrames; ++menu) loop.Step(kDt);
      EXPECT_TRUE(ReplayPlayback::MenuReady());
      std::string error;
      std::optional<engine::InputScript> script =
          engine::ParseInputScript(Swipes(engine::Time::timeAsDouble()), "swipes", &error);
      EXPECT_TRUE(script) << error;
      if (script) player.emplace(std::move(*script));
      engine::Widgets::PressByName(scene, "TapToPlay");
      for (int i = 0; i < frames && (recorder.recording() || i < 120); ++i) {
        loop.Step(kDt);
        recorder.AfterFrame();
      }
      recorder.Finish();
      recorder.Detach();
      bytes = recorder.lastRun();
      Release();
    }
    return bytes;
  }

  // Plays the bytes on a fresh scene; `perturb` runs once the replay's run
  // is `perturbAfter` frames old.
  ReplayPlayback Play(const std::string& bytes, int perturbAfter = -1,
                      const std::function<void()>& perturb = {}) {
    FreshProcess(99);
    std::string error;
    std::optional<ReplayFile> file = ReplayFile::Decode(bytes, &error);
    EXPECT_TRUE(file) << error;
    ReplayPlayback playback(file ? std::move(*file) : ReplayFile{});
    {
      engine::Scene scene;
      engine::Scene::SetCurrent(&scene);
      engine::FrameLoop loop(scene);
      playback.Attach(loop, scene);
      EXPECT_TRUE(playback.RestoreSavedValues());
      bool failed = false;
      StartBootScene(scene, &failed);
      long runFrames = -1;
      EXPECT_TRUE(playback.Play(loop, [&] {
        if (GamePlayer::Instance() && TempData::GameState == GameState::Playing) ++runFrames;
        if (runFrames == perturbAfter && perturb) perturb();
      }));
      playback.Detach();
      Release();
    }
    return playback;
  }

  engine::MemorySettingsStore store;
};

TEST_F(ReplayTest, ARecordedRunPlaysAgainWithEveryCheckEqualWhateverTheMenuTime) {
  const std::string bytes = Record(/*menuFrames=*/200, /*frames=*/600);
  std::string error;
  const std::optional<ReplayFile> file = ReplayFile::Decode(bytes, &error);
  ASSERT_TRUE(file) << error;
  // The frame of the tap, then the 600 after it.
  EXPECT_EQ(file->steps.size(), 601u);
  EXPECT_GE(file->checks.size(), 9u);
  EXPECT_FALSE(file->inputs.empty());

  const ReplayPlayback played = Play(bytes);
  EXPECT_FALSE(played.divergence()) << played.divergence()->field << " at " << played.divergence()->second;
  EXPECT_EQ(played.framesPlayed(), 601);
  EXPECT_EQ(played.checksPassed(), static_cast<int>(file->checks.size()));
}

TEST_F(ReplayTest, AChangedTuningValueOrAnExtraDrawIsReportedAtItsSecondAndField) {
  const std::string bytes = Record(/*menuFrames=*/10, /*frames=*/600);
  const struct {
    const char* what;
    int after;
    std::function<void()> perturb;
    int second;
    const char* field;
  } cases[] = {
      {"the rider's time multiplier", 0,
       [] {
         // Through the rider's own configuration, as the scene data would.
         GamePlayer::Instance()->Configure(
             *engine::JsonValue::Parse(R"({"PlayerUpdateTimeMultiplier": 1.02})"));
       },
       // The rider is held for the camera's glide through the first second.
       2, "rider_position"},
      {"a coin from nowhere", 150, [] { ++TempData::CoinsCollectedOnRun; }, 3, "coins"},
      {"one more draw", 150, [] { engine::Random::NextU32(); }, 3, "random"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayPlayback played = Play(bytes, c.after, c.perturb);
    ASSERT_TRUE(played.divergence());
    EXPECT_EQ(played.divergence()->second, c.second);
    EXPECT_EQ(played.divergence()->field, c.field);
  }
}

}  // namespace
