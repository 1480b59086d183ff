// The game-over popup: its number formats, the score tally step by step, the
// new-best pause, a second showing, and the ways on through the menu stack.
#include "ui/PopupFixture.hpp"

#include <functional>

namespace {

// The popup's tally on its own: the scene's menus, no run, the run's values set by hand.
class GameOverTallyTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    BootMenus();
  }

  // The run's values go in before the menu is displayed, because the popup takes its totals from
  // them. Saved coins are left to the caller and must already include runCoins, since the balance
  // label shows the saved coins less the run's.
  void ShowWith(float runScore, int runDistance, int runCoins, bool newBest = false) {
    TempData::ScoreThisRun = runScore;
    TempData::DistanceThisRun = runDistance;
    TempData::CoinsCollectedOnRun = runCoins;
    TempData::HitHighscore = newBest;
    TempData::GameState = GameState::Death;
    manager->DisplayLevelEndMenu();
    ASSERT_EQ(manager->TopMenu(), gameOver);
  }

  // Steps frames of `dt` until the tally is over; each label's values in the
  // order shown, with the frame each first appeared in.
  struct Shown {
    // Parallel lists: frames[i] is the frame in which values[i] first appeared. Index 0 is the
    // zero shown during the opening delay, so timings of the count itself start from index 1.
    std::vector<std::string> values;
    std::vector<int> frames;
    // A label that did not change adds nothing, so a value held for many frames takes one entry.
    void Note(const std::string& v, int frame) {
      if (!values.empty() && values.back() == v) return;
      values.push_back(v);
      frames.push_back(frame);
    }
  };
  // Frames are numbered from 1, and `each` runs before its frame is stepped, so it sees the labels
  // as the previous frame left them. The cap of 2000 turns a tally that does not end into a
  // failure instead of a hang.
  void RunTally(float dt = kDt, const std::function<void(int)>& each = {}) {
    for (int frame = 1; gameOver->IsTallying() && frame < 2000; ++frame) {
      if (each) each(frame);
      Frames(1, dt);
      score.Note(TextOf(gameOver->ScoreValueText), frame);
      distance.Note(TextOf(gameOver->DistanceValueText), frame);
      coins.Note(TextOf(gameOver->CoinsValueText), frame);
    }
    ASSERT_FALSE(gameOver->IsTallying());
  }

  // RunTally appends to these, so a test that runs a second tally has to empty them first.
  Shown score, distance, coins;
};

// The negative case checks that the sign stays outside the grouping: -1500 gives "-1,500".
TEST_F(GameOverTallyTest, NumbersHaveThousandsSeparatorsAndDistancesTheirUnit) {
  const struct {
    long long value;
    const char* count;
    const char* distance;
  } cases[] = {{0, "0", "0m"},
               {7, "7", "7m"},
               {999, "999", "999m"},
               {1000, "1,000", "1,000m"},
               {12345, "12,345", "12,345m"},
               {1234567, "1,234,567", "1,234,567m"},
               {-1500, "-1,500", "-1,500m"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameOverPopUp::FormatCount(c.value), c.count) << c.value;
    EXPECT_EQ(GameOverPopUp::FormatDistance(c.value), c.distance) << c.value;
  }
}

TEST_F(GameOverTallyTest, AnEmptyRunEndsTheTallyRightAfterTheDelay) {
  SaveData::SetCoins(250);
  ShowWith(0.0f, 0, 0);
  EXPECT_EQ(TextOf(gameOver->ScoreValueText), "0");
  EXPECT_EQ(TextOf(gameOver->DistanceValueText), "0m");
  EXPECT_EQ(TextOf(gameOver->CoinsValueText), "0");
  // Stops 0.05 s short of the delay's end, when the flag must still be unset. Four more frames,
  // about 0.067 s at 60 a second, carry it past.
  Seconds(GameOverPopUp::kTallyDelay - 0.05f);
  EXPECT_FALSE(TempData::HasSeenDeathScreenThisRun);
  Frames(4);
  EXPECT_FALSE(gameOver->IsTallying());
  EXPECT_TRUE(TempData::HasSeenDeathScreenThisRun);
  EXPECT_EQ(TextOf(gameOver->totalCoins), "250");
  // The coin strip is up over the popup, whatever the scene said.
  EXPECT_TRUE(gameOver->showTopBar);
}

TEST_F(GameOverTallyTest, TheScoreCountsUpAndSnapsToItsTotalWhenOneShort) {
  // A third of the total a second at 45 frames a second: steps of 3.
  ShowWith(100.0f, 0, 0);
  RunTally(1.0f / 45.0f);
  // The delay ends in a frame's update and that frame's end ends the first
  // step: 3 is written and overwritten by 6 within one frame.
  std::vector<std::string> expected;
  // Runs 6, 9, ... 96. The next step would be 99, which snaps to the total, so 99 itself does not
  // appear.
  for (int v = 6; v <= 96; v += 3) expected.push_back(std::to_string(v));
  expected.push_back("100");  // 99 is within 2 of 100
  ASSERT_GE(score.values.size(), 1u);
  EXPECT_EQ(score.values.front(), "0");
  // The leading "0" is checked separately above because it belongs to the delay, not to the steps.
  EXPECT_EQ(std::vector<std::string>(score.values.begin() + 1, score.values.end()), expected);
}

TEST_F(GameOverTallyTest, SmallTotalsCountByOneAndCoinsTakeTwoFramesAStep) {
  SaveData::SetCoins(503);
  ShowWith(2.0f, 3, 3);
  RunTally();
  // No "1" here: the score passes it within the frame that ends the delay, and only the label at a
  // frame's end is noted. Distance and coins start later and show each step.
  EXPECT_EQ(score.values, (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(distance.values, (std::vector<std::string>{"0m", "1m", "2m", "3m"}));
  EXPECT_EQ(coins.values, (std::vector<std::string>{"0", "1", "2", "3"}));
  // Measured between the first two steps, as the gap from index 0 would include the delay and the
  // counts that come before.
  EXPECT_EQ(distance.frames[2] - distance.frames[1], 1);
  EXPECT_EQ(coins.frames[2] - coins.frames[1], 2);
  EXPECT_EQ(coins.frames[3] - coins.frames[2], 2);
  // The balance before this run's coins were added.
  EXPECT_EQ(TextOf(gameOver->totalCoins), "500");
  EXPECT_TRUE(TempData::HasSeenDeathScreenThisRun);
}

// The step grows with the total, so the length stays about the same: 12,000 in 40 frames is about
// 300 a frame. Coins need as many steps at two frames each, hence about 80. The score's fraction
// is dropped, not rounded: 54321.7 ends at "54,321".
TEST_F(GameOverTallyTest, BigTotalsTakeAboutTwoThirdsOfASecondEach) {
  ShowWith(54321.7f, 12000, 900);
  RunTally();
  EXPECT_EQ(score.values.back(), "54,321");
  EXPECT_EQ(distance.values.back(), "12,000m");
  EXPECT_EQ(coins.values.back(), "900");
  const int scoreFrames = score.frames.back() - score.frames[1];
  const int distanceFrames = distance.frames.back() - distance.frames[1];
  const int coinFrames = coins.frames.back() - coins.frames[1];
  EXPECT_NEAR(scoreFrames, 40, 2);
  EXPECT_NEAR(distanceFrames, 40, 2);
  EXPECT_NEAR(coinFrames, 80, 4);
}

// Each gap runs from the score's final value to the first distance step. The plain run is the
// baseline, so the differences leave just the pause being measured.
TEST_F(GameOverTallyTest, ANewBestPausesBeforeTheDistanceButNotWhileTheGameIsPaused) {
  const auto gapAfterScore = [&](bool newBest, int pausedFrames) {
    // Emptied so that front, back and at(1) refer to this showing alone.
    score = distance = coins = {};
    // With the flag still set from the previous showing, the popup would skip its tally.
    TempData::HasSeenDeathScreenThisRun = false;
    manager->PopMenu(false);
    ShowWith(500.0f, 300, 0, newBest);
    int scoreDone = 0;
    RunTally(kDt, [&](int frame) {
      // The callback sees the previous frame's label, so this is the frame after the total
      // appeared.
      if (!scoreDone && !score.values.empty() && score.values.back() == "500") scoreDone = frame;
      // Holds for exactly pausedFrames frames: with scoreDone at 50 and 30 paused frames, frames
      // 50 to 79 are paused and 80 is back in Death.
      const bool paused = scoreDone && frame < scoreDone + pausedFrames;
      TempData::GameState = paused ? GameState::Pause : GameState::Death;
    });
    return distance.frames.at(1) - score.frames.back();
  };
  const int plain = gapAfterScore(false, 0);
  EXPECT_LE(plain, 1);
  EXPECT_FALSE(gameOver->newBestLabel->activeSelf());

  const int celebrated = gapAfterScore(true, 0);
  EXPECT_NEAR(celebrated - plain, 36, 2);  // 0.6 s
  EXPECT_TRUE(gameOver->newBestLabel->activeSelf());

  const int paused = gapAfterScore(true, 30);
  // The 0.6 s does not run down during the pause, so all 30 paused frames are added to the gap.
  EXPECT_NEAR(paused - celebrated, 30, 2);
}

TEST_F(GameOverTallyTest, ASecondShowingSkipsTheTallyButStillCountsARun) {
  SaveData::SetCoins(80);
  ShowWith(1234.0f, 2500, 30);
  RunTally();
  EXPECT_EQ(SaveData::TotalRuns(), 1);
  EXPECT_EQ(TextOf(gameOver->totalCoins), "50");
  manager->PopMenu(false);
  // A changed balance shows that the label is kept from the first showing: it stays at 80 - 30 =
  // 50, where a fresh calculation would give 969.
  SaveData::SetCoins(999);
  manager->DisplayLevelEndMenu();
  EXPECT_EQ(SaveData::TotalRuns(), 2);
  // The raw key reads as missing, so the count has to be read through SaveData.
  EXPECT_EQ(store.GetInt("TotalRuns", -1), -1) << "a secure value, stored scrambled";
  EXPECT_FALSE(gameOver->IsTallying());
  EXPECT_EQ(TextOf(gameOver->ScoreValueText), "1,234");
  EXPECT_EQ(TextOf(gameOver->DistanceValueText), "2,500m");
  EXPECT_EQ(TextOf(gameOver->CoinsValueText), "30");
  EXPECT_EQ(TextOf(gameOver->totalCoins), "50");
}

// ---------------------------------------------------------------------------
// From a crash in a run, through the menu manager's stack

class GameOverFlowTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    PlayRun();
    // A failed ASSERT in PlayRun returns from PlayRun only; without this check the crash would be
    // staged on a run that did not start.
    if (HasFatalFailure()) return;
    CrashToRevive();
  }

  // Declines the revive with this run's values.
  void EndRun(float runScore, int runCoins) {
    // The wait comes before the values are set, so no frame is stepped between setting them and
    // the press that ends the run.
    Seconds(0.4f);
    TempData::ScoreThisRun = runScore;
    TempData::CoinsCollectedOnRun = runCoins;
    ASSERT_TRUE(Press("DeclineButton"));
    ASSERT_EQ(Stack(), (std::vector<IMenu*>{main, hud, gameOver}));
  }
};

// The records are checked before another frame is stepped. The best is kept as a whole number,
// 75.5 becoming 75, and the 12 coins are already in the balance of 112, while the popup still
// shows the 100 from before the run.
TEST_F(GameOverFlowTest, TheRunsBestsAreRecordedAndFlaggedBeforeTheTally) {
  SaveData::SetBestScore(40.0f);
  SaveData::SetCoins(100);
  EndRun(75.5f, 12);
  EXPECT_FALSE(hud->IsPanelShowing());
  EXPECT_TRUE(gameOver->IsPanelShowing());
  EXPECT_EQ(SaveData::BestScore(), 75.0f);
  EXPECT_TRUE(TempData::HitHighscore);
  EXPECT_EQ(SaveData::MostCoins(), 12);
  EXPECT_EQ(SaveData::Coins(), 112);
  EXPECT_EQ(store.GetInt("Coins", -1), 112);
  ASSERT_TRUE(FramesUntil([&] { return !gameOver->IsTallying(); }, 400));
  EXPECT_TRUE(gameOver->newBestLabel->activeSelf());
  EXPECT_EQ(TextOf(gameOver->ScoreValueText), "75");
  EXPECT_EQ(TextOf(gameOver->CoinsValueText), "12");
  EXPECT_EQ(TextOf(gameOver->totalCoins), "100");
}

// A run of each kind, from its start: the option is read when the run starts.
class GameOverRunKindTest : public GameOverFlowTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // Saved too: a run's start reads the options from the store.
    SaveData::SetRelaxedSpeed(GetParam());
    TempData::OptionRelaxedSpeed = GetParam();
    PlayRun();
    if (HasFatalFailure()) return;
    CrashToRevive();
  }
};

TEST_P(GameOverRunKindTest, TheRunIsMarkedByItsKindAndShowsItsOwnBest) {
  const bool relaxed = GetParam();
  SaveData::SetBestScore(5000.0f);
  SaveData::SetBestScoreRelaxed(300.0f);
  // Turned over mid-run, the option waits for the next run.
  TempData::OptionRelaxedSpeed = !relaxed;
  EndRun(400.0f, 0);
  ASSERT_TRUE(FramesUntil([&] { return !gameOver->IsTallying(); }, 400));
  ASSERT_NE(gameOver->relaxedLabel, nullptr);
  EXPECT_EQ(gameOver->relaxedLabel->activeSelf(), relaxed);
  EXPECT_EQ(gameOver->newBestLabel->activeSelf(), relaxed);
  EXPECT_EQ(TextOf(gameOver->bestValueText), relaxed ? "400" : "5,000");
  EXPECT_FLOAT_EQ(SaveData::BestScore(), 5000.0f);
  EXPECT_FLOAT_EQ(SaveData::BestScoreRelaxed(), relaxed ? 400.0f : 300.0f);
  ASSERT_FALSE(player->rides().empty());
  EXPECT_EQ(player->rides().back().relaxed, relaxed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameOverRunKindTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& kind) {
                           return kind.param ? "Relaxed" : "Normal";
                         });

TEST_F(GameOverFlowTest, PlayAgainPopsBackToTheHudAndStartsANewRun) {
  EndRun(10.0f, 0);
  Seconds(0.5f);  // mid-tally
  ASSERT_TRUE(gameOver->IsTallying());
  ASSERT_TRUE(Press("PlayButton"));
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main, hud}));
  EXPECT_TRUE(hud->IsPanelShowing());
  EXPECT_FALSE(gameOver->IsPanelShowing());
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  EXPECT_EQ(TempData::DistanceThisRun, 0);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);

  // The old tally was cut short: this run's end gets one of its own.
  Seconds(2.0f);
  // A tally left running behind the new run would have set this flag within the two seconds.
  EXPECT_FALSE(TempData::HasSeenDeathScreenThisRun);
  ClearTrack();
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TextOf(revive->GemsCostText), "100");  // a new run, a new price
  EndRun(20.0f, 0);
  EXPECT_TRUE(gameOver->IsTallying());
  // Both showings count, including the one whose tally was cut short.
  EXPECT_EQ(SaveData::TotalRuns(), 2);
}

TEST_F(GameOverFlowTest, HomeAndTheBackKeyEndTheRunAtTheMainMenu) {
  EndRun(10.0f, 0);
  ASSERT_TRUE(Press("HomeButton"));
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main}));
  EXPECT_TRUE(main->IsPanelShowing());
  EXPECT_FALSE(gameOver->IsPanelShowing());
  EXPECT_EQ(TempData::GameState, GameState::MainMenu);

  manager->PlayGame();
  // The run opens with a cutscene, which has to be over before the crash is staged.
  ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 240));
  ClearTrack();
  CrashToRevive();
  ASSERT_FALSE(HasFatalFailure());
  EndRun(10.0f, 0);
  BackKey();
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main}));
  EXPECT_EQ(TempData::GameState, GameState::MainMenu);
}

// The select takes the popup's place on the stack. The HUD stays beneath it, hidden, so that
// popping the select leads straight into a run.
TEST_F(GameOverFlowTest, TheCharactersButtonLeavesTheHudBeneathTheSelect) {
  IMenu* select = manager->m_MenuDinosaursSelect;
  ASSERT_TRUE(select) << "the scene's character select";
  EndRun(10.0f, 0);
  ASSERT_TRUE(Press("CharactersButton"));
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main, hud, select}));
  EXPECT_FALSE(hud->IsPanelShowing());
  EXPECT_FALSE(gameOver->IsPanelShowing());
  EXPECT_TRUE(select->IsPanelShowing());
  EXPECT_EQ(TempData::GameState, GameState::MainMenu);

  // Riding from there: the select pops back to the HUD, which the new run keeps.
  ASSERT_TRUE(Press("EquipButton"));
  // The select leaves only once its hide wait is over, so the stack is read just after that time.
  Seconds(IMenu::TWEEN_POSITION_TIME + 0.1f);
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main, hud}));
  EXPECT_TRUE(hud->IsPanelShowing());
  EXPECT_EQ(TempData::GameState, GameState::Playing);
}

TEST_F(GameOverFlowTest, WithoutACharacterSelectTheCharactersButtonGoesHome) {
  // Cleared before the run ends. With no select to show, the button also pops the HUD and leaves
  // the main menu alone on the stack.
  manager->m_MenuDinosaursSelect = nullptr;
  EndRun(10.0f, 0);
  ASSERT_TRUE(Press("CharactersButton"));
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main}));
}

// The export button shows only where someone exports, and a press exports once.
struct CountingExport final : IRunExport {
  void ExportLastRun() override { ++exports; }
  int exports = 0;
};

class GameOverExportTest : public GameOverFlowTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    GameOverPopUp::SetRunExport(GetParam() ? &exporter : nullptr);
    GameOverFlowTest::SetUp();
  }
  void TearDown() override {
    GameOverPopUp::SetRunExport(nullptr);
    GameOverFlowTest::TearDown();
  }
  CountingExport exporter;
};

TEST_P(GameOverExportTest, TheExportButtonShowsOnlyWithAnExporterAndExportsOnce) {
  EndRun(10.0f, 0);
  ASSERT_TRUE(FramesUntil([&] { return !gameOver->IsTallying(); }, 600));
  EXPECT_EQ(Press("ExportButton"), GetParam());
  EXPECT_EQ(exporter.exports, GetParam() ? 1 : 0);
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{main, hud, gameOver}));  // the popup stays
}

INSTANTIATE_TEST_SUITE_P(GameOverFlowTest, GameOverExportTest, testing::Bool());

}  // namespace
