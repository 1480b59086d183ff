// The stack's own rules: pushes and pops, what each shows and hides, the
// music each screen asks for, the back key on every screen, purchases and
// the coin strip.
#include "MenuFixture.hpp"

#include "engine/widgets/Toggle.hpp"
#include "ui/IdleDinosaursManager.hpp"
#include "ui/MenuTopBar.hpp"

#include <ostream>

namespace {

// The tests act on the booted menus through the manager, a press or a key, then check the stack
// from bottom to top along with the panels showing, the recorded audio calls and the game state.
// The select screen counts its shows, hides and back requests, which tells a real change of screen
// from a call that did nothing. BackKey runs its tests once with Escape and once with P, and
// Purchase runs over a table of balances and prices. Saved values that should hold from the start
// are set before BootMenus.
TEST_F(MenuFixture, PushingTheTopScreenAgainOnlySavesTheCoins) {
  BootMenus();
  menus->DisplayDinosaurSelect();
  SaveData::SetCoins(SaveData::Coins() + 70);  // a gain waits for a save
  // Read after the gain, which is still only in memory. The push must therefore raise the stored
  // figure by exactly 70, while the show and hide counts stay put.
  const int stored = store.GetInt("Coins", 0);
  const int shows = select->shows;
  menus->PushMenu(select);
  EXPECT_EQ(store.GetInt("Coins", 0), stored + 70);
  EXPECT_EQ(select->shows, shows);
  EXPECT_EQ(select->hides, 0);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "Select"}));
}

TEST_F(MenuFixture, APopWithoutShowingLeavesTheNewTopHidden) {
  BootMenus();
  // Makes select a screen without music, so that showing it is heard as "PauseMusic" and a pop
  // that leaves it hidden can be told by the silence.
  select->ShouldPlayMusic = false;
  menus->DisplayDinosaurSelect();
  menus->PushMenu(gameOver);
  // The two pushes may have recorded calls of their own; from here on the list holds only what the
  // pop does.
  audio.calls.clear();
  menus->PopMenu(false);
  EXPECT_FALSE(select->IsPanelShowing());
  EXPECT_TRUE(audio.calls.empty());
  menus->PushMenu(gameOver);
  menus->PopMenu();
  EXPECT_TRUE(select->IsPanelShowing());
  EXPECT_EQ(audio.last(), "PauseMusic");
  // This pop uncovers the main menu, which wants its music back.
  menus->PopMenu();
  EXPECT_EQ(audio.last(), "ResumeMusic");
}

TEST_F(MenuFixture, TheGameOverPopupTakesTheReviveOffersPlaceOverTheHiddenHud) {
  BootMenus();
  Play();
  Crash();
  menus->OnGameOverMenuShow();
  // The revive offer is replaced, not buried, so the single pop below leads straight to the HUD.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "HUD", "GameOver"}));
  EXPECT_FALSE(hud->IsPanelShowing());
  EXPECT_FALSE(revive->IsPanelShowing());
  menus->PopMenu();
  EXPECT_TRUE(hud->IsPanelShowing());
}

TEST_F(MenuFixture, PoppingAnEmptyStackDoesNothing) {
  BootMenus();
  menus->MenuStack.clear();
  // Both kinds of pop must cope with having no screen to remove, and an empty stack must not count
  // as a wish to quit.
  menus->PopMenu();
  menus->PopMenu(false);
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(MenuFixture, WithoutAReviveScreenTheOfferIsDeclined) {
  BootMenus();
  // With no screen to make the offer, the crash has to run on to Death and the game over popup by
  // itself, with nobody there to decline.
  menus->m_RevivePopUp = nullptr;
  Play();
  ClearTrack();
  player->KillPlayer(false, nullptr, false);
  // Death comes some frames after KillPlayer. The limit makes a run that stays waiting for an
  // answer fail instead of hanging.
  ASSERT_TRUE(FramesUntil([] { return TempData::GameState == GameState::Death; }, 240));
  EXPECT_EQ(menus->TopMenu(), gameOver);
}

TEST_F(MenuFixture, ResumeGameActsOnlyWhilePaused) {
  BootMenus();
  Play();
  // The run is playing, so this must neither change the stack nor start a countdown.
  menus->ResumeGame();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "HUD"}));
  EXPECT_FALSE(hud->IsCountingDown());
  PauseRun();
  menus->ResumeGame();
  // Called directly, ResumeGame has the HUD on top at once. The wait for the pause menu's hide
  // belongs to the way through its button or the back key.
  EXPECT_EQ(menus->TopMenu(), hud);
  EXPECT_TRUE(hud->IsCountingDown());
}

TEST_F(MenuFixture, PlayReloadsTheOptions) {
  SaveData::SetSensitivity(0.8f);
  SaveData::SetMusic(0.25f);
  BootMenus();
  EXPECT_FLOAT_EQ(TempData::OptionSensitivity, 0.8f);
  // Changed after boot, when the options were already loaded once; Play has to bring the new
  // values into TempData.
  SaveData::SetSensitivity(0.3f);
  SaveData::SetSound(0.6f);
  Play();
  EXPECT_FLOAT_EQ(TempData::OptionSensitivity, 0.3f);
  EXPECT_FLOAT_EQ(TempData::OptionSoundVolume, 0.6f);
  // Not touched since boot, so the reload must give the same 0.25 again.
  EXPECT_FLOAT_EQ(TempData::OptionMusicVolume, 0.25f);
}

// ---------------------------------------------------------------------------
// The back key

struct BackKeyCase {
  const char* name;
  engine::KeyCode key;
};

void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.name; }

class BackKey : public MenuFixture, public testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, MainMenuAsksWhetherToQuitOnce) {
  BootMenus();
  // The box steps after the manager: the question is up in the same frame.
  Key(GetParam().key);
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  EXPECT_EQ(alert->currentMessage()->Title, "ARE YOU SURE?");
  EXPECT_EQ(alert->currentMessage()->MsgType, MessageBoxType::YES_NO);
  // A second press does not queue a second question.
  Key(GetParam().key);
  EXPECT_EQ(alert->queued(), 0u);
  // With Escape the second press has already answered the question, while P is no answer and
  // leaves it open, so here it is answered by hand.
  if (GetParam().key == engine::KeyCode::P) Answer(MessageBoxResponse::NO);
  Frames(1);
  EXPECT_FALSE(AlertBox::IsShowingDialog());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  EXPECT_TRUE(main->IsPanelShowing());
  EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_P(BackKey, HudPausesTheRun) {
  BootMenus();
  Play();
  Key(GetParam().key);
  EXPECT_EQ(menus->TopMenu(), pause);
  EXPECT_EQ(TempData::GameState, GameState::Pause);
}

TEST_P(BackKey, PauseMenuResumesAfterItsHide) {
  BootMenus();
  Play();
  PauseRun();
  Key(GetParam().key);
  // The resume waits for the pause menu's hide, so right after the key the pause menu is still on
  // top.
  EXPECT_EQ(menus->TopMenu(), pause);
  PastHideWait();
  EXPECT_EQ(menus->TopMenu(), hud);
  EXPECT_TRUE(hud->IsCountingDown());
  // Further presses during the countdown do not pause again.
  Key(GetParam().key);
  EXPECT_EQ(menus->TopMenu(), hud);
}

TEST_P(BackKey, GoesOnlyToTheDialogWhileOneIsUp) {
  BootMenus();
  Play();
  PauseRun();
  ASSERT_TRUE(Press("MainMenuButton"));
  // The box puts up its question in its own step, so a press needs a frame before the dialog
  // shows.
  Frames(1);
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  Key(GetParam().key);
  // Long enough for a resume to finish if the key had reached the pause menu as well; without the
  // wait the check below would pass too early.
  PastHideWait();
  EXPECT_EQ(menus->TopMenu(), pause);
  // Escape answers the dialog; P is no answer, and the dialog stays.
  EXPECT_EQ(AlertBox::IsShowingDialog(), GetParam().key == engine::KeyCode::P);
}

TEST_P(BackKey, OtherScreensGetTheRequest) {
  BootMenus();
  menus->DisplayDinosaurSelect();
  Key(GetParam().key);
  EXPECT_EQ(select->backs, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, BackKey,
                         testing::Values(BackKeyCase{"Escape", engine::KeyCode::Escape},
                                         BackKeyCase{"P", engine::KeyCode::P}),
                         [](const testing::TestParamInfo<BackKeyCase>& param) { return param.param.name; });

TEST_F(MenuFixture, TheDefaultBackRequestPopsAndWarns) {
  BootMenus();
  engine::SceneObject& o = scene.CreateObject("Plain");
  scene.CreateObject("Panel", &o.transform());
  // Overrides nothing, so the back key ends in IMenu's own OnBackButtonPressed, which pops the
  // screen and logs the warning.
  struct Plain final : engine::ComponentOf<Plain, IMenu> {};
  Plain& plain = o.AddComponent<Plain>();
  menus->PushMenu(&plain);
  engine::CapturingLogSink log;
  Key(engine::KeyCode::Escape);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  EXPECT_TRUE(log.Contains("IMenu: OnBackButtonPressed Not Implemented!!!"));
}

TEST_F(MenuFixture, TheUnprovidedOperationLogsAnError) {
  BootMenus();
  engine::CapturingLogSink log;
  // The call goes through the interface, whose own version logs the error under its name and
  // leaves the stack alone.
  static_cast<IMenuManager*>(menus)->DisplayEventMenu();
  EXPECT_TRUE(log.Contains("IMenuManager: DisplayEventMenu is not implemented"));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
}

// ---------------------------------------------------------------------------
// The main menu

TEST_F(MenuFixture, TheBottomPanelWaitsForTheTutorial) {
  BootMenus(/*tutorialDone=*/false);
  EXPECT_FALSE(main->bottomPanel->activeSelf());
  SaveData::SetCompletedTutorial(true);
  // Covering the main menu and clearing back to it shows it afresh, by which time the bottom panel
  // must follow the saved flag.
  menus->DisplayDinosaurSelect();
  menus->ClearToMainMenu();
  EXPECT_TRUE(main->bottomPanel->activeSelf());
}

TEST_F(MenuFixture, TheSoundToggleMutesEffectsMusicAndObstacles) {
  BootMenus();
  ASSERT_TRUE(main->SoundToggle->isOn());
  ASSERT_TRUE(Press("SoundToggle"));
  // Reading the last two calls needs at least two in the list. Effects are muted first and music
  // after them.
  ASSERT_GE(audio.calls.size(), 2u);
  EXPECT_EQ(audio.calls.end()[-2], "MuteSFX 10");
  EXPECT_EQ(audio.last(), "MuteMusic 10");
  // Shown again, it follows the saved choice without acting on it.
  menus->DisplayDinosaurSelect();
  menus->ClearToMainMenu();
  EXPECT_FALSE(main->SoundToggle->isOn());
  EXPECT_EQ(audio.last(), "ResumeMusic");
}

TEST_F(MenuFixture, TheMainMenuShowsTheChosenDinosaurAndDropsItWhenCovered) {
  SaveData::SetCurrentCharacter(1);
  BootMenus();
  ASSERT_NE(main->m_PetObject, nullptr);
  EXPECT_EQ(main->m_PetObject->transform().position(), MenuMain2::kModelPosition);
  EXPECT_TRUE(main->DinosaursManager->GetCharacter(1, 0)->IsLoaded());
  EXPECT_FALSE(main->DinosaursManager->GetCharacter(0, 0)->IsLoaded());
  // The menu drops its own pointer when covered, so the object is kept here to check that it was
  // really destroyed and not just forgotten.
  engine::SceneObject* shown = main->m_PetObject;
  menus->DisplayDinosaurSelect();
  EXPECT_EQ(main->m_PetObject, nullptr);
  EXPECT_TRUE(shown->isDestroyed());
  menus->ClearToMainMenu();
  EXPECT_NE(main->m_PetObject, nullptr);
}

// ---------------------------------------------------------------------------
// Purchases and the coin strip

struct PurchaseCase {
  int balance;
  int price;
  NMenuManager::PurchaseResult result;
  // The balance once the purchase is settled; a refused one must leave it unchanged.
  int after;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.price << " of " << c.balance; }

class Purchase : public MenuFixture, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchase, SpendsOnlyWhatTheBalanceCovers) {
  BootMenus();
  SaveData::SetCoins(GetParam().balance);
  EXPECT_EQ(menus->CanSpendAmountAndPurchase(GetParam().price), GetParam().result);
  EXPECT_EQ(SaveData::Coins(), GetParam().after);
}

// The edges of the rule: 99 does not cover 100 and stays 99, while 100 covers it and ends at 0. A
// price of -10 is refused, since taking it off would raise 50 to 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, Purchase,
    testing::Values(PurchaseCase{99, 100, NMenuManager::PurchaseResult::NO_CURRENCY, 99},
                    PurchaseCase{100, 100, NMenuManager::PurchaseResult::HAS_ENOUGH_COINS, 0},
                    PurchaseCase{50, -10, NMenuManager::PurchaseResult::NO_CURRENCY, 50}));

TEST_F(MenuFixture, TheCoinStripShrinksPastAMillion) {
  BootMenus();
  MenuTopBar* bar = scene.FindObjectOfType<MenuTopBar>(true);
  ASSERT_TRUE(bar && bar->coinsTxt);
  // Exactly a million still has full size; the strip shrinks to 0.9 from 1000001 on. Each change
  // needs a frame before the strip shows it.
  SaveData::SetCoins(1000000);
  Frames(1);
  EXPECT_EQ(bar->coinsTxt->text, "1000000");
  EXPECT_FLOAT_EQ(bar->coinsTxt->transform().localScale().x, 1.0f);
  SaveData::SetCoins(1000001);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->coinsTxt->transform().localScale().x, 0.9f);
  // Only the flat size shrinks; the depth scale stays at 1.
  EXPECT_FLOAT_EQ(bar->coinsTxt->transform().localScale().z, 1.0f);
}

TEST_F(MenuFixture, EachScreenSaysWhetherTheStripShows) {
  BootMenus();
  MenuTopBar* bar = scene.FindObjectOfType<MenuTopBar>(true);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->panel->activeSelf());
  // The strip keeps hold of the screen on top and takes from it whether to show: the main menu
  // wants it, the HUD does not.
  EXPECT_EQ(bar->m_Menu, main);
  Play();
  EXPECT_FALSE(bar->panel->activeSelf());
  EXPECT_EQ(bar->m_Menu, hud);
}

}  // namespace

namespace {

TEST_F(MenuFixture, TheMenuManagerHostsTheSegmentLocksAndAnswersTheRider) {
  BootMenus();
  EXPECT_EQ(TrkSegmentManager::LockHost(), menus);
  EXPECT_EQ(&player->menus(), static_cast<IMenuManagerHooks*>(menus));
  // Once the manager is gone, both of its roles must fall back: the segment locks to a
  // TrkSegmentManager, and the rider's calls to the headless manager, so neither is left pointing
  // at a destroyed object.
  scene.Destroy(menus->sceneObject());
  Frames(1);
  EXPECT_EQ(NMenuManager::Instance(), nullptr);
  EXPECT_NE(dynamic_cast<TrkSegmentManager*>(TrkSegmentManager::LockHost()), nullptr);
  EXPECT_EQ(&player->menus(), static_cast<IMenuManagerHooks*>(&HeadlessMenuManager::Instance()));
}

}  // namespace
