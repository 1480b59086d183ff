// Keys on the menus: Enter and Space press the screen's main button, and the
// back key offers no way out where the platform has none.
#include "MenuFixture.hpp"

#include <ostream>

namespace {

using Action = void (*)(MenuFixture&);

namespace steps {
void Play(MenuFixture& f) { f.Play(); }
void Crash(MenuFixture& f) {
  f.Crash();
  f.Seconds(0.4f);  // the offer opens
}
void Decline(MenuFixture& f) {
  ASSERT_TRUE(f.Press("DeclineButton"));
  f.Seconds(1.0f);
  ASSERT_EQ(f.menus->TopMenu(), f.menus->m_GameOverPopUp);
}
void Characters(MenuFixture& f) {
  ASSERT_TRUE(f.Press("CharactersButton"));
  f.PastHideWait();
}
}  // namespace steps

struct MainKey {
  const char* name;
  std::vector<Action> reach;
  engine::KeyCode key;
  std::vector<std::string> stack;
  GameState state;
  int revives;
};

void PrintTo(const MainKey& k, std::ostream* os) { *os << k.name; }

using namespace steps;
using engine::KeyCode;
const std::vector<std::string> kRun{"MainMenu", "HUD"};

const MainKey kMainKeys[] = {
    {"MainMenuEnter", {}, KeyCode::Return, kRun, GameState::Playing, 0},
    {"MainMenuSpace", {}, KeyCode::Space, kRun, GameState::Playing, 0},
    {"GameOverEnterPlaysAgain", {&Play, &Crash, &Decline}, KeyCode::Return, kRun, GameState::Playing, 0},
    {"ReviveSpacePays", {&Play, &Crash}, KeyCode::Space, kRun, GameState::Playing, 1},
    // In a run Space is the rider's: it presses nothing of the HUD.
    {"HudSpacePressesNothing", {&Play}, KeyCode::Space, kRun, GameState::Playing, 0},
    // The character select has no main button.
    {"SelectEnterPressesNothing",
     {&Characters},
     KeyCode::Return,
     {"MainMenu", "MenuDinosaursSelect"},
     GameState::MainMenu,
     0},
};

class MenuMainKeys : public MenuFixture, public testing::WithParamInterface<MainKey> {};

TEST_P(MenuMainKeys, PressTheScreensMainButton) {
  const MainKey& k = GetParam();
  SaveData::SetCoins(100);
  BootMenus(/*tutorialDone=*/true, /*standIns=*/false);
  ASSERT_FALSE(HasFatalFailure());
  for (Action step : k.reach) {
    step(*this);
    ASSERT_FALSE(HasFatalFailure());
  }
  Key(k.key);
  Step();
  EXPECT_EQ(Stack(), k.stack);
  EXPECT_EQ(TempData::GameState, k.state);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, k.revives);
  EXPECT_FALSE(TempData::IsPaused);
  ExpectOnlyTopShowingOfAll();
}

INSTANTIATE_TEST_SUITE_P(Table, MenuMainKeys, testing::ValuesIn(kMainKeys),
                         [](const testing::TestParamInfo<MainKey>& param) { return param.param.name; });

TEST_F(MenuFixture, TheMainKeyWaitsForAnOpenDialog) {
  BootMenus();
  AlertBox::Show("Video Advert", "No Video Available");
  Step();
  Key(KeyCode::Return);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  EXPECT_EQ(TempData::GameState, GameState::MainMenu);
}

// A page cannot quit: nothing asks, and every way leaves a menu to play from.
TEST_F(MenuFixture, WhereThePlatformCannotQuitTheMainMenuOffersNoWayOut) {
  engine::Application::SetCanQuit(false);
  BootMenus();
  Key(KeyCode::Escape);
  Step();
  EXPECT_FALSE(AlertBox::IsShowingDialog());
  // Popping the last screen puts the main menu back.
  menus->PopMenu();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  EXPECT_TRUE(main->IsPanelShowing());
  menus->QuitGame();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  EXPECT_FALSE(engine::Application::quitRequested());
  // Leaving a run still asks, and still leads home.
  Play();
  PauseRun();
  ASSERT_TRUE(Press("MainMenuButton"));
  Step();
  Answer(MessageBoxResponse::YES);
  PastHideWait();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  Play();
  EXPECT_EQ(TempData::GameState, GameState::Playing);
}

}  // namespace
