// After a restart the main menu's sound toggle shows the saved mute, in the
// shipped game scene where the menus and the audio manager start in the
// order its description gives.
#include "fixtures/ShippedSceneFixture.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Toggle.hpp"
#include "services/AudioManager.hpp"
#include "ui/MenuMain2.hpp"

namespace {

class MainMenuSoundToggleTest : public ShippedSceneFixture, public testing::WithParamInterface<bool> {
 protected:
  MainMenuSoundToggleTest() : ShippedSceneFixture(3) {}
  void TearDown() override {
    ShippedSceneFixture::TearDown();
    AudioManager::SFXMuted = AudioManager::MusicMuted = false;
  }
};

TEST_P(MainMenuSoundToggleTest, TheToggleDrawnAtStartMatchesTheSavedMute) {
  const bool muted = GetParam();
  // What the last session left, and the statics as a fresh process has them.
  SaveData::SetBoolSecure("MusicMuted", muted);
  SaveData::SetBoolSecure("SoundMuted", muted);
  AudioManager::SFXMuted = AudioManager::MusicMuted = false;
  bool failed = false;
  StartBootScene(scene, &failed);
  for (int i = 0; i < 60; ++i) loop.Step(1.0f / 60.0f);
  ASSERT_FALSE(failed);
  const MenuMain2* main = scene.FindObjectOfType<MenuMain2>(true);
  ASSERT_TRUE(main && main->SoundToggle);
  ASSERT_TRUE(main->IsPanelShowing());
  EXPECT_EQ(main->SoundToggle->isOn(), !muted);
  EXPECT_EQ(AudioManager::MusicMuted, muted);
}

INSTANTIATE_TEST_SUITE_P(Saved, MainMenuSoundToggleTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "Muted" : "Sounding";
                         });

}  // namespace
