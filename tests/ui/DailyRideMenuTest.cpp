// The day's ride from the menus: the main menu's button, the game over's
// mark and its play-again, and the tutorial that comes first.
#include "MenuFixture.hpp"
#include "ui/PopupFixture.hpp"

#include "core/DailyRide.hpp"
#include "engine/platform/UtcClock.hpp"

namespace {

const engine::CivilDate kDay{2027, 1, 2};

class DailyRideMenuTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    DailyRide::Reset();
    engine::UtcClock::FixToday(kDay);
    BootMenus();
  }
  void TearDown() override {
    engine::UtcClock::FixToday(std::nullopt);
    DailyRide::Reset();
    PopupFixture::TearDown();
  }

  void StartFrom(const std::string& button) {
    ASSERT_TRUE(Press(button));
    ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 240));
    ClearTrack();
  }
  // A crash, the revive declined with this score: the game over is up.
  void EndRun(float score) {
    CrashToRevive();
    if (HasFatalFailure()) return;
    Seconds(0.4f);
    TempData::ScoreThisRun = score;
    ASSERT_TRUE(Press("DeclineButton"));
    ASSERT_EQ(manager->TopMenu(), gameOver);
  }
};

TEST_F(DailyRideMenuTest, TheDaysRideIsMarkedKeepsItsBestAndPlaysAgain) {
  ASSERT_TRUE(main->dailyInfo);
  EXPECT_EQ(TextOf(main->dailyInfo), "2027-01-02 \u00b7 Not ridden yet");
  StartFrom("DailyRideButton");
  EXPECT_EQ(DailyRide::DayOfRun(), kDay);
  EndRun(1234.5f);
  EXPECT_EQ(DailyRide::BestOn(kDay), 1234);
  ASSERT_TRUE(gameOver->dailyLabel);
  EXPECT_TRUE(gameOver->dailyLabel->sceneObject().activeSelf());
  EXPECT_EQ(TextOf(gameOver->dailyLabel), "DAILY RIDE 2027-01-02 \u00b7 BEST 1,234");

  // Play again rides the same day; a lower score keeps the best.
  ASSERT_TRUE(Press("PlayButton"));
  EXPECT_EQ(DailyRide::DayOfRun(), kDay);
  ClearTrack();
  EndRun(20.0f);
  EXPECT_EQ(TextOf(gameOver->dailyLabel), "DAILY RIDE 2027-01-02 \u00b7 BEST 1,234");

  // Home shows the best; tap to play is a normal run, unmarked.
  ASSERT_TRUE(Press("HomeButton"));
  ASSERT_EQ(manager->TopMenu(), main);
  EXPECT_EQ(TextOf(main->dailyInfo), "2027-01-02 \u00b7 Best 1,234");
  StartFrom("TapToPlay");
  EXPECT_FALSE(DailyRide::DayOfRun());
  EndRun(5000.0f);
  EXPECT_FALSE(gameOver->dailyLabel->sceneObject().activeSelf());
  EXPECT_EQ(DailyRide::BestOn(kDay), 1234);
}

class DailyRideTutorialTest : public MenuFixture {
 protected:
  void TearDown() override {
    engine::UtcClock::FixToday(std::nullopt);
    DailyRide::Reset();
    MenuFixture::TearDown();
  }
};

TEST_F(DailyRideTutorialTest, BeforeTheTutorialIsDoneTheButtonRidesTheTutorial) {
  DailyRide::Reset();
  engine::UtcClock::FixToday(kDay);
  BootMenus(/*tutorialDone=*/false);
  ASSERT_TRUE(main->dailyInfo);
  EXPECT_EQ(main->dailyInfo->text, "2027-01-02 \u00b7 Tutorial first");
  ASSERT_TRUE(Press("DailyRideButton"));
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
  EXPECT_FALSE(DailyRide::DayOfRun());
}

}  // namespace
