#pragma once
// A monkey on the menus: over the shipped game scene with its real screens
// and a local advert provider, one seeded sequence of presses of whatever
// widget is up, back and main keys and focus changes, at random times. Every
// frame it checks that no screen shows beneath the top one and that the game
// state agrees with the top screen; at the end, that the way home and Tap To
// Play start a run, and that no error line was logged.
#include "MenuFixture.hpp"

#include "core/RunSeed.hpp"
#include "engine/platform/Reachability.hpp"
#include "engine/widgets/Selectable.hpp"
#include "services/AdManager.hpp"
#include "services/HouseAdvert.hpp"
#include "services/LocalAdProvider.hpp"

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

class MenuMonkey final : public MenuFixture {
 public:
  struct Figures {
    long sequences = 0;
    long actions = 0;
    long presses = 0;  // widget presses that landed
    long keys = 0;
    long focusChanges = 0;
    long runsStarted = 0;  // by the way home at the end
    long quits = 0;        // sequences that ended by quitting
    std::set<std::string> screensOnTop;
    std::vector<std::string> violations;

    void Add(const Figures& o) {
      sequences += o.sequences;
      actions += o.actions;
      presses += o.presses;
      keys += o.keys;
      focusChanges += o.focusChanges;
      runsStarted += o.runsStarted;
      quits += o.quits;
      screensOnTop.insert(o.screensOnTop.begin(), o.screensOnTop.end());
      violations.insert(violations.end(), o.violations.begin(), o.violations.end());
    }
  };

  explicit MenuMonkey(std::uint64_t seed) : seed_(seed), rng_(seed) {}

  // One sequence, start to end, in a game of its own.
  static Figures Run(std::uint64_t seed) {
    MenuMonkey monkey(seed);
    monkey.SetUp();
    monkey.Sequence();
    monkey.TearDown();
    return monkey.figures_;
  }

  void SetUp() override {
    MenuFixture::SetUp();
    engine::Random::InitState(seed_);
    RunSeed::StartSession(seed_);
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ads_ = std::make_shared<LocalAdProvider>(LocalAdProvider::Mode::Fill);
    AdManager::UseService(ads_);
  }

  void TearDown() override {
    MenuFixture::TearDown();
    AdManager::UseService(nullptr);
  }

  void TestBody() override {}

 private:
  void Sequence() {
    figures_.sequences = 1;
    engine::CapturingLogSink log;
    // Some players are short of coins for a revive, some can buy dinosaurs;
    // some have not finished the tutorial.
    SaveData::SetCoins(Chance(50) ? Uniform(0, 99) : Uniform(100, 3000));
    BootMenus(/*tutorialDone=*/Chance(70), /*standIns=*/false);
    if (HasFatalFailure()) return Violation("the game did not boot");
    screens_ = {menus->m_MenuMain2,     menus->m_MenuPlay,    menus->m_MenuPause,
                menus->m_GameOverPopUp, menus->m_RevivePopUp, menus->m_MenuDinosaursSelect};
    std::vector<const engine::Component*> holders(screens_.begin(), screens_.end());
    holders.push_back(alert);
    holders.push_back(menus->m_MenuNotEnoughCoins);
    holders.push_back(scene.FindObjectOfType<HouseAdvert>(/*includeInactive=*/true));
    for (const engine::Component* c : holders) {
      if (c) c->sceneObject().GetComponentsInChildren(widgets_, /*includeInactive=*/true);
    }

    const int actions = Uniform(10, 40);
    for (int i = 0; i < actions && !engine::Application::quitRequested(); ++i) {
      Act();
      Wait(Uniform(0, 48));
      if (!violationsInSequence_.empty()) break;
    }
    if (!engine::Application::focused()) Focus(true);
    if (engine::Application::quitRequested()) {
      ++figures_.quits;
    } else if (violationsInSequence_.empty()) {
      WayHomeThenPlay();
    }
    for (const auto& line : log.lines) {
      if (line.level == engine::LogLevel::Error) Violation("error logged: " + line.text);
    }
  }

  void Act() {
    ++figures_.actions;
    const int roll = Uniform(0, 99);
    if (roll < 60) {
      PressSomething();
    } else if (roll < 72) {
      KeyDown(Chance(80) ? engine::KeyCode::Escape : engine::KeyCode::P);
    } else if (roll < 80) {
      KeyDown(Chance(50) ? engine::KeyCode::Return : engine::KeyCode::Space);
    } else if (roll < 88) {
      Focus(!engine::Application::focused());
    } else {
      // Long enough for a countdown, an advert or a ride to a crash.
      Wait(Uniform(60, 300));
    }
  }

  // Mostly what a player sees in front: the top screen's widgets, or those
  // of whatever lies over it; now and then anything that is up.
  void PressSomething() {
    const engine::Transform* front = nullptr;
    if (menus->TopMenu()) front = &menus->TopMenu()->transform();
    if (menus->m_MenuNotEnoughCoins && menus->m_MenuNotEnoughCoins->IsPanelShowing()) {
      front = &menus->m_MenuNotEnoughCoins->transform();
    }
    if (AlertBox::IsShowingDialog()) front = &alert->transform();
    const bool inFront = front && Chance(75);
    std::vector<const engine::Selectable*> up;
    for (const engine::Selectable* w : widgets_) {
      if (!w->sceneObject().activeInHierarchy()) continue;
      if (!inFront || w->transform().IsChildOf(*front)) up.push_back(w);
    }
    if (up.empty()) return KeyDown(engine::KeyCode::Escape);
    const auto* w = up[static_cast<std::size_t>(Uniform(0, static_cast<int>(up.size()) - 1))];
    if (Press(w->sceneObject().name())) ++figures_.presses;
  }

  void KeyDown(engine::KeyCode key) {
    ++figures_.keys;
    Key(key);
    Check();
  }

  void Focus(bool focused) {
    ++figures_.focusChanges;
    engine::Application::SetFocused(focused);
  }

  void Wait(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      Check();
    }
  }

  // The ways a player takes home from any screen, then Tap To Play.
  void WayHomeThenPlay() {
    for (int step = 0; step < 24; ++step) {
      IMenu* top = menus->TopMenu();
      if (AdManager::IsAdShowing()) {
        Wait(60);
      } else if (AlertBox::IsShowingDialog()) {
        Press(alert->currentMessage()->MsgType == MessageBoxType::YES_NO ? "NoButton" : "OkButton");
        Wait(2);
      } else if (menus->m_MenuNotEnoughCoins && menus->m_MenuNotEnoughCoins->IsPanelShowing()) {
        Wait(20);
        Press("CloseButton");
      } else if (IMenu::AnyHideWaiting()) {
        Wait(30);
      } else if (top == menus->m_MenuMain2) {
        Press("TapToPlay");
        Wait(150);
        if (RunUnderWay()) {
          ++figures_.runsStarted;
          return;
        }
      } else if (top == menus->m_MenuDinosaursSelect) {
        Press("BackButton");
        Wait(30);
      } else if (top == menus->m_MenuPlay) {
        // Paused by its button, or by the back key before the button shows;
        // a countdown is waited out.
        if (TempData::GameState == GameState::Playing && !Press("PauseButton")) Key(engine::KeyCode::Escape);
        Wait(TempData::GameState == GameState::Playing ? 10 : 60);
      } else if (top == menus->m_MenuPause) {
        Press("MainMenuButton");
        Wait(2);
        Press("YesButton");
        Wait(30);
      } else if (top == menus->m_RevivePopUp) {
        Wait(20);
        Press("DeclineButton");
        Wait(30);
      } else if (top == menus->m_GameOverPopUp) {
        Press("HomeButton");
        Wait(10);
      } else {
        Wait(10);
      }
      if (!violationsInSequence_.empty()) return;
    }
    Violation("the way home and Tap To Play started no run; " + Situation());
  }

  std::string Situation() const {
    std::string s;
    for (const IMenu* m : menus->MenuStack) s += m->sceneObject().name() + " ";
    s += "| state " + std::to_string(static_cast<int>(TempData::GameState));
    s += TempData::IsPaused ? " paused" : "";
    s += AlertBox::IsShowingDialog() ? " dialog" : "";
    s += AdManager::IsAdShowing() ? " advert" : "";
    s += IMenu::AnyHideWaiting() ? " hiding" : "";
    s += TempData::InCutscene ? " cutscene" : "";
    s += main->m_Animating ? " main-animating" : "";
    s += pause->m_Animating ? " pause-animating" : "";
    s += " rider " + std::to_string(static_cast<int>(player->currentPlayerState()));
    return s;
  }

  bool RunUnderWay() const {
    return menus->MenuStack == std::vector<IMenu*>{menus->m_MenuMain2, menus->m_MenuPlay} &&
           TempData::GameState == GameState::Playing && !TempData::IsPaused &&
           player->currentPlayerState() != PlayerState::Dead;
  }

  // What must hold between any two frames.
  void Check() {
    if (!violationsInSequence_.empty()) return;
    IMenu* top = menus->TopMenu();
    if (!top) {
      if (!engine::Application::quitRequested()) Violation("the stack is empty and the game goes on");
      return;
    }
    figures_.screensOnTop.insert(top->sceneObject().name());
    if (menus->m_MenuNotEnoughCoins && menus->m_MenuNotEnoughCoins->IsPanelShowing()) {
      figures_.screensOnTop.insert(menus->m_MenuNotEnoughCoins->sceneObject().name());
    }
    if (AlertBox::IsShowingDialog()) figures_.screensOnTop.insert("AlertBox");
    if (AdManager::IsAdShowing()) figures_.screensOnTop.insert("advert");
    for (const IMenu* m : screens_) {
      if (m && m != top && m->IsPanelShowing()) {
        Violation(m->sceneObject().name() + " shows under " + top->sceneObject().name());
        return;
      }
    }
    const GameState s = TempData::GameState;
    bool agrees = true;
    if (top == menus->m_MenuMain2 || top == menus->m_MenuDinosaursSelect) {
      agrees = s == GameState::MainMenu;
    } else if (top == menus->m_MenuPause) {
      agrees = s == GameState::Pause && TempData::IsPaused;
    } else if (top == menus->m_MenuPlay) {
      // Paused only while the countdown runs that ends the pause.
      agrees = s == GameState::Playing || (s == GameState::Pause && menus->m_MenuPlay->IsCountingDown());
    } else if (top == menus->m_RevivePopUp) {
      agrees = s == GameState::Playing;
    } else if (top == menus->m_GameOverPopUp) {
      agrees = s == GameState::Death;
    }
    if (!agrees) {
      Violation("game state " + std::to_string(static_cast<int>(s)) + " under " + top->sceneObject().name());
    }
    // Without focus a run pauses by the manager's next frame step, however
    // it started or came back.
    const bool unattended = !engine::Application::focused() && top == menus->m_MenuPlay &&
                            s == GameState::Playing && !TempData::IsPaused &&
                            player->currentPlayerState() != PlayerState::Dead;
    unattendedFrames_ = unattended ? unattendedFrames_ + 1 : 0;
    if (unattendedFrames_ > 1) {
      Violation("the run plays on without focus; " + Situation());
    }
  }

  void Violation(const std::string& what) {
    const std::string line =
        "seed " + std::to_string(seed_) + ", frame " + std::to_string(engine::Time::frameCount) + ": " + what;
    violationsInSequence_.push_back(line);
    figures_.violations.push_back(line);
  }

  int Uniform(int lo, int hiInclusive) { return std::uniform_int_distribution<int>(lo, hiInclusive)(rng_); }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }

  std::uint64_t seed_;
  std::mt19937_64 rng_;
  std::shared_ptr<LocalAdProvider> ads_;
  std::vector<const IMenu*> screens_;
  std::vector<engine::Selectable*> widgets_;
  std::vector<std::string> violationsInSequence_;
  int unattendedFrames_ = 0;
  Figures figures_;
};
