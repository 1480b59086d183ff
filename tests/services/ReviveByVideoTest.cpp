// A rewarded video bought revive in the shipped game: the local provider's
// house advert, the revive popup's countdown standing still behind it.
#include "core/TempData.hpp"
#include "engine/widgets/Widgets.hpp"
#include "services/AdManager.hpp"
#include "services/LocalAdProvider.hpp"
#include "tests/player/PlayerFixture.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/RevivePopUp.hpp"

#include <memory>

namespace {

class ReviveByVideoTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    provider = std::make_shared<LocalAdProvider>(LocalAdProvider::Mode::Fill);
    AdManager::UseService(provider);
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    AdManager::UseService(nullptr);
  }

  // A run with a video loaded, which crashes into a barricade: the revive
  // popup is up and counting.
  void CrashWithAVideoReady() {
    StartRun();
    ASSERT_FALSE(HasFatalFailure());
    AdManager* ads = AdManager::Instance();
    ASSERT_TRUE(ads);
    ASSERT_TRUE(
        FramesUntil([ads] { return ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded(); }, 300));
    ClearTrack();
    keepClear = false;
    AddObstacle(*gm->m_cells.at(2), TrkObstacleType::BARRICADE, engine::Vector3(0.0f, 0.0f, 0.0f));
    revive = NMenuManager::Instance() ? dynamic_cast<RevivePopUp*>(NMenuManager::Instance()->m_RevivePopUp)
                                      : nullptr;
    ASSERT_TRUE(revive);
    ASSERT_TRUE(FramesUntil([this] { return revive->m_Showing && !revive->m_Animating; }, 600));
  }

  std::shared_ptr<LocalAdProvider> provider;
  RevivePopUp* revive = nullptr;
};

TEST_F(ReviveByVideoTest, WatchedToTheEndTheRiderRidesOn) {
  CrashWithAVideoReady();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(engine::Widgets::PressByName(scene, "WatchVideoButton"));
  Frames(1);
  ASSERT_TRUE(AdManager::IsAdShowing());
  // The advert lies over the popup: its buttons cannot be reached.
  EXPECT_FALSE(engine::Widgets::PressByName(scene, "DeclineButton"));
  // Five seconds of advert: far past the three-second offer, which waits.
  ASSERT_TRUE(FramesUntil([] { return !AdManager::IsAdShowing(); }, 400));
  ASSERT_TRUE(FramesUntil([] { return TempData::BoughtResurrectionsThisRun == 1; }, 60));
  EXPECT_FALSE(revive->m_Showing);
  EXPECT_FALSE(RunOver());
}

TEST_F(ReviveByVideoTest, ClosedEarlyTheOfferRunsOutAndTheRunEnds) {
  CrashWithAVideoReady();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(engine::Widgets::PressByName(scene, "WatchVideoButton"));
  Frames(60);
  ASSERT_TRUE(AdManager::IsAdShowing());
  ASSERT_TRUE(engine::Widgets::PressByName(scene, "AdvertCloseButton"));
  ASSERT_TRUE(FramesUntil([this] { return RunOver(); }, 400));
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 0);
}

}  // namespace
