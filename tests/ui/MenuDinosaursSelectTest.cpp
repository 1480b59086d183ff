// The character select in the shipped game scene, reached from the main menu
// and pressed through its widgets: browsing, buying, choosing, leaving, and
// the run that follows riding the chosen dinosaur.
#include "MenuFixture.hpp"

#include "engine/scene/Template.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Panel.hpp"
#include "engine/widgets/WidgetLayout.hpp"
#include "player/BMXDinosaursManager.hpp"
#include "ui/IdleDinosaursManager.hpp"
#include "ui/MenuDinosaursSelect.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The model templates' root names, by dinosaur number.
const char* const kModels[] = {"Velociraptor",    "Triceratops",        "Dilophosaurus", "Spinosaurus",
                               "Parasaurolophus", "Pachycephalosaurus", "Ankylosaurus",  "TRex"};

class MenuDinosaursSelectTest : public MenuFixture {
 protected:
  // The game scene with its menus; the select is opened from the main menu.
  void Open() {
    BootMenus();
    if (HasFatalFailure()) return;
    screen = scene.FindObjectOfType<MenuDinosaursSelect>(/*includeInactive=*/true);
    idle = scene.FindObjectOfType<IdleDinosaursManager>(/*includeInactive=*/true);
    riding = scene.FindObjectOfType<BMXDinosaursManager>(/*includeInactive=*/true);
    ASSERT_TRUE(screen && idle && riding);
    menus->m_MenuDinosaursSelect = screen;
    ASSERT_TRUE(Press("CharactersButton"));
    PastHideWait();
    ASSERT_EQ(menus->TopMenu(), screen);
  }

  std::string Displayed() const { return screen->Dinosaur ? screen->Dinosaur->name() : "(none)"; }
  bool Shown(const std::string& name) const {
    const engine::SceneObject* o = engine::Widgets::Find(screen->sceneObject(), name);
    EXPECT_NE(o, nullptr) << name;
    return o && o->activeInHierarchy();
  }
  std::string Label(const std::string& name) const {
    const auto* t = engine::Widgets::Find<engine::Text>(screen->sceneObject(), name);
    return t ? t->text : "(no text " + name + ")";
  }
  // The dinosaurs whose tick shows.
  std::vector<int> Ticks() const {
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
      const engine::Image* tick = screen->tickImages[static_cast<std::size_t>(i)];
      EXPECT_NE(tick, nullptr);
      if (tick && tick->sceneObject().activeSelf()) shown.push_back(i);
    }
    return shown;
  }
  // The dinosaurs whose model a roster holds loaded.
  template <typename Roster>
  static std::vector<int> Loaded(Roster& roster) {
    std::vector<int> loaded;
    for (int i = 0; i < 8; ++i) {
      if (roster.GetCharacter(i, 0)->IsLoaded()) loaded.push_back(i);
    }
    return loaded;
  }
  // The buy button shows the price with its coin, or the select mark.
  void ExpectBuyButton(bool unlocked, int price) const {
    EXPECT_EQ(Shown("SelectImage"), unlocked);
    EXPECT_EQ(Shown("Text"), !unlocked);
    EXPECT_EQ(Shown("symbol"), !unlocked);
    if (!unlocked) {
      EXPECT_EQ(screen->_costTxt->text, std::to_string(price));
    }
  }

  MenuDinosaursSelect* screen = nullptr;
  IdleDinosaursManager* idle = nullptr;
  BMXDinosaursManager* riding = nullptr;
};

TEST_F(MenuDinosaursSelectTest, AFreshPlayerSeesTheRaptorOwnedAndChosen) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(screen->unlockedStatusArray,
            (std::array<bool, 8>{true, false, false, false, false, false, false, false}));
  EXPECT_EQ(screen->prevCharSelected, 0);
  EXPECT_EQ(Displayed(), "Velociraptor");
  EXPECT_EQ(Label("NameText"), "Velociraptor");
  EXPECT_EQ(Label("DescriptionText"), MenuDinosaursSelect::Descriptions()[0]);
  EXPECT_TRUE(Shown("Selected"));
  ExpectBuyButton(true, 0);
  EXPECT_EQ(Ticks(), std::vector<int>{0});
  EXPECT_EQ(Loaded(*idle), std::vector<int>{0});
  EXPECT_NE(std::find(audio.calls.begin(), audio.calls.end(), "PlayMainMusic"), audio.calls.end());

  // The model stands under the holder, on the ground by its spot (nudged
  // across the camera's view to keep it in the frame), turned to the camera.
  engine::Transform& model = screen->Dinosaur->transform();
  EXPECT_EQ(model.parent(), &screen->dinosaurHolder->transform());
  const engine::Vector3 at = model.position();
  EXPECT_NEAR(at.y, 0.018f, 1e-4f);
  EXPECT_NEAR(glm::distance(at, engine::Vector3(-1.8f, 0.018f, -6.1f)), MenuDinosaursSelect::kModelShift,
              1e-3f);
  const engine::Vector3 facing = model.localRotation() * engine::Vector3(0, 0, 1);
  const float yaw = 260.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(facing.x, std::sin(yaw), 1e-4f);
  EXPECT_NEAR(facing.z, std::cos(yaw), 1e-4f);
  const engine::Vector3 panel = screen->mainPanel->transform().localPosition();
  EXPECT_EQ(panel, screen->origMainPanelPos + IMenu::RightOffset);

  // The badge glows.
  const auto* badge = engine::Widgets::Find<engine::Panel>(screen->sceneObject(), "Selected");
  ASSERT_NE(badge, nullptr);
  const engine::Vector4 glow = badge->color;
  Seconds(0.4f);
  EXPECT_NE(badge->color, glow);

  // The back key is not this screen's way out.
  Key(engine::KeyCode::Escape);
  Seconds(1.0f);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "MenuDinosaursSelect"}));
  EXPECT_TRUE(screen->IsPanelShowing());
  EXPECT_EQ(Displayed(), "Velociraptor");
}

TEST_F(MenuDinosaursSelectTest, EachButtonShowsItsDinosaurAndOnlyItsModelStaysLoaded) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 8; ++i) {
    const std::size_t n = static_cast<std::size_t>(i);
    SCOPED_TRACE(kModels[i]);
    screen->selectParticleSystem->SetActive(false);
    ASSERT_TRUE(Press("Character" + std::to_string(i + 1)));
    EXPECT_EQ(screen->prevCharSelected, i);
    EXPECT_EQ(Displayed(), kModels[i]);
    EXPECT_EQ(Label("NameText"), MenuDinosaursSelect::Names()[n]);
    EXPECT_EQ(Label("DescriptionText"), MenuDinosaursSelect::Descriptions()[n]);
    ExpectBuyButton(i == 0, MenuDinosaursSelect::kPrices[n]);
    // Only the ridden dinosaur wears the badge.
    EXPECT_EQ(Shown("Selected"), i == 0);
    EXPECT_EQ(Ticks(), std::vector<int>{i});
    EXPECT_EQ(Loaded(*idle), std::vector<int>{i});
    EXPECT_TRUE(screen->selectParticleSystem->activeSelf());
    Step();
  }

  // The dinosaur on display again: the same model, the texts and tick redone.
  engine::SceneObject* model = screen->Dinosaur;
  screen->_nameTxt->SetText("");
  screen->tickImages[3]->sceneObject().SetActive(true);
  ASSERT_TRUE(Press("Character8"));
  EXPECT_EQ(screen->Dinosaur, model);
  EXPECT_EQ(Label("NameText"), "T Rex");
  EXPECT_EQ(Ticks(), std::vector<int>{7});
  // Models put away are gone by the end of the frame.
  Step();
  EXPECT_EQ(scene.Find("Spinosaurus"), nullptr);
}

TEST_F(MenuDinosaursSelectTest, BuyingTakesTheExactPriceOrChangesNothing) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  SaveData::SetCoins(9999);
  const int stored = store.GetInt("Coins", -1);
  ASSERT_TRUE(Press("Character2"));
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(SaveData::Coins(), 9999);
  EXPECT_EQ(store.GetInt("Coins", -1), stored);
  EXPECT_FALSE(SaveData::TriceratopsUnlocked());
  EXPECT_FALSE(screen->unlockedStatusArray[1]);
  EXPECT_EQ(SaveData::CurrentCharacter(), 0);
  EXPECT_FALSE(Shown("Selected"));
  ExpectBuyButton(false, 10000);

  // One coin more is enough, to the last coin; the spend is stored at once.
  SaveData::SetCoins(10000);
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(SaveData::Coins(), 0);
  EXPECT_EQ(store.GetInt("Coins", -1), 0);
  EXPECT_TRUE(SaveData::TriceratopsUnlocked());
  EXPECT_TRUE(screen->unlockedStatusArray[1]);
  EXPECT_EQ(SaveData::CurrentCharacter(), 1);
  EXPECT_TRUE(Shown("Selected"));
  ExpectBuyButton(true, 0);
  EXPECT_EQ(Displayed(), "Triceratops");

  // Out and back in: still owned, chosen and shown first.
  ASSERT_TRUE(Press("BackButton"));
  PastHideWait();
  ASSERT_EQ(Stack(), std::vector<std::string>{"MainMenu"});
  ASSERT_TRUE(Press("CharactersButton"));
  PastHideWait();
  EXPECT_EQ(Displayed(), "Triceratops");
  EXPECT_TRUE(screen->unlockedStatusArray[1]);
  EXPECT_TRUE(Shown("Selected"));
  ExpectBuyButton(true, 0);
}

TEST_F(MenuDinosaursSelectTest, OwnedDinosaursFollowTheirSavedFlagsAndBuyingOneOnlyChoosesIt) {
  SaveData::SetDilophosaurusUnlocked(true);
  SaveData::SetPachycephalosaurusUnlocked(true);
  Open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(screen->unlockedStatusArray,
            (std::array<bool, 8>{true, false, true, false, false, true, false, false}));
  const int coins = SaveData::Coins();
  ASSERT_TRUE(Press("Character6"));
  ExpectBuyButton(true, 0);
  EXPECT_FALSE(Shown("Selected"));
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(SaveData::Coins(), coins);
  EXPECT_EQ(SaveData::CurrentCharacter(), 5);
  EXPECT_TRUE(Shown("Selected"));
  EXPECT_EQ(Displayed(), "Pachycephalosaurus");
}

TEST_F(MenuDinosaursSelectTest, TheBackButtonPutsTheModelsAwayAndLeavesAfterTheHideWait) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press("Character3"));
  ASSERT_TRUE(Press("BackButton"));
  // Put away at once; the screen stays until the wait is over.
  EXPECT_TRUE(Loaded(*idle).empty());
  EXPECT_TRUE(screen->m_Animating);
  Seconds(IMenu::TWEEN_POSITION_TIME - 0.1f);
  EXPECT_EQ(menus->TopMenu(), screen);
  EXPECT_EQ(Displayed(), "Dilophosaurus");
  // A second press in the wait leaves only once; play is ignored.
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(Press("EquipButton"));
  PastHideWait();
  EXPECT_EQ(Stack(), std::vector<std::string>{"MainMenu"});
  EXPECT_FALSE(screen->IsPanelShowing());
  EXPECT_FALSE(screen->m_Animating);
  EXPECT_EQ(screen->Dinosaur, nullptr);
  EXPECT_EQ(TempData::GameState, GameState::MainMenu);
  Seconds(1.0f);
  EXPECT_EQ(Stack(), std::vector<std::string>{"MainMenu"});
}

TEST_F(MenuDinosaursSelectTest, PlayRidesTheLastChoiceNotTheDinosaurOnDisplay) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  SaveData::SetCoins(10000);
  ASSERT_TRUE(Press("Character2"));
  ASSERT_TRUE(Press("BuyButton"));
  ASSERT_TRUE(Press("Character5"));
  ASSERT_TRUE(Press("EquipButton"));
  // Ignored in the hide wait.
  ASSERT_TRUE(Press("EquipButton"));
  PastHideWait();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainMenu", "HUD"}));
  EXPECT_EQ(TempData::GameState, GameState::Playing);
  EXPECT_EQ(screen->Dinosaur, nullptr);
  ASSERT_NE(player->m_PlayerObject, nullptr);
  EXPECT_EQ(player->m_PlayerObject->name(), "Triceratops");
  EXPECT_EQ(TempData::CharacterUsedOnRun, 1);
  // The riding roster is the model's source and holds only the one that rides.
  EXPECT_EQ(player->dinosaursManager, riding);
  EXPECT_EQ(Loaded(*riding), std::vector<int>{1});
}

TEST_F(MenuDinosaursSelectTest, TheRiderComesFromTheRosterAndFallsBackWhenItCannotLoad) {
  BootMenus();
  ASSERT_FALSE(HasFatalFailure());
  BMXDinosaursManager* roster = scene.FindObjectOfType<BMXDinosaursManager>(/*includeInactive=*/true);
  ASSERT_NE(roster, nullptr);
  SaveData::SetCurrentCharacter(1);
  // Whatever the roster holds for the dinosaur is what rides.
  roster->GetCharacter(1, 0)->Path = "ToonDinosaurs/TRex";
  gm->StartNewGame();
  EXPECT_EQ(player->m_PlayerObject->name(), "TRex");
  gm->EndGame();

  // A roster model that is not there: logged, and the player's own list rides.
  engine::CapturingLogSink log;
  SaveData::SetCurrentCharacter(2);
  roster->GetCharacter(2, 0)->Path = "ToonDinosaurs/Missing";
  gm->StartNewGame();
  EXPECT_EQ(player->m_PlayerObject->name(), "Dilophosaurus");
  EXPECT_TRUE(log.Contains("BMXCharacterAssetData: could not load the model \"ToonDinosaurs/Missing\""));
}

TEST_F(MenuDinosaursSelectTest, ABrokenModelOrAnEditedChoiceStillShowsTheScreen) {
  // A choice edited out of the roster's range shows the first dinosaur.
  SaveData::SetCurrentCharacter(12);
  Open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(screen->prevCharSelected, 0);
  EXPECT_EQ(Displayed(), "Velociraptor");
  EXPECT_EQ(Label("NameText"), "Velociraptor");

  engine::CapturingLogSink log;
  idle->GetCharacter(3, 0)->Path = "ToonDinosaurs/IdleAnimations/Missing";
  ASSERT_TRUE(Press("Character4"));
  EXPECT_EQ(screen->Dinosaur, nullptr);
  EXPECT_EQ(Label("NameText"), "Spinosaurus");
  EXPECT_EQ(Ticks(), std::vector<int>{3});
  EXPECT_TRUE(log.Contains(
      "BMXCharacterAssetData: could not load the model \"ToonDinosaurs/IdleAnimations/Missing\""));
  // The next dinosaur shows as ever.
  ASSERT_TRUE(Press("Character5"));
  EXPECT_EQ(Displayed(), "Parasaurolophus");
}

TEST_F(MenuDinosaursSelectTest, TheLayoutGivesEveryButtonRoomForAThumb) {
  const auto layout = engine::Resources::LoadTemplate("UI/MenuDinosaursSelect");
  ASSERT_TRUE(layout);
  const std::vector<std::string> problems = engine::WidgetLayout::Validate(layout->root());
  for (const std::string& p : problems) ADD_FAILURE() << p;
  // Everything the screen looks up by name is there.
  for (const char* name :
       {"BackButton", "EquipButton", "BuyButton", "Text", "symbol", "SelectImage", "NameText",
        "DescriptionText", "Selected", "CharacterScroll", "MainPanel", "DinosaurHolder", "SelectParticles"}) {
    EXPECT_NE(engine::Widgets::Find(layout->root(), name), nullptr) << name;
  }
  for (int i = 1; i <= 8; ++i) {
    const engine::SceneObject* b = engine::Widgets::Find(layout->root(), "Character" + std::to_string(i));
    ASSERT_NE(b, nullptr) << i;
    EXPECT_NE(b->GetComponent<engine::Button>(), nullptr) << i;
    EXPECT_NE(engine::Widgets::Find<engine::Image>(*b, "Tick"), nullptr) << i;
  }
}

}  // namespace
