/*
 * Works the menus between rides by pressing buttons by name. Each input step Look reduces the live
 * UI to a View, Step waits a random delay after a change of screen, and Decide names the button to
 * press. plan_ carries the intention from one screen to the next: it is drawn on reaching the game
 * over screen, followed through the main menu to the character screen, and set back to Play there
 * once the shopping is settled.
 */
#include "bot/MenuPilot.hpp"

#include "engine/base/Time.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "ui/AlertBox.hpp"
#include "ui/GameOverPopUp.hpp"
#include "ui/IMenu.hpp"
#include "ui/MenuDinosaursSelect.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/MenuPause.hpp"
#include "ui/MenuPlay.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/RevivePopUp.hpp"

#include <utility>

// Returns -1 when nothing locked is within reach. The strict comparison keeps the lower index on a
// tie: with 500 coins and locked prices 300, 200, 200 the result is 1.
int MenuPilot::CheapestAffordable(const View& view) {
  int best = -1;
  for (int i = 0; i < kDinosaurs; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (view.unlocked[at] || view.prices[at] > view.coins) continue;
    if (best < 0 || view.prices[at] < view.prices[static_cast<std::size_t>(best)]) best = i;
  }
  return best;
}

// An affordable dinosaur settles the matter whatever the draw; shopChance counts only when there
// is nothing to buy.
MenuPilot::Plan MenuPilot::ChoosePlan(const View& view, float draw, float shopChance) {
  if (CheapestAffordable(view) >= 0) return Plan::Shop;
  return draw < shopChance ? Plan::Shop : Plan::Play;
}

std::string MenuPilot::Decide(const View& view, Plan* plan) {
  switch (view.screen) {
    case Screen::Alert:
      // Never "yes, quit": the game is to go on.
      return view.alertYesNo ? "NoButton" : "OkButton";
    case Screen::NotEnoughCoins:
      return "CloseButton";
    case Screen::MainMenu:
      return *plan == Plan::Shop ? "CharactersButton" : "TapToPlay";
    case Screen::Pause:
      return "ResumeButton";
    case Screen::Revive:
      // An empty name means no press yet. Step then leaves its timer alone and asks again on the
      // next step.
      if (!view.reviveOpen) return {};
      return view.coins >= view.revivePrice ? "SaveMeButton" : "DeclineButton";
    case Screen::GameOver:
      if (view.tallying) return {};
      return *plan == Plan::Shop ? "HomeButton" : "PlayButton";
    case Screen::Select: {
      // Also the way out after a purchase, since buying has already turned the plan to Play.
      if (*plan != Plan::Shop) return "EquipButton";
      const int target = CheapestAffordable(view);
      if (target < 0) {
        *plan = Plan::Play;
        return "BackButton";
      }
      // Indices start at 0 and button names at 1, so target 2 presses Character3. The buy follows
      // once the display shows the target.
      if (view.displayed != target) return "Character" + std::to_string(target + 1);
      *plan = Plan::Play;
      return "BuyButton";
    }
    case Screen::Hud:
    case Screen::None:
      break;
  }
  return {};
}

MenuPilot::View MenuPilot::Look() {
  View view;
  view.coins = SaveData::Coins();

  // The order matters: an alert is looked for before the coin notice, and both before the menu
  // stack, so that what lies on top gets answered first.
  if (const AlertBox* box = AlertBox::Instance(); box && box->currentMessage()) {
    view.screen = Screen::Alert;
    view.alertYesNo = box->currentMessage()->MsgType == MessageBoxType::YES_NO;
    return view;
  }
  const NMenuManager* menus = NMenuManager::Instance();
  if (!menus) return view;
  // It lies over the top screen without entering the stack.
  if (menus->m_MenuNotEnoughCoins && menus->m_MenuNotEnoughCoins->IsPanelShowing()) {
    view.screen = Screen::NotEnoughCoins;
    return view;
  }
  IMenu* top = menus->TopMenu();
  if (!top) return view;
  if (dynamic_cast<MenuMain2*>(top)) {
    view.screen = Screen::MainMenu;
  } else if (dynamic_cast<MenuPlay*>(top)) {
    view.screen = Screen::Hud;
  } else if (dynamic_cast<MenuPause*>(top)) {
    view.screen = Screen::Pause;
  } else if (const auto* revive = dynamic_cast<RevivePopUp*>(top)) {
    view.screen = Screen::Revive;
    view.revivePrice = revive->resurrectionCost;
    view.reviveOpen = revive->m_Showing;
  } else if (auto* gameOver = dynamic_cast<GameOverPopUp*>(top)) {
    view.screen = Screen::GameOver;
    view.tallying = gameOver->IsTallying();
    // What a player knows of the roster without opening it.
    view.prices = MenuDinosaursSelect::kPrices;
    for (int i = 0; i < kDinosaurs; ++i) {
      view.unlocked[static_cast<std::size_t>(i)] = SaveData::IsCharacterUnlocked(i);
    }
  } else if (const auto* select = dynamic_cast<MenuDinosaursSelect*>(top)) {
    view.screen = Screen::Select;
    view.displayed = select->prevCharSelected;
    view.unlocked = select->unlockedStatusArray;
    view.prices = select->dinosaurCoinsValues;
  }
  return view;
}

void MenuPilot::Attach(engine::FrameLoop& loop, engine::Scene& scene) {
  loop_ = &loop;
  scene_ = &scene;
  loop.pumpInput = [this, before = std::move(loop.pumpInput)] {
    if (before) before();
    Step(engine::Time::timeAsDouble());
  };
}

void MenuPilot::Detach() {
  if (loop_) loop_->pumpInput = nullptr;
  loop_ = nullptr;
  scene_ = nullptr;
}

float MenuPilot::Delay() { return random_.Range(settings_.minDelay, settings_.maxDelay); }

void MenuPilot::Step(double now) {
  const View view = Look();
  // A new screen (or another dinosaur on display) takes a moment to read.
  if (view.screen != seen_ || view.displayed != seenDisplayed_) {
    // Drawn on entry only, so the plan holds while the screen stays up. Look fills in prices and
    // unlocks for this screen, which ChoosePlan needs.
    if (view.screen == Screen::GameOver && seen_ != Screen::GameOver) {
      plan_ = ChoosePlan(view, random_.Value(), settings_.shopChance);
    }
    seen_ = view.screen;
    seenDisplayed_ = view.displayed;
    nextPressAt_ = now + Delay();
    return;
  }
  // Screen changes are tracked above even during the wait, so each one restarts the delay.
  if (now < nextPressAt_ || !scene_) return;
  const std::string press = Decide(view, &plan_);
  if (press.empty()) return;
  ++stats_.presses;
  // A refused press still counts as a press, and the next try waits a full delay.
  if (!engine::Widgets::PressByName(*scene_, press)) ++stats_.refused;
  nextPressAt_ = now + Delay();
}
