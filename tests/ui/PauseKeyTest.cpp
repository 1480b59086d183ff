// The Pause key (a pad's Start) pauses a run and does nothing elsewhere: it
// is not a second back key that would offer to quit from the main menu.
#include "MenuFixture.hpp"

namespace {

TEST_F(MenuFixture, ThePauseKeyPausesARunAndNothingElse) {
  BootMenus();
  Key(engine::KeyCode::Pause);
  Frames(1);
  EXPECT_FALSE(AlertBox::IsShowingDialog());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));

  Play();
  Key(engine::KeyCode::Pause);
  EXPECT_EQ(menus->TopMenu(), pause);
  EXPECT_EQ(TempData::GameState, GameState::Pause);
  // Pressed again on the pause menu it neither resumes nor stacks a second pause.
  Key(engine::KeyCode::Pause);
  PastHideWait();
  EXPECT_EQ(menus->TopMenu(), pause);
  EXPECT_EQ(TempData::GameState, GameState::Pause);
}

}  // namespace
