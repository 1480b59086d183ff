/*
 * Runs the revive offer from opening to outcome. Show fixes the price, counts up the offer number
 * and runs ShowRoutine, which starts Countdown once the opening delay is over. Paying and watching
 * a video each wait in a routine and end in Revive; the decline button, the back key and the
 * run-out clock end in BackButtonOnClick. The routines share m_Showing, which tells whether an
 * offer is still open, and offer_, which ties a video's reward to its offer.
 */
#include "ui/RevivePopUp.hpp"

#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "services/AdManager.hpp"
#include "ui/AlertBox.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/UiFormat.hpp"

#include <string>
#include <utility>

// A copy carries the settings; its widgets, player and offer are its own.
RevivePopUp::RevivePopUp(const RevivePopUp& other)
    : engine::ComponentOf<RevivePopUp, IMenu>(other),
      resurrectionCost(other.resurrectionCost),
      names_(other.names_) {}

RevivePopUp::~RevivePopUp() {
  if (self_) *self_ = nullptr;
}

void RevivePopUp::Configure(const engine::JsonValue& json) {
  IMenu::Configure(json);
  names_.timer = json["timer"].AsString(names_.timer);
  names_.slider = json["timerSlider"].AsString(names_.slider);
  names_.cost = json["costText"].AsString(names_.cost);
  names_.cost2 = json["costText2"].AsString(names_.cost2);
  names_.balance = json["balanceText"].AsString(names_.balance);
  names_.saveMe = json["saveMeButton"].AsString(names_.saveMe);
  names_.video = json["watchVideoButton"].AsString(names_.video);
  names_.decline = json["declineButton"].AsString(names_.decline);
}

void RevivePopUp::Awake() {
  IMenu::Awake();
  // One shared cell holds the popup's address. A video callback keeps only a weak reference to it,
  // so it can find out that the popup has gone without touching the popup.
  self_ = std::make_shared<RevivePopUp*>(this);
  const engine::SceneObject& root = sceneObject();
  using engine::Widgets;
  if (!timer) timer = Widgets::Find(root, names_.timer);
  if (!timerSlider) timerSlider = Widgets::Find<engine::Slider>(root, names_.slider);
  if (!GemsCostText) GemsCostText = Widgets::Find<engine::Text>(root, names_.cost);
  if (!GemsCostText2) GemsCostText2 = Widgets::Find<engine::Text>(root, names_.cost2);
  if (!CurrentGemsText) CurrentGemsText = Widgets::Find<engine::Text>(root, names_.balance);
  if (!saveMeButton) saveMeButton = Widgets::Find<engine::Button>(root, names_.saveMe);
  if (!watchVideoButton) watchVideoButton = Widgets::Find<engine::Button>(root, names_.video);
  if (!declineButton) declineButton = Widgets::Find<engine::Button>(root, names_.decline);
}

void RevivePopUp::Start() {
  if (!m_GamePlayer) m_GamePlayer = scene().FindObjectOfType<GamePlayer>(/*includeInactive=*/true);
  if (saveMeButton) saveMeButton->onClick.AddListener([this] { ButtonSaveMeOnClick(); });
  if (watchVideoButton) watchVideoButton->onClick.AddListener([this] { WatchVidPressed(); });
  if (declineButton) declineButton->onClick.AddListener([this] { BackButtonOnClick(); });
}

void RevivePopUp::OnDestroy() {
  if (self_) *self_ = nullptr;
}

GamePlayer* RevivePopUp::Player() const { return m_GamePlayer ? m_GamePlayer : GamePlayer::Instance(); }

void RevivePopUp::Show() {
  IMenu::Show();
  if (timerSlider) timerSlider->SetValueWithoutNotify(1.0f);
  // The price is read once per offer, so the labels, the shortfall and the charge in Revive all
  // use the same figure.
  resurrectionCost = GamePlayer::ResurrectionCost();
  const std::string price = UiFormat::N0(resurrectionCost);
  if (GemsCostText) GemsCostText->SetText(price);
  if (GemsCostText2) GemsCostText2->SetText(price);
  m_Showing = true;
  ++offer_;
  if (CurrentGemsText) CurrentGemsText->SetText(std::to_string(SaveData::Coins()));
  // Nothing of an earlier offer may act on this one.
  routines().StopAll();
  routines().Start(ShowRoutine());
  if (timer) timer->SetActive(true);
  if (GemsCostText) GemsCostText->sceneObject().SetActive(true);
  if (GemsCostText2) GemsCostText2->sceneObject().SetActive(true);
}

engine::Routine RevivePopUp::ShowRoutine() {
  // Until the opening is over BackButtonOnClick ignores a decline; the pay and video buttons are
  // not held back by this flag.
  m_Animating = true;
  co_await engine::WaitForSeconds{kOpeningSeconds};
  routines().Start(Countdown());
  m_Animating = false;
}

bool RevivePopUp::NotEnoughCoinsShowing() const {
  const NMenuManager* manager = NMenuManager::Instance();
  return manager && manager->m_MenuNotEnoughCoins && manager->m_MenuNotEnoughCoins->IsPanelShowing();
}

bool RevivePopUp::IsCovered() const {
  // An advert in front stands for the app being paused, as a phone does.
  return NotEnoughCoinsShowing() || AlertBox::IsShowingDialog() || AdManager::IsAdShowing();
}

engine::Routine RevivePopUp::Countdown() {
  timeInCountdown = 0.0f;
  for (;;) {
    // The clock is tested before it is advanced, so the empty bar is set one pass before the
    // decline. With steps of one second the bar goes 0.67, 0.33, then kEmptyBar, and the next pass
    // declines.
    if (timeInCountdown >= kCountdownSeconds) {
      // Revive does not stop this routine itself; a clock that runs out after a revive ends here
      // without declining.
      if (!m_Showing) co_return;
      // Something opened over the offer in the very frame it ran out: the
      // decline waits for it, or the offer would stay open with no clock.
      if (!IsCovered() && !m_Animating) {
        BackButtonOnClick();
        co_return;
      }
    } else if (!IsCovered()) {
      timeInCountdown += engine::Time::deltaTime;
      float bar = 1.0f - timeInCountdown / kCountdownSeconds;
      if (bar <= 0.0f) bar = kEmptyBar;
      if (timerSlider) timerSlider->SetValueWithoutNotify(bar);
    }
    co_await engine::EndOfFrame{};
  }
}

// ---------------------------------------------------------------------------
// Paying

void RevivePopUp::ButtonSaveMeOnClick() {
  const int balance = SaveData::Coins();
  if (balance < resurrectionCost) {
    if (NMenuManager* manager = NMenuManager::Instance()) {
      // With a price of 100 and a balance of 30 the screen is told 70, the amount still missing.
      manager->DisplayNotEnoughCoinsMenu(resurrectionCost - balance);
    }
  }
  // Started whether or not coins are short. A second tap starts another routine, but the first to
  // pay clears m_Showing and the other gives up, so the price is taken once.
  routines().Start(PayWhenCovered());
}

// Pays as soon as the balance covers the price (at once when it already
// does); gives up when the offer closes first.
engine::Routine RevivePopUp::PayWhenCovered() {
  while (SaveData::Coins() < resurrectionCost) {
    if (!m_Showing) co_return;
    co_await engine::EndOfFrame{};
  }
  while (AlertBox::IsShowingDialog()) co_await engine::EndOfFrame{};
  if (!m_Showing) co_return;
  Revive(/*paid=*/true);
}

// ---------------------------------------------------------------------------
// The video

void RevivePopUp::WatchVidPressed() {
  AdManager* ads = AdManager::Instance();
  if (!ads) {
    engine::Log::Warning("RevivePopUp: no advert manager, no video");
    return;
  }
  std::weak_ptr<RevivePopUp*> self = self_;
  const int offer = offer_;
  ads->ShowRewardVideo([self, offer](bool watched) {
    const auto alive = self.lock();
    RevivePopUp* popup = alive ? *alive : nullptr;
    if (!watched || !popup) return;
    popup->routines().Start(popup->ReviveForVideo(offer));
  });
}

engine::Routine RevivePopUp::ReviveForVideo(int offer) {
  while (AlertBox::IsShowingDialog()) co_await engine::EndOfFrame{};
  // A reward asked for in offer 4 that arrives during offer 5 finds m_Showing true, and only the
  // number turns it away.
  if (!m_Showing || offer != offer_) co_return;
  Revive(/*paid=*/false);
}

void RevivePopUp::Revive(bool paid) {
  NMenuManager* manager = NMenuManager::Instance();
  if (manager) manager->HideNotEnoughCoinsMenu();
  if (Panel) Panel->SetActive(false);
  // The balance is not tested here; PayWhenCovered has seen it reach the price before it calls.
  if (paid) SaveData::SetCoins(SaveData::Coins() - resurrectionCost);
  // Closed before the player is revived and the screen popped, so whatever those calls set off
  // already sees the offer as over.
  m_Showing = false;
  SaveData::SetCompletedResTutorial(true);
  ++TempData::BoughtResurrectionsThisRun;
  if (GamePlayer* player = Player()) player->OnMenuResurrect();
  if (manager) manager->PopMenu();
}

// ---------------------------------------------------------------------------
// Declining: the decline button, the back key, the end of the countdown

void RevivePopUp::BackButtonOnClick() {
  if (NotEnoughCoinsShowing() || m_Animating) return;
  // Ends the clock and any payment still waiting for coins. A video's answer may still come later
  // and start a routine, which m_Showing then stops.
  routines().StopAll();
  m_Showing = false;
  // Held during the hand-over, so a decline that comes back in through the calls below returns at
  // the guard above.
  m_Animating = true;
  if (GamePlayer* player = Player()) {
    player->SendToDeathMenu();
  } else if (NMenuManager* manager = NMenuManager::Instance()) {
    manager->OnGameOverMenuShow();
  }
  m_Animating = false;
}
