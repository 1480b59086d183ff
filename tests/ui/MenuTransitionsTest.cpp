// Every move of the menu stack, from the screen on top and what the player
// does there to the stack it leaves and the game state it sets.
#include "MenuFixture.hpp"

#include <ostream>

namespace {

using Action = void (*)(MenuFixture&);

// Drives the menus of a booted scene and checks which screens stay on the stack, bottom first, and
// which game state and pause flag go with them. A table holds the single moves: a row lists the
// steps that reach a screen, the step under test and the outcome, and one parameterised test plays
// each row from its own boot. The tests after it cover what a row cannot hold, such as timing,
// dialogs, focus, saved coins and whole runs with the shipped popups. BootMenus has to come before
// any step, since the steps act on the menus it sets up.
struct Transition {
  const char* name;
  std::vector<Action> reach;  // from the booted main menu to the top screen
  Action trigger;
  std::vector<std::string> stack;
  GameState state;
  bool paused;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Transition. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

// Steps, as the screens' buttons and the run drive them.
namespace steps {
void Play(MenuFixture& f) { f.Play(); }
// An ASSERT leaves only the function it stands in, so a missing button ends this step but not the
// test. A caller that wants to stop there has to look at HasFatalFailure afterwards, as the table
// test does.
void Characters(MenuFixture& f) {
  ASSERT_TRUE(f.Press("CharactersButton"));
  f.PastHideWait();
}
void Pause(MenuFixture& f) { f.PauseRun(); }
void Resume(MenuFixture& f) {
  ASSERT_TRUE(f.Press("ResumeButton"));
  f.PastHideWait();
}
// The button alone does not leave the run: it raises a question, which is answered one Step after
// the press.
void LeaveRun(MenuFixture& f) {
  ASSERT_TRUE(f.Press("MainMenuButton"));
  f.Step();
  f.Answer(MessageBoxResponse::YES);
  f.PastHideWait();
}
void Crash(MenuFixture& f) { f.Crash(); }
void Revived(MenuFixture& f) { f.menus->PopMenu(); }
void Decline(MenuFixture& f) { f.Decline(); }
// The game-over popup's three buttons and the character select's two.
void GameOverPlay(MenuFixture& f) {
  TempData::ResetData();
  f.menus->EndGame();
  // The popup comes off before the restart: MainMenu, HUD, GameOver becomes MainMenu, HUD, and the
  // stack must still be just that once the new run plays.
  f.menus->PopMenu();
  f.menus->RestartGame();
}
void GameOverHome(MenuFixture& f) {
  f.menus->EndGame();
  // No pop is needed first, as the clear takes off the popup and the HUD under it together.
  f.menus->ClearToMainMenu();
}
void GameOverCharacters(MenuFixture& f) {
  f.menus->EndGame();
  // Only the popup is popped, so the select opens above the HUD and the stack has three screens,
  // where the same select opened from the main menu makes two.
  f.menus->PopMenu();
  f.menus->DisplayDinosaurSelect();
}
void SelectBack(MenuFixture& f) { f.menus->ClearToMainMenu(); }
// Serves both ways into the select. From the main menu the pop leaves MainMenu alone and play adds
// the HUD; after a game over the pop already uncovers the HUD. Both must end as kRun.
void SelectPlay(MenuFixture& f) {
  f.menus->PopMenu();
  f.menus->PlayGame();
}
// The table test calls the trigger without a null check, so the row that looks at the bare boot
// needs a real function.
void Nothing(MenuFixture& /*f*/) {}
}  // namespace steps

// WithParamInterface adds only GetParam. TestWithParam would bring in a second testing::Test
// beside the one MenuFixture already has.
class MenuTransitions : public MenuFixture, public testing::WithParamInterface<Transition> {};

// These two must stay above kTransitions: objects of one file are built in the order of their
// definitions, and the table copies both vectors while it is built.
const std::vector<std::string> kMain{"MainMenu"};
const std::vector<std::string> kRun{"MainMenu", "HUD"};

// For example, ReviveDeclined plays Play (MainMenu, HUD), then Crash (Revive on top), and its
// trigger Decline must put GameOver in the place of Revive and set Death. A row's reach can be
// checked against the rows that end where it starts.
const Transition kTransitions[] = {
    {"Start", {}, &steps::Nothing, kMain, GameState::MainMenu, false},
    {"MainTapToPlay", {}, &steps::Play, kRun, GameState::Playing, false},
    {"MainCharacters", {}, &steps::Characters, {"MainMenu", "Select"}, GameState::MainMenu, false},
    {"SelectBack", {&steps::Characters}, &steps::SelectBack, kMain, GameState::MainMenu, false},
    {"SelectPlay", {&steps::Characters}, &steps::SelectPlay, kRun, GameState::Playing, false},
    {"HudPause", {&steps::Play}, &steps::Pause, {"MainMenu", "HUD", "PauseMenu"}, GameState::Pause, true},
    // The pause lasts until the HUD's countdown is over.
    {"PauseResume", {&steps::Play, &steps::Pause}, &steps::Resume, kRun, GameState::Pause, true},
    // The pause flag waits for the next run's play to clear it.
    {"PauseLeave", {&steps::Play, &steps::Pause}, &steps::LeaveRun, kMain, GameState::MainMenu, true},
    {"HudReviveOffer",
     {&steps::Play},
     &steps::Crash,
     {"MainMenu", "HUD", "Revive"},
     GameState::Playing,
     false},
    {"ReviveTaken", {&steps::Play, &steps::Crash}, &steps::Revived, kRun, GameState::Playing, false},
    {"ReviveDeclined",
     {&steps::Play, &steps::Crash},
     &steps::Decline,
     {"MainMenu", "HUD", "GameOver"},
     GameState::Death,
     false},
    {"GameOverPlay",
     {&steps::Play, &steps::Crash, &steps::Decline},
     &steps::GameOverPlay,
     kRun,
     GameState::Playing,
     false},
    {"GameOverHome",
     {&steps::Play, &steps::Crash, &steps::Decline},
     &steps::GameOverHome,
     kMain,
     GameState::MainMenu,
     false},
    {"GameOverCharacters",
     {&steps::Play, &steps::Crash, &steps::Decline},
     &steps::GameOverCharacters,
     {"MainMenu", "HUD", "Select"},
     GameState::MainMenu,
     false},
    // The HUD comes back with the pop; play finds it on top and pushes nothing.
    {"SelectFromGameOverPlay",
     {&steps::Play, &steps::Crash, &steps::Decline, &steps::GameOverCharacters},
     &steps::SelectPlay,
     kRun,
     GameState::Playing,
     false},
};

TEST_P(MenuTransitions, LeaveTheStackAndStateTheTableSays) {
  const Transition& t = GetParam();
  BootMenus();
  ASSERT_FALSE(HasFatalFailure());
  for (Action step : t.reach) {
    step(*this);
    // Stops at the step that failed; playing on from the wrong screen would only bury the cause
    // under later failures.
    ASSERT_FALSE(HasFatalFailure());
  }
  t.trigger(*this);
  ASSERT_FALSE(HasFatalFailure());
  // From here on EXPECT is used, so one run reports a wrong stack, state and flag together.
  EXPECT_EQ(Stack(), t.stack);
  EXPECT_EQ(TempData::GameState, t.state);
  EXPECT_EQ(TempData::IsPaused, t.paused);
  ExpectOnlyTopShowing();
  EXPECT_FALSE(engine::Application::quitRequested());
}

// The row's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores; GoogleTest refuses others.
INSTANTIATE_TEST_SUITE_P(Table, MenuTransitions, testing::ValuesIn(kTransitions),
                         [](const testing::TestParamInfo<Transition>& param) { return param.param.name; });

TEST_F(MenuFixture, QuitConfirmedOnTheMainMenuEmptiesTheStackAndQuits) {
  BootMenus();
  Key(engine::KeyCode::Escape);
  Frames(1);
  Answer(MessageBoxResponse::YES);
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_FALSE(main->IsPanelShowing());
  // With nothing left the back key goes nowhere.
  Key(engine::KeyCode::Escape);
  Frames(1);
  EXPECT_FALSE(AlertBox::IsShowingDialog());
}

TEST_F(MenuFixture, ThePauseCountdownEndsThePauseAfterThreeDigits) {
  BootMenus();
  Play();
  PauseRun();
  ASSERT_TRUE(Press("ResumeButton"));
  // Short enough to fall inside the hide wait, so the pause menu must still be on top and the
  // countdown not yet begun.
  Seconds(0.3f);
  EXPECT_EQ(menus->TopMenu(), pause) << "the hide wait comes first";
  PastHideWait();
  ASSERT_EQ(menus->TopMenu(), hud);
  ASSERT_TRUE(hud->IsCountingDown());
  EXPECT_EQ(hud->ResumeCountdownLabelText->text, "3");
  EXPECT_FALSE(hud->pauseButton->sceneObject().activeSelf());
  // The looks come 0.75, 1.45 and 2.15 seconds after the 3 was seen: one within the 2, one within
  // the 1 and one past the end. A change to the length of a digit has to keep them there.
  Seconds(0.75f);
  EXPECT_EQ(hud->ResumeCountdownLabelText->text, "2");
  Seconds(0.7f);
  EXPECT_EQ(hud->ResumeCountdownLabelText->text, "1");
  // The pause holds through the last digit; only the end of the countdown sets Playing.
  EXPECT_EQ(TempData::GameState, GameState::Pause);
  Seconds(0.7f);
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  EXPECT_FALSE(TempData::IsPaused);
  EXPECT_FALSE(hud->ResumeCountdownLabelText->sceneObject().activeSelf());
  // The run had covered less than 20: the button stays hidden.
  EXPECT_FALSE(hud->pauseButton->sceneObject().activeSelf());
  EXPECT_EQ(audio.last(), "ResumeAll");
}

TEST_F(MenuFixture, WithReducedMotionEachCountdownDigitFadesOutSooner) {
  BootMenus();
  Play();
  // Indexed by the bool itself: 0 counts the full fade, 1 the reduced one.
  int framesShown[2] = {};
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    TempData::OptionReducedMotion = reduced;
    PauseRun();
    ASSERT_TRUE(Press("ResumeButton"));
    ASSERT_TRUE(FramesUntil([&] { return hud->IsCountingDown(); }, 60));
    // A reference, so the loop below reads the label's current text and colour in each frame.
    const engine::Text& digit = *hud->ResumeCountdownLabelText;
    ASSERT_EQ(digit.text, "3");
    int& frames = framesShown[reduced];
    // Counts the frames in which the 3 can still be seen. The change to the next digit ends the
    // count too, and the cap of 60 keeps a fade that never ends from hanging the test.
    while (digit.color.a > 0.0f && digit.text == "3" && frames < 60) {
      Frames(1);
      ++frames;
    }
    // Waits out the whole countdown, so that the second pass pauses a run that is playing again.
    ASSERT_TRUE(FramesUntil([&] { return !hud->IsCountingDown(); }, 240));
  }
  // Both hold for half a second; the reduced fade is the shorter.
  EXPECT_GE(framesShown[true], 30);
  // With the bounds around it: the full fade takes at most 41 frames, so the reduced one must lie
  // between 30 and 37.
  EXPECT_LE(framesShown[true], framesShown[false] - 4);
  EXPECT_LT(framesShown[false], 42);
}

TEST_F(MenuFixture, NothingOfTheRunMovesWhilePaused) {
  BootMenus();
  Play();
  ClearTrack();
  Frames(10);
  PauseRun();
  // The order counts: PauseAll is the last call but one and PauseMusic the last.
  EXPECT_EQ(audio.calls.end()[-2], "PauseAll");
  EXPECT_EQ(audio.last(), "PauseMusic");
  // Held by value, so it keeps the position at the pause for the comparison after two seconds.
  const engine::Vector3 at = player->PlayerTransform->position();
  const int distance = TempData::DistanceThisRun;
  Seconds(2.0f);
  EXPECT_EQ(player->PlayerTransform->position(), at);
  EXPECT_EQ(TempData::DistanceThisRun, distance);
  EXPECT_EQ(TempData::GameState, GameState::Pause);
}

TEST_F(MenuFixture, ResumeWithTheCoinPanelOpenOnlyClosesThePanel) {
  BootMenus();
  Play();
  PauseRun();
  pause->notEnoughCoinsMenu->SetActive(true);
  pause->BackButtonOnClick();
  // Waits although no hide is expected: a resume started by mistake would have reached the HUD by
  // now.
  PastHideWait();
  EXPECT_FALSE(pause->notEnoughCoinsMenu->activeSelf());
  EXPECT_EQ(menus->TopMenu(), pause);
  pause->BackButtonOnClick();
  PastHideWait();
  EXPECT_EQ(menus->TopMenu(), hud);
}

TEST_F(MenuFixture, SayingNoToLeavingTheRunKeepsItPaused) {
  BootMenus();
  Play();
  PauseRun();
  ASSERT_TRUE(Press("MainMenuButton"));
  Frames(1);
  Answer(MessageBoxResponse::NO);
  // Gives a wrongly started hide the time to finish, so that it would show in the stack.
  PastHideWait();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "HUD", "PauseMenu"}));
  EXPECT_EQ(TempData::GameState, GameState::Pause);
  EXPECT_TRUE(TempData::IsPaused);
  EXPECT_FALSE(AlertBox::IsShowingDialog());
}

// The 40 coins must vanish with the run: the saved total stays as it was, no run is counted and
// the run's own counter is back at 0.
TEST_F(MenuFixture, LeavingTheRunSavesNothingOfIt) {
  BootMenus();
  Play();
  const int coins = SaveData::Coins();
  TempData::CoinsCollectedOnRun = 40;
  PauseRun();
  steps::LeaveRun(*this);
  EXPECT_EQ(SaveData::Coins(), coins);
  EXPECT_EQ(SaveData::TotalRuns(), 0);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
}

TEST_F(MenuFixture, TapToPlayDuringTheCharactersHideIsIgnored) {
  BootMenus();
  ASSERT_TRUE(Press("CharactersButton"));
  // Two frames are well inside the hide, so the tap comes while the main menu is still on the
  // stack. Were it accepted, the state would change at once and a HUD would join the stack.
  Frames(2);
  main->TapToPlayOnClick();
  EXPECT_EQ(TempData::GameState, GameState::MainMenu);
  PastHideWait();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "Select"}));
}

TEST_F(MenuFixture, ADialogOpeningDuringARunPausesItOnTheNextFrames) {
  BootMenus();
  Play();
  AlertBox::Show("Video Advert", "No Video Available");
  // Show itself does not pause; the state changes only once frames have run.
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  Frames(2);
  EXPECT_EQ(menus->TopMenu(), pause);
  EXPECT_EQ(TempData::GameState, GameState::Pause);
  // The repeated requests of the frames that follow are ignored.
  Frames(5);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "HUD", "PauseMenu"}));
}

TEST_F(MenuFixture, LosingFocusInARunPausesIt) {
  BootMenus();
  Play();
  engine::Application::SetFocused(false);
  Frames(1);
  EXPECT_EQ(menus->TopMenu(), pause);
  EXPECT_TRUE(TempData::IsPaused);
  engine::Application::SetFocused(true);
  Frames(1);
  EXPECT_EQ(menus->TopMenu(), pause) << "coming back does not resume by itself";
}

TEST_F(MenuFixture, LosingFocusOnTheMainMenuChangesNothing) {
  BootMenus();
  engine::Application::SetFocused(false);
  Frames(1);
  EXPECT_EQ(Stack(), kMain);
  EXPECT_EQ(TempData::GameState, GameState::MainMenu);
}

TEST_F(MenuFixture, FromPlayToGameOverAndAnotherRun) {
  SaveData::SetCoins(500);
  BootMenus();
  Play();
  EXPECT_EQ(hud->_coinText->text, "0");
  // Only for the display, to see the thousands separator. It goes back to 30 before the crash, so
  // the store must hold 500 + 30 = 530.
  TempData::CoinsCollectedOnRun = 1234;
  menus->UpdateCoinDisplay();
  EXPECT_EQ(hud->_coinText->text, "1,234");
  TempData::CoinsCollectedOnRun = 30;
  Crash();
  Decline();
  // The run's coins are in the store once the game-over popup is up.
  EXPECT_EQ(store.GetInt("Coins", 0), 530);
  EXPECT_EQ(gameOver->shows, 1);
  EXPECT_EQ(menus->gameOvers(), 1);
  steps::GameOverPlay(*this);
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);
  // The new run rides.
  ClearTrack();
  // The distance is measured only after the opening cutscene, so the three seconds are all riding.
  ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 120));
  const int before = TempData::DistanceThisRun;
  Seconds(3.0f);
  EXPECT_GT(TempData::DistanceThisRun, before);
  EXPECT_EQ(Stack(), kRun);
}

TEST_F(MenuFixture, TheShippedPopupsCarryARunIntoTheNext) {
  BootMenus(/*tutorialDone=*/true, /*standIns=*/false);
  IMenu* revivePopup = menus->m_RevivePopUp;
  IMenu* gameOverPopup = menus->m_GameOverPopUp;
  ASSERT_TRUE(revivePopup && gameOverPopup);
  Play();
  ClearTrack();
  player->KillPlayer(false, nullptr, false);
  ASSERT_TRUE(FramesUntil([&] { return menus->TopMenu() == revivePopup; }, 240));
  // The revive popup ignores a decline while it opens, so an earlier press would be lost and the
  // wait below would run out.
  Seconds(0.4f);  // the offer opens
  ASSERT_TRUE(Press("DeclineButton"));
  ASSERT_TRUE(FramesUntil([&] { return menus->TopMenu() == gameOverPopup; }, 60));
  EXPECT_EQ(TempData::GameState, GameState::Death);
  EXPECT_EQ(SaveData::TotalRuns(), 1);
  ExpectOnlyTopShowing();
  ASSERT_TRUE(Press("PlayButton"));
  EXPECT_EQ(menus->MenuStack, (std::vector<IMenu*>{main, hud}));
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  ExpectOnlyTopShowing();
  // Home from the next game over: the main menu on a fresh track.
  ClearTrack();
  player->KillPlayer(false, nullptr, false);
  ASSERT_TRUE(FramesUntil([&] { return menus->TopMenu() == revivePopup; }, 240));
  Seconds(0.4f);
  Key(engine::KeyCode::Escape);
  ASSERT_TRUE(FramesUntil([&] { return menus->TopMenu() == gameOverPopup; }, 60));
  // The same key does two things in turn: the first press declined the offer, this one goes home
  // from the game over.
  Key(engine::KeyCode::Escape);
  EXPECT_EQ(menus->MenuStack, (std::vector<IMenu*>{main}));
  EXPECT_EQ(TempData::GameState, GameState::MainMenu);
  // Each of the two runs was counted once, at its game over; going home adds none.
  EXPECT_EQ(SaveData::TotalRuns(), 2);
}

}  // namespace
