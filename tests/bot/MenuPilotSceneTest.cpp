// The menu pilot in the shipped game scene: it reads the real screens and
// presses their widgets, after a person's pause.
#include "bot/MenuPilot.hpp"
#include "core/RunSeed.hpp"
#include "ui/MenuFixture.hpp"

#include "persistence/SaveData.hpp"
#include "ui/GameOverPopUp.hpp"
#include "ui/RevivePopUp.hpp"

namespace {

class MenuPilotScene : public MenuFixture {
 protected:
  void TearDown() override {
    pilot.Detach();
    MenuFixture::TearDown();
  }

  std::string Top() const { return menus->TopMenu() ? menus->TopMenu()->sceneObject().name() : ""; }

  // Early in a cell, where no grace after a revive shields the rider.
  void Die() {
    PlaceRider(1, 0.2f);
    player->KillPlayer(false, nullptr, false);
    ASSERT_TRUE(FramesUntil([this] { return dynamic_cast<RevivePopUp*>(menus->TopMenu()) != nullptr; }, 240));
  }

  MenuPilot pilot;
};

}  // namespace

TEST_F(MenuPilotScene, PlaysPaysWhileItCanThenDeclinesAndLeavesTheTally) {
  RunSeed::StartSession(4);
  pilot.SetSeed(4);
  BootMenus(/*tutorialDone=*/true, /*standIns=*/false);
  ASSERT_FALSE(HasFatalFailure());
  SaveData::SetCoins(150);
  pilot.Attach(loop, scene);

  // A moment to read the screen before the tap.
  Seconds(0.25f);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu"}));
  ASSERT_TRUE(FramesUntil([this] { return Top() == "HUD"; }, 60));
  ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 120));
  ClearTrack();

  // 150 coins cover the first revive: paid, and the HUD is back.
  Die();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FramesUntil([this] { return Top() == "HUD"; }, 90));
  EXPECT_EQ(SaveData::Coins(), 50);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
  Seconds(0.6f);
  ASSERT_EQ(player->currentPlayerState(), PlayerState::Running);

  // 50 do not cover 200: declined well inside the countdown.
  Die();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FramesUntil([this] { return Top() == "GameOverPopUp"; }, 70));
  EXPECT_EQ(SaveData::Coins(), 50);
  auto* popup = dynamic_cast<GameOverPopUp*>(menus->TopMenu());
  ASSERT_NE(popup, nullptr);

  // Nothing is pressed while the tally counts; then it moves on: a new run
  // or home on the way to the characters.
  ASSERT_TRUE(FramesUntil([&] { return !popup->IsTallying(); }, 600));
  EXPECT_EQ(Top(), "GameOverPopUp");
  ASSERT_TRUE(FramesUntil([this] { return Top() != "GameOverPopUp"; }, 70));
  EXPECT_TRUE(Top() == "HUD" || Top() == "MainMenu") << Top();
  EXPECT_EQ(pilot.stats().refused, 0);
}
