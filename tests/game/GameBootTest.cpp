// The game scene as its description builds it, over the shipped content.
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "fixtures/ShippedSceneFixture.hpp"
#include "game/GameBoot.hpp"
#include "game/LoadGame.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "services/AdManager.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/Clouds.hpp"
#include "track/GameManager.hpp"
#include "track/TrkSegmentManager.hpp"
#include "track/stCell.hpp"
#include "ui/AlertBox.hpp"
#include "ui/MenuAudio.hpp"
#include "ui/NMenuManager.hpp"
#include "world/GameCoinManager.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

class GameBootTest : public ShippedSceneFixture {
 protected:
  GameBootTest() : ShippedSceneFixture(5) {}
};

TEST_F(GameBootTest, TheDescriptionConfiguresEveryManagerAndTheMenuTrackStands) {
  engine::CapturingLogSink log;
  bool failed = false;
  StartBootScene(scene, &failed);
  for (int i = 0; i < 40; ++i) loop.Step(1.0f / 60.0f);
  ASSERT_FALSE(failed);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(scene.Find("LoadGame"), nullptr);  // the boot scene gave way

  const GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  for (const ObstacleModelSet::Entry& e : ObstacleModelSet::Entries()) {
    EXPECT_NE(gm->Obstacles.*e.model, nullptr) << e.name;
  }
  EXPECT_NE(gm->goodBadModels.WaterModel, nullptr);
  EXPECT_NE(gm->goodBadModels.FireModel, nullptr);
  EXPECT_NE(gm->SpecialObject, nullptr);
  // The wiring handed every partner over before the start-up.
  const NMenuManager* menus = NMenuManager::Instance();
  ASSERT_NE(menus, nullptr);
  EXPECT_EQ(menus->audio, &MenuAudio::Instance());
  EXPECT_EQ(TrkSegmentManager::LockHost(), menus);
  ASSERT_NE(GamePlayer::Instance(), nullptr);
  EXPECT_EQ(gm->m_GamePlayer, static_cast<IGamePlayer*>(GamePlayer::Instance()));
  EXPECT_EQ(&GamePlayer::Instance()->menus(), static_cast<const IMenuManagerHooks*>(menus));
  ASSERT_NE(AdManager::Instance(), nullptr);
  EXPECT_EQ(AdManager::Instance()->alertPresenter(), &AlertBox::Presenter());
  ASSERT_NE(Clouds::Instance(), nullptr);
  EXPECT_FALSE(Clouds::Instance()->CloudObjects.empty());
  const GameCoinManager* coins = GameCoinManager::Instance();
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->Coins.size() + coins->InactiveCoins.size(), 200u);
  EXPECT_EQ(coins->SpecialCoins.size() + coins->InactiveSpecialCoins.size(), 100u);

  // A fresh player: the tutorial track, which has no empty straight.
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
  ASSERT_GE(gm->m_cells.size(), 8u);
  EXPECT_EQ(gm->m_cells[0]->CellType, enCellType::StartTile);
  ASSERT_NE(gm->m_cells[1]->TileDefinition, nullptr);
  EXPECT_EQ(gm->m_cells[1]->TileDefinition->Name, "Tutorial Introduction");
}

TEST_F(GameBootTest, TheWaitReadsTheSceneAndItsSceneryAFrameAtATimeSoTheLoadingFrameFindsThemParsed) {
  engine::Resources::Clear();
  bool failed = false;
  StartBootScene(scene, &failed);
  loop.Step(1.0f / 60.0f);
  EXPECT_EQ(engine::Resources::CachedCount(), 0u);  // the first frame shows the loading screen
  loop.Step(1.0f / 60.0f);
  const std::size_t afterDescription = engine::Resources::CachedCount();
  EXPECT_GT(afterDescription, 0u);
  loop.Step(1.0f / 60.0f);
  // One scenery model a frame, not all of them at once.
  EXPECT_EQ(engine::Resources::CachedCount(), afterDescription + 1);

  for (int i = 0; i < 26; ++i) loop.Step(1.0f / 60.0f);
  EXPECT_EQ(GameManager::Instance(), nullptr);  // still waiting
  EXPECT_NE(scene.Find("LoadGame"), nullptr);
  // Every model the first track loads is parsed already: reading them again adds nothing.
  const std::size_t cached = engine::Resources::CachedCount();
  ASSERT_FALSE(BMXEnvironmentManager::Instance().AssetData().empty());
  for (const BMXEnvironmentAssetData* record : BMXEnvironmentManager::Instance().AssetData()) {
    ASSERT_NE(engine::Resources::LoadTemplate(record->Path), nullptr) << record->Path;
  }
  EXPECT_EQ(engine::Resources::CachedCount(), cached);
}

TEST_F(GameBootTest, WithoutItsDescriptionTheSceneDoesNotStart) {
  engine::Resources::SetRoot(std::string(PEDALOSAUR_TEST_FIXTURES) + "/Resources");
  engine::CapturingLogSink log;
  EXPECT_FALSE(StartGameScene(scene));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(GameManager::Instance(), nullptr);
}

}  // namespace
