#include "persistence/SaveData.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

#include "engine/base/KitUtility.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/MemorySettingsStore.hpp"

namespace {

// Overriding Save lets a test count the flushes and choose their result. Values still go through
// the base class, so a failing Save loses nothing already set.
class RecordingStore final : public engine::MemorySettingsStore {
 public:
  bool Save() override {
    ++saves;
    return saveResult;
  }
  int saves = 0;
  bool saveResult = true;
};

class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveData::Attach(&store); }
  // The store is a member of the fixture and dies with it, so SaveData must drop its pointer
  // first.
  void TearDown() override { SaveData::Attach(nullptr); }
  // What a new process sees of the same store.
  void Restart() { SaveData::Attach(&store); }

  RecordingStore store;
};

TEST_F(SaveDataTest, FreshInstall) {
  const auto expected = nlohmann::json::parse(R"({
    "Coins": 100, "CurrentCharacter": 0,
    "VelociraptorUnlocked": true, "TriceratopsUnlocked": false,
    "DilophosaurusUnlocked": false, "SpinosaurusUnlocked": false,
    "ParasaurolophusUnlocked": false, "PachycephalosaurusUnlocked": false,
    "AnkylosaurusUnlocked": false, "TRexUnlocked": false,
    "CompletedTutorial": false, "CompletedResTutorial": false,
    "CoinDoubler": 0, "TotalRuns": 0, "BestScore": 0, "BestScoreRelaxed": 0,
    "FurthestDistance": 0, "MostCoins": 0, "TotalCoins": 0, "TotalDistance": 0,
    "DeathRocket": 0, "SuperBoost": 0, "CoinBoost": 0,
    "Sensitivity": 0.5, "Sound": 1, "Music": 1, "Haptics": true,
    "ReducedMotion": false, "RelaxedSpeed": false, "LargerText": false,
    "DailyBests": ""})");
  EXPECT_EQ(SaveData::Snapshot(), expected);
  EXPECT_FALSE(SaveData::GetBoolSecure(SaveData::MusicMutedKey, false));
  EXPECT_FALSE(SaveData::GetBoolSecure(SaveData::SoundMutedKey, false));
  // Reading wrote nothing, not even the starting coins.
  EXPECT_TRUE(store.Values().empty());
}

TEST_F(SaveDataTest, AZeroBalanceAtStartUpBecomes100WithoutAWrite) {
  store.SetInt("Coins", 0);
  Restart();
  EXPECT_EQ(SaveData::Coins(), 100);
  // The default of -1 tells a stored zero from a missing key: the 100 exists only in memory until
  // SaveCoins.
  EXPECT_EQ(store.GetInt("Coins", -1), 0);
  SaveData::SaveCoins();
  EXPECT_EQ(store.GetInt("Coins"), 100);
}

TEST_F(SaveDataTest, CoinsGainedReachTheStoreOnlyAtSaveCoins) {
  store.SetInt("Coins", 80);
  Restart();
  // A rising balance stays in memory: 80 + 50 reads as 130 while the store keeps 80.
  SaveData::SetCoins(SaveData::Coins() + 50);
  EXPECT_EQ(SaveData::Coins(), 130);
  EXPECT_EQ(store.GetInt("Coins"), 80);

  // Quitting before any menu push: the next start still sees the old balance.
  Restart();
  EXPECT_EQ(SaveData::Coins(), 80);

  SaveData::SetCoins(130);
  SaveData::SaveCoins();
  EXPECT_EQ(store.GetInt("Coins"), 130);
}

TEST_F(SaveDataTest, SpendingIsWrittenAtOnce) {
  store.SetInt("Coins", 130);
  Restart();
  // A falling balance, 130 to 100, goes to the store without SaveCoins, so quitting cannot bring
  // spent coins back.
  SaveData::SetCoins(SaveData::Coins() - 30);
  EXPECT_EQ(store.GetInt("Coins"), 100);
}

TEST_F(SaveDataTest, CachedPropertiesIgnoreTheStoreUntilTheNextProcess) {
  struct Case {
    const char* name;
    int (*read)();
    void (*editStore)(RecordingStore&);
    int edited;
  };
  const Case cases[] = {
      {"CurrentCharacter", [] { return SaveData::CurrentCharacter(); },
       [](RecordingStore& s) {
         s.SetInt("CurrentCharacter", 3);
         SaveData::SetSpinosaurusUnlocked(true);
       },
       3},
      {"SuperBoost", [] { return SaveData::SuperBoost(); },
       [](RecordingStore& s) { s.SetInt("SuperBoost", 2); }, 2},
      {"CoinBoost", [] { return SaveData::CoinBoost(); }, [](RecordingStore& s) { s.SetInt("CoinBoost", 4); },
       4},
      {"CompletedTutorial", [] { return int{SaveData::CompletedTutorial()}; },
       [](RecordingStore&) { SaveData::SetBoolSecure("CompTut", true); }, 1},
      {"CompletedResTutorial", [] { return int{SaveData::CompletedResTutorial()}; },
       [](RecordingStore&) { SaveData::SetBoolSecure("CompletedResTutorial", true); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read(), 0);
    c.editStore(store);
    EXPECT_EQ(c.read(), 0);
    Restart();
    EXPECT_EQ(c.read(), c.edited);
  }
}

TEST_F(SaveDataTest, SecureIntReadsTheDefaultWhenItsEntriesDisagree) {
  const std::string scrambledKey = KitUtility::ScrambleStringFlip("TotalRuns");
  SaveData::SetTotalRuns(5);
  EXPECT_EQ(SaveData::TotalRuns(), 5);
  EXPECT_EQ(store.saves, 1);
  EXPECT_FALSE(store.HasKey("5")) << "no value is stored in clear";

  // The entry under the scrambled key now says 6 while the other still stands for 5. The mismatch
  // yields the caller's default: 0 for the property, -1 for the direct call.
  store.SetInt(scrambledKey, 6);
  EXPECT_EQ(SaveData::TotalRuns(), 0);
  EXPECT_EQ(SaveData::GetIntSecure("TotalRuns", -1), -1);

  SaveData::SetTotalRuns(7);
  // A missing partner counts as a disagreement too, so the 7 just written is lost to the reader.
  store.DeleteKey("TotalRuns");
  EXPECT_EQ(SaveData::TotalRuns(), 0);
}

TEST_F(SaveDataTest, SecureBoolIsTrueOnlyForOne) {
  const std::string scrambledKey = KitUtility::ScrambleStringFlip("SoundMuted");
  EXPECT_TRUE(SaveData::GetBoolSecure("SoundMuted", true)) << "absent reads the default";
  for (const auto& [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    store.SetInt(scrambledKey, stored);
    EXPECT_EQ(SaveData::GetBoolSecure("SoundMuted", true), expected) << stored;
  }
  store.SetString(scrambledKey, "1");
  EXPECT_FALSE(SaveData::GetBoolSecure("SoundMuted", true));
}

TEST_F(SaveDataTest, EachNamedUnlockIsItsRosterIndex) {
  bool (*const named[])() = {SaveData::VelociraptorUnlocked,    SaveData::TriceratopsUnlocked,
                             SaveData::DilophosaurusUnlocked,   SaveData::SpinosaurusUnlocked,
                             SaveData::ParasaurolophusUnlocked, SaveData::PachycephalosaurusUnlocked,
                             SaveData::AnkylosaurusUnlocked,    SaveData::TRexUnlocked};
  for (int i = 0; i < SaveData::CharacterCount; ++i) {
    SaveData::SetCharacterUnlocked(i, i % 2 == 1);
  }
  for (int i = 0; i < SaveData::CharacterCount; ++i) {
    // Stored locked, the first dinosaur is owned all the same.
    EXPECT_EQ(named[i](), i == 0 || i % 2 == 1) << i;
    EXPECT_EQ(SaveData::IsCharacterUnlocked(i), i == 0 || i % 2 == 1) << i;
  }
  EXPECT_FALSE(SaveData::IsCharacterUnlocked(8));
  SaveData::SetTRexUnlocked(false);
  EXPECT_FALSE(SaveData::IsCharacterUnlocked(7));
}

TEST_F(SaveDataTest, ASavedCharacterThatCannotRideBecomesTheFirstWithOneWarning) {
  struct Case {
    const char* name;
    int saved;
    int owned;  // a dinosaur besides the first that the store owns, or -1
    int rides;
  };
  const Case cases[] = {
      {"out of range above", 99, -1, 0},
      {"out of range below", -1, -1, 0},
      {"locked", 7, -1, 0},
      {"locked, another owned", 7, 3, 0},
      {"owned", 7, 7, 7},
      {"the first", 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    store.SetInt("CurrentCharacter", c.saved);
    if (c.owned >= 0) SaveData::SetCharacterUnlocked(c.owned, true);
    Restart();
    engine::CapturingLogSink log;
    EXPECT_EQ(SaveData::CurrentCharacter(), c.rides);
    EXPECT_EQ(SaveData::CurrentCharacter(), c.rides);
    EXPECT_TRUE(SaveData::IsCharacterUnlocked(SaveData::CurrentCharacter()));
    const bool replaced = c.rides != c.saved;
    EXPECT_EQ(log.lines.size(), replaced ? 1u : 0u);
    // Stored back, so the next start has nothing to warn about.
    EXPECT_EQ(store.GetInt("CurrentCharacter", -100), c.rides);
  }

  // The menus' setter cannot choose a number outside the roster either.
  SaveData::SetCurrentCharacter(12);
  EXPECT_EQ(SaveData::CurrentCharacter(), 0);
}

TEST_F(SaveDataTest, TheFirstDinosaurIsOwnedWhateverIsStored) {
  SaveData::SetVelociraptorUnlocked(false);
  store.SetInt(KitUtility::ScrambleStringFlip("VelociraptorUnlocked"), 0);
  Restart();
  EXPECT_TRUE(SaveData::VelociraptorUnlocked());
  EXPECT_TRUE(SaveData::IsCharacterUnlocked(0));
}

TEST_F(SaveDataTest, BestScoresAreStoredTruncatedTowardZeroEachUnderItsOwnKey) {
  struct Best {
    const char* key;
    void (*set)(float);
    float (*get)();
    const char* other;
  };
  for (const Best& best :
       {Best{"BestScore", SaveData::SetBestScore, SaveData::BestScore, "BestScoreRelaxed"},
        Best{"BestScoreRelaxed", SaveData::SetBestScoreRelaxed, SaveData::BestScoreRelaxed, "BestScore"}}) {
    store.DeleteAll();
    for (const auto& [score, stored] : {std::pair{1234.9f, 1234}, {-3.7f, -3}, {0.99f, 0}}) {
      best.set(score);
      EXPECT_EQ(store.GetInt(best.key), stored) << best.key << " " << score;
      EXPECT_EQ(best.get(), static_cast<float>(stored)) << best.key << " " << score;
    }
    EXPECT_FALSE(store.HasKey(best.other)) << best.key << " wrote " << best.other;
  }
}

TEST_F(SaveDataTest, CoinSprintAtLevelZeroLastsEleven) {
  // On an empty store CoinBoost() is 0, which picks the first entry of the table.
  EXPECT_EQ(SaveData::CoinBoostTimes[static_cast<std::size_t>(SaveData::CoinBoost())], 11.0f);
}

TEST_F(SaveDataTest, SnapshotShowsOptionsAsWrittenAndSaveAllReportsTheStore) {
  SaveData::SetSensitivity(0.3f);
  SaveData::SetBestScore(1234.9f);
  const nlohmann::json snapshot = SaveData::Snapshot();
  // Comparing the printed text catches a float widened to double, which would print as
  // 0.30000001192092896.
  EXPECT_EQ(snapshot["Sensitivity"].dump(), "0.3");
  EXPECT_EQ(snapshot["BestScore"].dump(), "1234");

  EXPECT_TRUE(SaveData::SaveAll());
  store.saveResult = false;
  EXPECT_FALSE(SaveData::SaveAll());
}

// A stored option the game cannot use reads as its default, says so once and
// puts the default back, so the next start reads it quietly.
TEST_F(SaveDataTest, AnOptionOutOfRangeOrOfAnotherKindFallsBackWithOneWarning) {
  struct Case {
    const char* key;
    std::function<void(engine::SettingsStore&)> store;
    std::function<float()> read;  // flags as 0 or 1
    float fallback;
  };
  auto flag = [](bool (*get)()) { return [get] { return get() ? 1.0f : 0.0f; }; };
  const Case cases[] = {
      {"Sensitivity", [](auto& s) { s.SetFloat("Sensitivity", 7.0f); }, SaveData::Sensitivity, 0.5f},
      {"Sensitivity", [](auto& s) { s.SetFloat("Sensitivity", std::nanf("")); }, SaveData::Sensitivity, 0.5f},
      {"Music", [](auto& s) { s.SetFloat("Music", -0.1f); }, SaveData::Music, 1.0f},
      {"Sound", [](auto& s) { s.SetString("Sound", "loud"); }, SaveData::Sound, 1.0f},
      {"Haptics", [](auto& s) { s.SetInt("Haptics", 2); }, flag(SaveData::Haptics), 1.0f},
      {"ReducedMotion", [](auto& s) { s.SetString("ReducedMotion", "yes"); }, flag(SaveData::ReducedMotion),
       0.0f},
      {"RelaxedSpeed", [](auto& s) { s.SetInt("RelaxedSpeed", -1); }, flag(SaveData::RelaxedSpeed), 0.0f},
      {"LargerText", [](auto& s) { s.SetFloat("LargerText", 1.0f); }, flag(SaveData::LargerText), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    store.DeleteAll();
    c.store(store);
    Restart();
    engine::CapturingLogSink log;
    EXPECT_EQ(c.read(), c.fallback);
    EXPECT_EQ(c.read(), c.fallback);
    Restart();
    EXPECT_EQ(c.read(), c.fallback);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.key));
  }
}

TEST_F(SaveDataTest, MissingOptionsReadAsTheirDefaultsQuietlyAndValuesInRangeAsStored) {
  engine::CapturingLogSink log;
  EXPECT_FALSE(SaveData::ReducedMotion());
  EXPECT_FALSE(SaveData::RelaxedSpeed());
  EXPECT_FALSE(SaveData::LargerText());
  EXPECT_TRUE(SaveData::Haptics());
  EXPECT_FALSE(SaveData::KeyBinding("KeyJump").has_value());
  store.SetFloat("Music", 0.0f);
  store.SetFloat("Sound", 1.0f);
  store.SetInt("Haptics", 0);
  EXPECT_EQ(SaveData::Music(), 0.0f);
  EXPECT_EQ(SaveData::Sound(), 1.0f);
  EXPECT_FALSE(SaveData::Haptics());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
