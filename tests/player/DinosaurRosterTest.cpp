// The roster of eight dinosaurs: what the character select shows of each and
// which models the two rosters load, by the dinosaur numbers that saved data
// uses too; and the model record's loading.
#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "game/GameBoot.hpp"
#include "player/BMXCharacterAssetData.hpp"
#include "player/BMXDinosaursManager.hpp"
#include "ui/IdleDinosaursManager.hpp"
#include "ui/MenuDinosaursSelect.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Kept as a separate literal on purpose. A hex escape swallows every hex digit after it, so
// writing the bytes directly before "2.07" would run the 2 into the last escape; joining literals
// ends the escape first.
#define EN "\xE2\x80\x93"  // U+2013, the en dash

// What is expected of one dinosaur. The shown name and the model's file name are separate because
// they can differ, as in "T Rex" and "TRex".
struct Dinosaur {
  const char* name;
  int price;
  const char* model;  // file name under ToonDinosaurs/ and ToonDinosaurs/IdleAnimations/
  const char* height;
  const char* weight;
};

// The index in this table is the dinosaur number, so the order matters as much as the texts. The
// strings are compared exactly, down to the uneven spaces around the dashes.
const Dinosaur kRoster[] = {
    {"Velociraptor", 0, "Velociraptor", "Height - 1.5" EN "2.07 m(4.9" EN "6.8 ft)",
     "Weight - 15" EN "18.3 kg(33" EN "40 lb)"},
    {"Triceratops", 10000, "Triceratops", "Height - 12.3" EN "12.4 m(40.4" EN "40.7 ft)",
     "Weight - 5.0 - 7.9 tons"},
    {"Dilophosaurus", 25000, "Dilophosaurus", "Height - 8" EN "9 metres(26" EN "30 ft)",
     "Weight - 5.5" EN "9.9 tons"},
    {"Spinosaurus", 75000, "Spinosaurus", "Height - 15 metres(49 ft)", "Weight - 4 - 12 tons"},
    {"Parasaurolophus", 150000, "Parasaurolophus", "Height - 6 - 8 meters(20 - 26 ft)",
     "Weight - 5.3 - 8.8 tons"},
    {"Pachycephalosaurus", 300000, "Pachycephalosaurus", "Height - 7 meters(23 ft)",
     "Weight - 283 kg(624 lb)"},
    {"Ankylosaurus", 500000, "Ankylosaurus", "Height - 4.5 metres(14.8 ft)",
     "Weight - 370" EN "450 kg(820" EN "990 lb)"},
    {"T Rex", 750000, "TRex", "Height - 10 " EN " 11 metres(32 - 36 ft)", "Weight - 2.9 " EN "3.9 tons"},
};

class DinosaurRosterTest : public testing::Test {
 protected:
  // The registry has to know the game's components before a template is read from JSON, since the
  // JSON names them by type; the asset root has to be set before a model is loaded.
  void SetUp() override {
    engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
  }
  // Runs before the scene member is destroyed, so the managers and their records still exist when
  // the resources are cleared.
  void TearDown() override { engine::Resources::Clear(); }

  engine::Scene scene;
};

TEST_F(DinosaurRosterTest, EveryDinosaurHasItsNameDescriptionPriceAndBothModels) {
  const MenuDinosaursSelect select;
  BMXDinosaursManager& riding = scene.CreateObject("Riding").AddComponent<BMXDinosaursManager>();
  IdleDinosaursManager& idle = scene.CreateObject("Idle").AddComponent<IdleDinosaursManager>();
  // The sizes are asserted, not just expected, because the loop below indexes both lists up to 7.
  ASSERT_EQ(riding.m_CharacterAssetData.size(), 8u);
  ASSERT_EQ(idle.m_CharacterAssetData.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const Dinosaur& d = kRoster[i];
    SCOPED_TRACE(d.name);
    const auto n = static_cast<std::size_t>(i);
    EXPECT_EQ(select.dinosaurNames[n], d.name);
    EXPECT_EQ(select.dinosaurCoinsValues[n], d.price);
    // Two lines joined by a space, a line break and a space.
    EXPECT_EQ(select.descriptionArray[n], std::string(d.height) + " \n " + d.weight);
    // One costume each.
    EXPECT_EQ(riding.m_CharacterAssetData[n].size(), 1u);
    EXPECT_EQ(idle.m_CharacterAssetData[n].size(), 1u);
    ASSERT_NE(riding.GetCharacter(i, 0), nullptr);
    ASSERT_NE(idle.GetCharacter(i, 0), nullptr);
    // The two rosters share the file name but not the folder: number 7 is "ToonDinosaurs/TRex" for
    // riding and "ToonDinosaurs/IdleAnimations/TRex" for the idle one.
    EXPECT_EQ(riding.GetCharacter(i, 0)->Path, std::string("ToonDinosaurs/") + d.model);
    EXPECT_EQ(idle.GetCharacter(i, 0)->Path, std::string("ToonDinosaurs/IdleAnimations/") + d.model);
    // The shipped models are there to load.
    for (BMXCharacterAssetData* record : {riding.GetCharacter(i, 0), idle.GetCharacter(i, 0)}) {
      record->Load();
      EXPECT_TRUE(record->IsLoaded()) << record->Path;
    }
  }
  // Numbers and costumes outside the table have no record.
  for (const auto& [pos, costume] : {std::pair{8, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    // One step outside on each side: 8 follows the last number, 7, and costume 1 follows the only
    // costume, 0. The negative values must be refused before they are used as an index.
    EXPECT_EQ(riding.GetCharacter(pos, costume), nullptr) << pos << "/" << costume;
  }
  // Clearing unloads the models but keeps the records, which is why they can still be fetched
  // below. The idle roster holds records of its own and stays loaded.
  riding.ClearCharacters();
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(riding.GetCharacter(i, 0)->IsLoaded());
    EXPECT_TRUE(idle.GetCharacter(i, 0)->IsLoaded());
  }
}

TEST_F(DinosaurRosterTest, ARecordThatCannotLoadSaysWhichPathAndStaysUnloaded) {
  // Created before the record so that it catches the messages of both the early access and the
  // failed load.
  engine::CapturingLogSink log;
  BMXCharacterAssetData record("ToonDinosaurs/Stegosaurus");
  // Asking for the data does not load it: the record answers null and logs that the model is not
  // loaded. The failed load afterwards has a message of its own.
  EXPECT_EQ(record.ObjectData(), nullptr);
  EXPECT_TRUE(log.Contains("BMXCharacterAssetData: the model \"ToonDinosaurs/Stegosaurus\" is not loaded"));
  record.Load();
  EXPECT_FALSE(record.IsLoaded());
  EXPECT_TRUE(log.Contains("BMXCharacterAssetData: could not load the model \"ToonDinosaurs/Stegosaurus\""));

  BMXCharacterAssetData raptor("ToonDinosaurs/IdleAnimations/Velociraptor");
  raptor.Load();
  ASSERT_NE(raptor.ObjectData(), nullptr);
  EXPECT_EQ(raptor.ObjectData()->root().name(), "Velociraptor");
  raptor.Unload();
  EXPECT_FALSE(raptor.IsLoaded());
  EXPECT_EQ(raptor.ObjectData(), nullptr);
}

TEST_F(DinosaurRosterTest, AListTheSceneFilledIsKeptAndCopiesLoadTheirOwn) {
  // A plain string is a dinosaur with one costume, a nested list is one with several. So number 1,
  // costume 1 is "Missing/B". Paths are stored without being loaded, which lets missing models
  // stand here.
  const auto json = engine::JsonValue::Parse(
      R"({"name": "Rosters", "components": [
           {"type": "IdleDinosaursManager", "m_CharacterAssetData": ["ToonDinosaurs/IdleAnimations/TRex",
                                                                     ["Missing/A", "Missing/B"]]}]})");
  ASSERT_TRUE(json);
  const auto tmpl = engine::Template::FromJson(*json, "Test/Rosters", engine::ComponentRegistry::Global());
  IdleDinosaursManager& a = *scene.Instantiate(*tmpl).GetComponent<IdleDinosaursManager>();
  // Two entries, not eight or ten: a list given by the scene replaces the default roster instead
  // of adding to it.
  ASSERT_EQ(a.m_CharacterAssetData.size(), 2u);
  EXPECT_EQ(a.GetCharacter(0, 0)->Path, "ToonDinosaurs/IdleAnimations/TRex");
  EXPECT_EQ(a.GetCharacter(1, 1)->Path, "Missing/B");
  EXPECT_EQ(a.GetCharacter(2, 0), nullptr);

  // Loaded before the copy is made; otherwise the copy's unloaded state would prove nothing.
  a.GetCharacter(0, 0)->Load();
  IdleDinosaursManager& b = *scene.Instantiate(a.sceneObject()).GetComponent<IdleDinosaursManager>();
  EXPECT_EQ(b.GetCharacter(0, 0)->Path, "ToonDinosaurs/IdleAnimations/TRex");
  EXPECT_FALSE(b.GetCharacter(0, 0)->IsLoaded());
  // Unloads the model while the record stays in the list, so it can still be asked for its state.
  a.DestroyAll();
  EXPECT_FALSE(a.GetCharacter(0, 0)->IsLoaded());
}

}  // namespace
