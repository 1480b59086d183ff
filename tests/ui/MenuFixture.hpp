#pragma once
// The shipped game scene with its menus, as the player sees them: screens
// are pressed by name through the widgets, keys come in through the input
// state, frames are stepped. By default the game-over, revive and
// character-select screens are stand-ins that count what is done to them, so
// that menu flows are checked apart from those screens' own tests; the sound
// is a fake that notes what the menus ask of it.
#include "player/PlayerFixture.hpp"

#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "ui/AlertBox.hpp"
#include "ui/IMenu.hpp"
#include "ui/IMenuAudio.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/MenuPause.hpp"
#include "ui/MenuPlay.hpp"
#include "ui/NMenuManager.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class StubMenu final : public engine::ComponentOf<StubMenu, IMenu> {
 public:
  void Show() override {
    ++shows;
    IMenu::Show();
  }
  void Hide() override {
    ++hides;
    IMenu::Hide();
  }
  void OnBackButtonPressed() override {
    ++backs;
    if (onBack) onBack();
  }

  int shows = 0;
  int hides = 0;
  int backs = 0;
  std::function<void()> onBack;
};

class FakeMenuAudio final : public IMenuAudio {
 public:
  void PlayMainMusic() override { calls.push_back("PlayMainMusic"); }
  void ResumeMusic() override { calls.push_back("ResumeMusic"); }
  void PauseMusic() override { calls.push_back("PauseMusic"); }
  void PauseAll() override { calls.push_back("PauseAll"); }
  void ResumeAll() override { calls.push_back("ResumeAll"); }
  void MuteSFX(bool muted, bool check) override {
    calls.push_back(std::string("MuteSFX ") + (muted ? "1" : "0") + (check ? "1" : "0"));
  }
  void MuteMusic(bool muted, bool check) override {
    musicMuted = muted;
    calls.push_back(std::string("MuteMusic ") + (muted ? "1" : "0") + (check ? "1" : "0"));
  }
  bool MusicMuted() const override { return musicMuted; }
  void ApplyVolumes() override { calls.push_back("ApplyVolumes"); }

  std::string last() const { return calls.empty() ? std::string() : calls.back(); }

  std::vector<std::string> calls;
  bool musicMuted = false;
};

// Public, so that the steps of a table of cases can drive it.
class MenuFixture : public PlayerFixture {
 public:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::Application::Reset();
    engine::Input::Reset();
    loop.pumpInput = [this] { FeedKeys(); };
  }

  void TearDown() override {
    loop.pumpInput = nullptr;
    engine::Input::Reset();
    engine::Application::Reset();
    PlayerFixture::TearDown();
  }

  // The game scene and its first frame: the main menu is up. Without
  // stand-ins the scene's own popups and select stay.
  void BootMenus(bool tutorialDone = true, bool standIns = true) {
    Boot(tutorialDone);
    if (HasFatalFailure()) return;
    menus = NMenuManager::Instance();
    ASSERT_NE(menus, nullptr);
    main = menus->m_MenuMain2;
    hud = menus->m_MenuPlay;
    pause = menus->m_MenuPause;
    alert = AlertBox::Instance();
    ASSERT_TRUE(main && hud && pause && alert);
    menus->audio = &audio;
    if (!standIns) return;
    gameOver = &AddStub("GameOver");
    revive = &AddStub("Revive");
    select = &AddStub("Select");
    menus->m_GameOverPopUp = gameOver;
    menus->m_RevivePopUp = revive;
    menus->m_MenuDinosaursSelect = select;
  }

  StubMenu& AddStub(const std::string& name) {
    engine::SceneObject& screen = scene.CreateObject(name);
    scene.CreateObject("Panel", &screen.transform());
    return screen.AddComponent<StubMenu>();
  }

  // The screens on the stack by name, bottom first.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (const IMenu* m : menus->MenuStack) names.push_back(m->sceneObject().name());
    return names;
  }
  // Only the top screen's panel is up.
  void ExpectOnlyTopShowing() const {
    for (std::size_t i = 0; i < menus->MenuStack.size(); ++i) {
      const IMenu* m = menus->MenuStack[i];
      const bool top = i + 1 == menus->MenuStack.size();
      EXPECT_EQ(m->IsPanelShowing(), top) << m->sceneObject().name();
    }
  }

  // Every screen the manager knows, on the stack or not: only the top one's
  // panel is up (a screen left showing beneath would draw over it).
  void ExpectOnlyTopShowingOfAll() const {
    const IMenu* screens[] = {menus->m_MenuMain2,     menus->m_MenuPlay,    menus->m_MenuPause,
                              menus->m_GameOverPopUp, menus->m_RevivePopUp, menus->m_MenuDinosaursSelect};
    for (const IMenu* m : screens) {
      if (!m) continue;
      EXPECT_EQ(m->IsPanelShowing(), m == menus->TopMenu()) << m->sceneObject().name();
    }
  }

  bool Press(const std::string& widget) { return engine::Widgets::PressByName(scene, widget); }

  // The key goes down in the next frame and up in the one after.
  void Key(engine::KeyCode key) {
    pendingKey = key;
    Frames(1);
  }

  void Step(int frames = 1) { Frames(frames); }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }
  // Past a screen's hide wait.
  void PastHideWait() { Seconds(IMenu::TWEEN_POSITION_TIME + 0.05f); }

  // Main menu to a run, by the play control.
  void Play() {
    ASSERT_TRUE(Press("TapToPlay"));
    ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 120));
  }
  // In a run, to the pause menu by its button.
  void PauseRun() {
    hud->ShowPause();
    ASSERT_TRUE(Press("PauseButton"));
    Frames(1);
  }
  // In a run, the rider falls and offers a revive.
  void Crash() {
    ClearTrack();
    player->KillPlayer(false, nullptr, false);
    ASSERT_TRUE(FramesUntil([this] { return menus->TopMenu() == menus->m_RevivePopUp; }, 240));
  }
  // The revive declined: the run is saved and over.
  void Decline() { player->SendToDeathMenu(); }

  void Answer(MessageBoxResponse r) {
    ASSERT_TRUE(AlertBox::IsShowingDialog());
    switch (r) {
      case MessageBoxResponse::YES:
        ASSERT_TRUE(Press("YesButton"));
        break;
      case MessageBoxResponse::NO:
        ASSERT_TRUE(Press("NoButton"));
        break;
      case MessageBoxResponse::OK:
        ASSERT_TRUE(Press("OkButton"));
        break;
    }
  }

  NMenuManager* menus = nullptr;
  MenuMain2* main = nullptr;
  MenuPlay* hud = nullptr;
  MenuPause* pause = nullptr;
  AlertBox* alert = nullptr;
  StubMenu* gameOver = nullptr;
  StubMenu* revive = nullptr;
  StubMenu* select = nullptr;
  FakeMenuAudio audio;

 private:
  void FeedKeys() {
    if (releaseKey) {
      engine::Input::Feed::KeyUp(*releaseKey);
      releaseKey.reset();
    }
    if (pendingKey) {
      engine::Input::Feed::KeyDown(*pendingKey);
      releaseKey = pendingKey;
      pendingKey.reset();
    }
  }

  std::optional<engine::KeyCode> pendingKey;
  std::optional<engine::KeyCode> releaseKey;
};
