// The revive offer: its price, its countdown, paying, the video and declining,
// through the shipped layout, the menu manager and a real rider.
#include "ui/PopupFixture.hpp"

namespace {

class RevivePopUpTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    PlayRun();
    if (HasFatalFailure()) return;
    // A rewarded advert is loaded by the time anybody crashes.
    ASSERT_TRUE(FramesUntil(
        [] {
          return AdManager::Instance() && AdManager::Instance()->rewardBasedVideo &&
                 AdManager::Instance()->rewardBasedVideo->IsLoaded();
        },
        300));
  }

  float Bar() const { return revive->timerSlider->value(); }
  bool GameOverUp() const { return Stack() == (std::vector<IMenu*>{main, hud, gameOver}); }
  bool BackOnHud() const { return Stack() == (std::vector<IMenu*>{main, hud}) && hud->IsPanelShowing(); }
  void LandRevive() { Seconds(0.6f); }
};

TEST_F(RevivePopUpTest, TheCountdownRunsOutAfterItsOpeningAndDeclines) {
  SaveData::SetCoins(0);
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main, hud, revive}));
  EXPECT_FALSE(hud->IsPanelShowing());
  EXPECT_EQ(TextOf(revive->GemsCostText), "100");
  EXPECT_EQ(TextOf(revive->GemsCostText2), "100");
  EXPECT_EQ(TextOf(revive->CurrentGemsText), "0");
  EXPECT_EQ(Bar(), 1.0f);

  // Opening: a decline is ignored and the clock has not started.
  Frames(6);
  EXPECT_TRUE(revive->m_Animating);
  ASSERT_TRUE(Press("DeclineButton"));
  BackKey();
  EXPECT_TRUE(revive->m_Showing);
  EXPECT_EQ(manager->TopMenu(), revive);
  EXPECT_EQ(revive->timeInCountdown, 0.0f);
  Seconds(0.3f);
  EXPECT_FALSE(revive->m_Animating);

  // The bar empties over three seconds, never quite to zero; the decline
  // comes in the step after the one that used the last of the time.
  const float started = revive->timeInCountdown;
  float last = Bar();
  int frames = 0;
  while (manager->TopMenu() == revive && frames < 400) {
    last = Bar();
    EXPECT_GT(last, 0.0f);
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(static_cast<float>(frames) * kDt, RevivePopUp::kCountdownSeconds - started, 3 * kDt);
  EXPECT_EQ(last, RevivePopUp::kEmptyBar);
  EXPECT_FALSE(revive->m_Showing);
  EXPECT_TRUE(GameOverUp());
  EXPECT_FALSE(hud->IsPanelShowing());
  EXPECT_EQ(TempData::GameState, GameState::Death);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 0);
}

TEST_F(RevivePopUpTest, TheBackKeyAfterTheOpeningDeclinesAtOnce) {
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(0.5f);
  BackKey();
  EXPECT_TRUE(GameOverUp());
  EXPECT_FALSE(revive->m_Showing);
}

TEST_F(RevivePopUpTest, ExactlyThePricePaysAtOnceAndTheRiderRidesOn) {
  SaveData::SetCoins(100);
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(0.5f);
  ASSERT_TRUE(Press("SaveMeButton"));
  EXPECT_FALSE(notEnough->IsPanelShowing());
  EXPECT_EQ(SaveData::Coins(), 0);
  EXPECT_EQ(store.GetInt("Coins", -1), 0);  // spending is saved at once
  EXPECT_TRUE(SaveData::CompletedResTutorial());
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
  EXPECT_FALSE(revive->m_Showing);
  EXPECT_TRUE(BackOnHud());
  LandRevive();
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  // Nothing of the offer is left to act: the countdown's end does not decline.
  Seconds(3.5f);
  EXPECT_TRUE(BackOnHud());
  EXPECT_EQ(manager->gameOvers(), 0);
}

TEST_F(RevivePopUpTest, ShortOfCoinsTheNoteShowsTheShortfallAndTheClockStands) {
  SaveData::SetCoins(30);
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(1.0f);
  const float used = revive->timeInCountdown;
  ASSERT_GT(used, 0.0f);
  ASSERT_TRUE(Press("SaveMeButton"));
  ASSERT_TRUE(notEnough->IsPanelShowing());
  EXPECT_EQ(TextOf(notEnough->needsCoinsTxt), "you need 70 more coins");
  EXPECT_EQ(SaveData::Coins(), 30);
  // The note is no screen of the stack.
  EXPECT_EQ(manager->TopMenu(), revive);

  // The clock stands, and neither the back key nor the revive's own decline leaves.
  Seconds(5.0f);
  EXPECT_FLOAT_EQ(revive->timeInCountdown, used);
  BackKey();
  revive->BackButtonOnClick();
  EXPECT_TRUE(revive->m_Showing);
  EXPECT_TRUE(notEnough->IsPanelShowing());

  // Coins that arrive meanwhile complete the waiting payment by themselves.
  SaveData::SetCoins(130);
  Frames(2);
  EXPECT_FALSE(notEnough->IsPanelShowing());
  EXPECT_EQ(SaveData::Coins(), 30);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
  EXPECT_TRUE(BackOnHud());
}

TEST_F(RevivePopUpTest, ClosingTheNoteLetsTheClockRunOutAndThePaymentGivesUp) {
  SaveData::SetCoins(30);
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(1.0f);
  ASSERT_TRUE(Press("SaveMeButton"));
  ASSERT_TRUE(Press("SaveMeButton") == false) << "the note covers the popup";
  Seconds(0.5f);
  ASSERT_TRUE(Press("CloseButton"));
  EXPECT_FALSE(notEnough->IsPanelShowing());
  EXPECT_EQ(manager->TopMenu(), revive);
  // 0.7 s had gone before the note, none while it was up.
  Seconds(2.2f);
  EXPECT_EQ(manager->TopMenu(), revive);
  Seconds(0.2f);
  EXPECT_TRUE(GameOverUp());
  // Enough coins later buy nothing: the offer is closed.
  SaveData::SetCoins(500);
  Frames(3);
  EXPECT_EQ(SaveData::Coins(), 500);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 0);
  EXPECT_TRUE(GameOverUp());
}

TEST_F(RevivePopUpTest, TimeRunningOutUnderTheNoteDeclinesOnceTheNoteHasGone) {
  SaveData::SetCoins(0);
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(0.5f);
  // The clock is used up and, before its next step, the note opens.
  revive->timeInCountdown = RevivePopUp::kCountdownSeconds;
  ASSERT_TRUE(Press("SaveMeButton"));
  Seconds(1.0f);
  EXPECT_TRUE(revive->m_Showing);
  EXPECT_EQ(manager->TopMenu(), revive);
  ASSERT_TRUE(Press("CloseButton"));
  Frames(2);
  EXPECT_TRUE(GameOverUp());
}

TEST_F(RevivePopUpTest, ThePriceDoublesWithEachReviveWatchedOrPaid) {
  SaveData::SetCoins(1000);
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(0.5f);
  // The first revive watched: free.
  ASSERT_TRUE(Press("WatchVideoButton"));
  ASSERT_TRUE(FramesUntil([&] { return manager->TopMenu() == hud; }, 600));
  EXPECT_EQ(SaveData::Coins(), 1000);
  LandRevive();
  ASSERT_EQ(player->currentPlayerState(), PlayerState::Running);

  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TextOf(revive->GemsCostText), "200");
  EXPECT_EQ(TextOf(revive->CurrentGemsText), "1000");
  Seconds(0.5f);
  ASSERT_TRUE(Press("SaveMeButton"));
  EXPECT_EQ(SaveData::Coins(), 800);
  LandRevive();
  ASSERT_EQ(player->currentPlayerState(), PlayerState::Running);

  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TextOf(revive->GemsCostText), "400");
  EXPECT_EQ(TextOf(revive->GemsCostText2), "400");
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 2);
}

TEST_F(RevivePopUpTest, AVideoWatchedToItsEndRevivesAndTheClockWaitsForIt) {
  SaveData::SetCoins(0);
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(0.5f);
  ASSERT_TRUE(Press("WatchVideoButton"));
  ASSERT_TRUE(ads->IsAdShowing());
  const float used = revive->timeInCountdown;
  // The advert covers the game: the back key does not decline behind it,
  // nor does the main key pay.
  BackKey();
  Key(engine::KeyCode::P);
  Key(engine::KeyCode::Space);
  EXPECT_TRUE(revive->m_Showing);
  EXPECT_FALSE(notEnough->IsPanelShowing());
  // Longer than the countdown: it stands still while the advert is in front.
  Seconds(LocalAdProvider::kAdvertSeconds - 0.5f);
  EXPECT_EQ(revive->timeInCountdown, used);
  EXPECT_EQ(manager->TopMenu(), revive);
  ASSERT_TRUE(FramesUntil([&] { return !revive->m_Showing; }, 120));
  EXPECT_TRUE(BackOnHud());
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
  EXPECT_TRUE(SaveData::CompletedResTutorial());
  EXPECT_EQ(SaveData::Coins(), 0);
  LandRevive();
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);
}

TEST_F(RevivePopUpTest, AVideoClosedEarlyChangesNothingAndTheClockGoesOn) {
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(0.5f);
  ASSERT_TRUE(Press("WatchVideoButton"));
  Seconds(2.0f);
  ads->CloseShowingAd();
  Frames(2);
  EXPECT_TRUE(revive->m_Showing);
  EXPECT_EQ(manager->TopMenu(), revive);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 0);
  Seconds(3.2f);
  EXPECT_TRUE(GameOverUp());
}

TEST_F(RevivePopUpTest, AVideoRewardAfterTheDeclineDoesNothing) {
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(0.5f);
  ASSERT_TRUE(Press("WatchVideoButton"));
  revive->BackButtonOnClick();
  ASSERT_TRUE(GameOverUp());
  Seconds(LocalAdProvider::kAdvertSeconds + 0.5f);
  EXPECT_FALSE(ads->IsAdShowing());
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 0);
  EXPECT_TRUE(GameOverUp());
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Dead);
}

TEST_F(RevivePopUpTest, OfflineTheVideoButtonExplainsAndTheClockStandsUnderTheDialog) {
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(0.5f);
  engine::Reachability::Set(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(Press("WatchVideoButton"));
  Frames(1);
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  EXPECT_EQ(alert->currentMessage()->Title, "ERROR");
  EXPECT_EQ(alert->currentMessage()->Message, AdManager::kOfflineMessage);
  const float used = revive->timeInCountdown;
  Seconds(4.0f);
  EXPECT_EQ(revive->timeInCountdown, used);
  EXPECT_EQ(manager->TopMenu(), revive);
  // The dialog lies over the popup: its button takes the touch.
  ASSERT_TRUE(Press("OkButton"));
  Seconds(3.0f);
  EXPECT_TRUE(GameOverUp());
}

}  // namespace
