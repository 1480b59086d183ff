// The not-enough-coins note and the video buttons' helper.
#include "ui/PopupFixture.hpp"

#include "ui/MenuTopBar.hpp"
#include "ui/VideoRewardHelper.hpp"

namespace {

// Opens the not-enough-coins note through the manager and follows it by its panel, the menu stack
// and the menu that holds the coin strip. The video test goes on from the note's button to the
// alert box and reads there why no video came. Time matters in both: a close press counts only
// once the note has been up for a while, and the tests step a frame before they look for the
// dialog.
class MenuNotEnoughCoinsTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    BootMenus();
  }
};

TEST_F(MenuNotEnoughCoinsTest, TheMessageNamesTheShortfallOrNothing) {
  EXPECT_EQ(MenuNotEnoughCoins::NeedsCoinsMessage(70), "you need 70 more coins");
  EXPECT_EQ(MenuNotEnoughCoins::NeedsCoinsMessage(1500), "you need 1500 more coins");
  // A shortfall of zero still opens the note, only with its text left blank.
  manager->DisplayNotEnoughCoinsMenu(0);
  EXPECT_TRUE(notEnough->IsPanelShowing());
  EXPECT_EQ(TextOf(notEnough->needsCoinsTxt), "");
}

TEST_F(MenuNotEnoughCoinsTest, ItShowsOverTheTopScreenOutsideTheStackAndIgnoresEarlyCloses) {
  manager->DisplayNotEnoughCoinsMenu(70);
  EXPECT_TRUE(notEnough->IsPanelShowing());
  EXPECT_TRUE(main->IsPanelShowing());
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main}));
  ASSERT_TRUE(main->topBar);
  EXPECT_EQ(main->topBar->m_Menu, notEnough);

  // The press at about 0.2 s reaches the button but the note stays; the one at about 0.35 s closes
  // it.
  Seconds(0.2f);
  ASSERT_TRUE(Press("CloseButton"));
  EXPECT_TRUE(notEnough->IsPanelShowing());
  Seconds(0.15f);
  ASSERT_TRUE(Press("CloseButton"));
  EXPECT_FALSE(notEnough->IsPanelShowing());
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main}));
  // The screen beneath takes its coin strip back.
  EXPECT_EQ(main->topBar->m_Menu, main);
}

TEST_F(MenuNotEnoughCoinsTest, TheVideoButtonSaysWhyThereIsNoVideoOnceAtATime) {
  manager->DisplayNotEnoughCoinsMenu(70);
  ASSERT_TRUE(Press("WatchVideoButton"));
  Frames(1);
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  EXPECT_EQ(alert->currentMessage()->Title, "VIDEO ADVERT");
  EXPECT_EQ(alert->currentMessage()->Message, "No Video Available");
  // Another tap while the dialog is up asks for nothing more.
  VideoRewardHelper::Instance()->WatchVideoGems();
  // The message on show is not counted as queued, so zero means that the second request added
  // nothing.
  EXPECT_EQ(alert->queued(), 0u);
  // The first dialog has to be gone before the next request, or that one would be dropped like the
  // tap above.
  alert->ButtonOk_OnClick();
  Frames(1);
  ASSERT_FALSE(AlertBox::IsShowingDialog());

  engine::Reachability::Set(engine::NetworkReachability::NotReachable);
  VideoRewardHelper::Instance()->WatchLastVideoAgain();
  Frames(1);
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  EXPECT_EQ(alert->currentMessage()->Message, "No Internet Connection");
}

}  // namespace
