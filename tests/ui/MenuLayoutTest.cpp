// The shipped menu layouts: thumb-sized, spaced targets, and every widget a
// screen names is there.
#include "MenuFixture.hpp"

#include "engine/scene/Template.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/WidgetLayout.hpp"
#include "ui/ButtonSoundController.hpp"
#include "ui/MenuTopBar.hpp"

namespace {

// Checks menu screens in two ways: as bare templates and inside a booted game scene. The
// parameterized suite loads one layout per case and runs the layout validator on its root, with no
// call to BootMenus. The two fixture tests boot the menus first, because they read button
// components and the pointers that the live screens hold.
class MenuLayout : public MenuFixture, public testing::WithParamInterface<const char*> {};

TEST_P(MenuLayout, TargetsAreLargeAndApart) {
  const auto layout = engine::Resources::LoadTemplate(GetParam());
  ASSERT_TRUE(layout);
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the
  // problems found.
  EXPECT_EQ(engine::WidgetLayout::Validate(layout->root()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         testing::Values("UI/TopBar", "UI/MainMenu", "UI/HUD", "UI/PauseMenu", "UI/AlertBox",
                                         "UI/OptionsMenu"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           // Drops the three characters of "UI/", so "UI/HUD" runs as "HUD";
                           // googletest allows no slash in a case name.
                           return std::string(param.param).substr(3);
                         });

// No button of the menus plays a sound of its own, so each makes the click.
TEST_F(MenuFixture, EveryButtonOfEveryScreenClicks) {
  BootMenus(/*tutorialDone=*/true, /*standIns=*/false);
  const engine::Component* screens[] = {main,
                                        hud,
                                        pause,
                                        alert,
                                        menus->m_GameOverPopUp,
                                        menus->m_RevivePopUp,
                                        menus->m_MenuNotEnoughCoins,
                                        menus->m_MenuDinosaursSelect};
  for (const engine::Component* screen : screens) {
    ASSERT_TRUE(screen);
    std::vector<engine::Button*> buttons;
    // Screens other than the top one are hidden after boot, so their inactive buttons must be
    // collected too.
    screen->sceneObject().GetComponentsInChildren(buttons, /*includeInactive=*/true);
    // Without this, a screen with no buttons would pass the loop below unchecked.
    EXPECT_FALSE(buttons.empty()) << screen->sceneObject().name();
    for (const engine::Button* button : buttons) {
      const auto* sound = button->sceneObject().GetComponent<ButtonSoundController>();
      EXPECT_TRUE(sound && sound->ButtonType == ButtonSoundController::BUTTON_TYPE::STANDARD_BUTTON)
          << screen->sceneObject().name() << ": " << button->sceneObject().name();
    }
  }
}

TEST_F(MenuFixture, TheScreensFindEveryWidgetTheyName) {
  BootMenus();
  EXPECT_TRUE(main->playButton && main->charactersButton && main->SoundToggle && main->bottomPanel &&
              main->dailyButton && main->dailyInfo);
  EXPECT_NE(main->DinosaursManager, nullptr);
  EXPECT_TRUE(hud->_scoreText && hud->_coinText && hud->StaminaBarPanel && hud->pauseButton &&
              hud->ResumeCountdownLabelText);
  EXPECT_TRUE(pause->resumeButton && pause->mainMenuButton && pause->notEnoughCoinsMenu);
  EXPECT_TRUE(alert->CanShow() && alert->titleLabelText);
  const MenuTopBar* bar = scene.FindObjectOfType<MenuTopBar>(true);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->panel && bar->coinsTxt);
  for (IMenu* screen : std::vector<IMenu*>{main, hud, pause}) {
    EXPECT_EQ(screen->topBar, bar) << screen->sceneObject().name();
    EXPECT_NE(screen->Panel, nullptr) << screen->sceneObject().name();
  }
  // Created after the boot, so the count covers the one frame stepped next.
  engine::CapturingLogSink log;
  Frames(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
