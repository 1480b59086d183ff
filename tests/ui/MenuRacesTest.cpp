// Presses, keys and focus changes that land while a screen is on its way
// out or a countdown runs: each ends where a player expects, with no screen
// left showing under another and the game state the top screen implies.
#include "MenuFixture.hpp"

#include <ostream>

namespace {

using Action = void (*)(MenuFixture&);

// Steps of a player who does not wait for the menus: presses that may find
// nothing to press are tried, not required.
namespace steps {
void Play(MenuFixture& f) { f.Play(); }
void Pause(MenuFixture& f) { f.PauseRun(); }
void Tenth(MenuFixture& f) { f.Seconds(0.1f); }
void HalfSecond(MenuFixture& f) { f.Seconds(0.5f); }
void CountdownOver(MenuFixture& f) { f.Seconds(3.0f); }
void PastHide(MenuFixture& f) { f.PastHideWait(); }
void Resume(MenuFixture& f) { f.Press("ResumeButton"); }
void MainMenuButton(MenuFixture& f) {
  f.Press("MainMenuButton");
  f.Step();
}
void Yes(MenuFixture& f) {
  if (AlertBox::IsShowingDialog()) f.Press("YesButton");
}
void Characters(MenuFixture& f) { f.Press("CharactersButton"); }
void Escape(MenuFixture& f) { f.Key(engine::KeyCode::Escape); }
void LoseFocus(MenuFixture& f) {
  engine::Application::SetFocused(false);
  f.Step();
  engine::Application::SetFocused(true);
  f.Step();
}
void Unfocus(MenuFixture& f) {
  engine::Application::SetFocused(false);
  f.Step();
}
void Refocus(MenuFixture& f) {
  engine::Application::SetFocused(true);
  f.Step();
}
void TapToPlay(MenuFixture& f) { f.Press("TapToPlay"); }
// What leaving the run does once its question is answered.
void LeaveRun(MenuFixture& f) {
  f.menus->EndGame();
  f.menus->DisplayMainMenu();
}
}  // namespace steps

struct Race {
  const char* name;
  std::vector<Action> steps;
  std::vector<std::string> stack;
  GameState state;
  bool dialog;  // a question is still open at the end
};

void PrintTo(const Race& r, std::ostream* os) { *os << r.name; }

using namespace steps;
const std::vector<std::string> kMain{"MainMenu"};
const std::vector<std::string> kRun{"MainMenu", "HUD"};
const std::vector<std::string> kPaused{"MainMenu", "HUD", "PauseMenu"};

const Race kRaces[] = {
    // The leave question cannot open while resume's hide waits: the run
    // resumes, and no later "yes" leaves a countdown behind to restart it.
    {"LeaveDuringResumeHide",
     {&Play, &Pause, &Resume, &Tenth, &MainMenuButton, &HalfSecond, &Yes, &PastHide, &CountdownOver},
     kRun,
     GameState::Playing,
     false},
    {"LeavingCancelsTheCountdown",
     {&Play, &Pause, &Resume, &PastHide, &LeaveRun, &CountdownOver},
     kMain,
     GameState::MainMenu,
     false},
    // The main menu over a HUD still up, as the leave that raced a resume had.
    {"LeavingFromTheHudHidesIt", {&Play, &LeaveRun}, kMain, GameState::MainMenu, false},
    // The back key waits out the characters hide: no quit question opens
    // and the select comes up.
    {"EscapeDuringCharactersHide",
     {&Characters, &Tenth, &Escape, &HalfSecond, &Yes},
     {"MainMenu", "Select"},
     GameState::MainMenu,
     false},
    {"EscapeDuringResumeHide",
     {&Play, &Pause, &Resume, &Tenth, &Escape, &PastHide, &CountdownOver},
     kRun,
     GameState::Playing,
     false},
    // A focus loss at any moment of a run pauses it, the countdown included.
    {"FocusLostInCountdown",
     {&Play, &Pause, &Resume, &PastHide, &Tenth, &LoseFocus, &CountdownOver},
     kPaused,
     GameState::Pause,
     false},
    {"FocusLostInResumeHide",
     {&Play, &Pause, &Resume, &Tenth, &LoseFocus, &CountdownOver},
     kPaused,
     GameState::Pause,
     false},
    // A run that starts while the game has no focus waits for the player.
    {"RunStartedWithoutFocus", {&Unfocus, &TapToPlay, &HalfSecond}, kPaused, GameState::Pause, false},
    {"RunStartedWithoutFocusThenResumed",
     {&Unfocus, &TapToPlay, &HalfSecond, &Refocus, &Resume, &PastHide, &CountdownOver, &CountdownOver},
     kRun,
     GameState::Playing,
     false},
    {"FocusLostThenResumed",
     {&Play, &Pause, &Resume, &PastHide, &LoseFocus, &Resume, &PastHide, &CountdownOver},
     kRun,
     GameState::Playing,
     false},
};

class MenuRaces : public MenuFixture, public testing::WithParamInterface<Race> {};

TEST_P(MenuRaces, EndWhereThePlayerExpects) {
  const Race& r = GetParam();
  BootMenus();
  ASSERT_FALSE(HasFatalFailure());
  for (Action step : r.steps) {
    step(*this);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(Stack(), r.stack);
  EXPECT_EQ(TempData::GameState, r.state);
  EXPECT_EQ(AlertBox::IsShowingDialog(), r.dialog);
  ExpectOnlyTopShowingOfAll();
  EXPECT_FALSE(engine::Application::quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Table, MenuRaces, testing::ValuesIn(kRaces),
                         [](const testing::TestParamInfo<Race>& param) { return param.param.name; });

// The answer was quit, whatever opened over the main menu after the question.
TEST_F(MenuFixture, QuitConfirmedQuitsWhateverLiesOnTheMainMenu) {
  BootMenus();
  Key(engine::KeyCode::Escape);
  Step();
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  menus->DisplayDinosaurSelect();
  Answer(MessageBoxResponse::YES);
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_TRUE(Stack().empty());
  ExpectOnlyTopShowingOfAll();
}

}  // namespace
