// The menu pilot's choices: which widget it presses for the screen on top,
// the coins and its plan.
#include "bot/MenuPilot.hpp"

#include "ui/MenuDinosaursSelect.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Screen = MenuPilot::Screen;
using Plan = MenuPilot::Plan;

// Base view that the helpers below adjust: only dinosaur 0 is owned and it is the one on display.
// Prices come from the shop's own table, so the coin amounts in the tests have to be kept in step
// with it.
MenuPilot::View On(Screen screen, int coins = 0) {
  MenuPilot::View view;
  view.screen = screen;
  view.coins = coins;
  view.prices = MenuDinosaursSelect::kPrices;
  view.unlocked[0] = true;
  view.displayed = 0;
  return view;
}

// One row of the decision table. The plan appears twice because Decide may change it through its
// pointer; an empty press means that no widget is touched.
struct Case {
  const char* what;
  MenuPilot::View view;
  Plan plan;
  std::string press;
  Plan planAfter;
};

// The default is an open offer. Once it is closed, the pilot must press nothing, even with 1000
// coins against a price of 100.
MenuPilot::View Revive(int coins, int price, bool open = true) {
  MenuPilot::View v = On(Screen::Revive, coins);
  v.revivePrice = price;
  v.reviveOpen = open;
  return v;
}

// While the tally counts, the plan plays no part. When it is done, the plan picks between
// PlayButton and HomeButton.
MenuPilot::View Tally(bool tallying) {
  MenuPilot::View v = On(Screen::GameOver);
  v.tallying = tallying;
  return v;
}

// The displayed index counts from 0 while the widgets count from 1, so index 1 is reached through
// Character2.
MenuPilot::View Select(int coins, int displayed, bool triceratopsOwned = false) {
  MenuPilot::View v = On(Screen::Select, coins);
  v.displayed = displayed;
  v.unlocked[1] = triceratopsOwned;
  return v;
}

// A yes/no question is answered with no, and a plain message is acknowledged; the plan stays as it
// was in both.
MenuPilot::View Alert(bool yesNo) {
  MenuPilot::View v = On(Screen::Alert);
  v.alertYesNo = yesNo;
  return v;
}

}  // namespace

TEST(MenuPilot, PressesWhatAPlayerWouldForEachScreen) {
  // The select rows follow one purchase. With enough coins and dinosaur 0 on display, the pilot
  // first taps Character2. With index 1 showing and 10000 coins it presses BuyButton and the plan
  // turns to Play. With 0 coins left and that dinosaur owned, Play leads to EquipButton. At 9999
  // coins nothing is affordable, so it goes back and also drops the shopping plan.
  const Case cases[] = {
      {"main menu plays", On(Screen::MainMenu), Plan::Play, "TapToPlay", Plan::Play},
      {"main menu on the way to shop", On(Screen::MainMenu), Plan::Shop, "CharactersButton", Plan::Shop},
      {"riding: the menus are left alone", On(Screen::Hud, 5000), Plan::Play, "", Plan::Play},
      {"nothing on screen", On(Screen::None), Plan::Play, "", Plan::Play},
      {"paused: resume", On(Screen::Pause), Plan::Play, "ResumeButton", Plan::Play},
      {"revive covered exactly", Revive(100, 100), Plan::Play, "SaveMeButton", Plan::Play},
      {"revive one coin short", Revive(199, 200), Plan::Play, "DeclineButton", Plan::Play},
      {"revive already closed", Revive(1000, 100, false), Plan::Play, "", Plan::Play},
      {"tally still counting", Tally(true), Plan::Shop, "", Plan::Shop},
      {"tally done: again", Tally(false), Plan::Play, "PlayButton", Plan::Play},
      {"tally done: home to shop", Tally(false), Plan::Shop, "HomeButton", Plan::Shop},
      {"select: show the cheapest affordable", Select(25000, 0), Plan::Shop, "Character2", Plan::Shop},
      {"select: buy it once on display", Select(10000, 1), Plan::Shop, "BuyButton", Plan::Play},
      {"select: owned skipped for the next", Select(30000, 0, true), Plan::Shop, "Character3", Plan::Shop},
      {"select: nothing affordable, back", Select(9999, 0), Plan::Shop, "BackButton", Plan::Play},
      {"select: after buying, play", Select(0, 1, true), Plan::Play, "EquipButton", Plan::Play},
      {"not-enough-coins note closed", On(Screen::NotEnoughCoins), Plan::Play, "CloseButton", Plan::Play},
      {"quit question: no", Alert(true), Plan::Play, "NoButton", Plan::Play},
      {"message: ok", Alert(false), Plan::Shop, "OkButton", Plan::Shop},
  };
  for (const Case& c : cases) {
    // Decide writes to the plan, so it gets a copy and the row keeps its starting value.
    Plan plan = c.plan;
    EXPECT_EQ(MenuPilot::Decide(c.view, &plan), c.press) << c.what;
    EXPECT_EQ(plan, c.planAfter) << c.what;
  }
}

// The result is an index into the prices, or -1 when there is nothing to buy, either for lack of
// coins or because all are owned.
TEST(MenuPilot, CheapestAffordableSkipsOwnedAndDearOnes) {
  MenuPilot::View v = On(Screen::Select, 80000);
  EXPECT_EQ(MenuPilot::CheapestAffordable(v), 1);
  v.unlocked = {true, true, true, false, false, false, false, false};
  EXPECT_EQ(MenuPilot::CheapestAffordable(v), 3);
  // The price order, not the roster's: a cheap one late in the row wins.
  v.prices[6] = 50;
  EXPECT_EQ(MenuPilot::CheapestAffordable(v), 6);
  v.coins = 49;
  EXPECT_EQ(MenuPilot::CheapestAffordable(v), -1);
  v.unlocked.fill(true);
  v.coins = 1000000;
  EXPECT_EQ(MenuPilot::CheapestAffordable(v), -1);
}

// The second argument is the draw and the third the chance of shopping anyway: 0.1 falls under
// 0.25 and shops, 0.9 does not. Coins that cover an unowned dinosaur override the draw. Owning
// index 1 takes away the only one that 10000 coins can buy, so the draw decides again.
TEST(MenuPilot, ShopsAfterAGameOverWhenTheCoinsCoverADinosaurElseNowAndThen) {
  const MenuPilot::View poor = On(Screen::GameOver, 9999);
  EXPECT_EQ(MenuPilot::ChoosePlan(poor, 0.9f, 0.25f), Plan::Play);
  EXPECT_EQ(MenuPilot::ChoosePlan(poor, 0.1f, 0.25f), Plan::Shop);
  const MenuPilot::View rich = On(Screen::GameOver, 10000);
  EXPECT_EQ(MenuPilot::ChoosePlan(rich, 0.9f, 0.25f), Plan::Shop);
  MenuPilot::View owner = rich;
  owner.unlocked[1] = true;
  EXPECT_EQ(MenuPilot::ChoosePlan(owner, 0.9f, 0.25f), Plan::Play);
}
