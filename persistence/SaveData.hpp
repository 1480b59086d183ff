#pragma once
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>

#include "engine/platform/SettingsStore.hpp"

// The player's lasting state as properties over the settings store. Some
// properties are cached after their first read and never re-read; secure ones
// are stored scrambled so that editing the settings file grants nothing.
// Main thread only.
class SaveData {
 public:
  // Binds the store every property uses (not owned) and forgets every cached
  // value and the start-up coin check, so the next use behaves as the first
  // use in a new process. Until a store is attached, SaveData keeps its
  // values in a memory store of its own.
  static void Attach(engine::SettingsStore* store);
  // What the attached store has to tell the player, and how it fares.
  static engine::StoreNotice StoreNotice();
  static engine::StoreHealth StoreHealth();
  // The store every property reads, as it stands (a recording copies it).
  static const engine::SettingsStore& AttachedStore();

  static constexpr const char* DoubleCoinsKey = "dblCoins";
  static constexpr const char* MusicMutedKey = "MusicMuted";
  static constexpr const char* SoundMutedKey = "SoundMuted";
  static constexpr int CharacterCount = 8;

  // Coin-sprint seconds by coin-boost level.
  static constexpr std::array<float, 9> CoinBoostTimes{11, 13, 17, 22, 27, 33, 33, 33, 33};

  // A balance of 0 (or none) at first use reads as 100 without being written.
  // Lower balances are written at once so that spending is never undone;
  // higher ones wait for SaveCoins.
  static int Coins();
  static void SetCoins(int value);
  static void SaveCoins();

  // A saved choice out of the roster or not owned reads (and is stored) as
  // the first dinosaur, with a warning. The setter takes any roster index:
  // the menus choose only owned ones; an index out of the roster sets the first.
  static int CurrentCharacter();
  static void SetCurrentCharacter(int index);

  static bool VelociraptorUnlocked();
  static void SetVelociraptorUnlocked(bool value);
  static bool TriceratopsUnlocked();
  static void SetTriceratopsUnlocked(bool value);
  static bool DilophosaurusUnlocked();
  static void SetDilophosaurusUnlocked(bool value);
  static bool SpinosaurusUnlocked();
  static void SetSpinosaurusUnlocked(bool value);
  static bool ParasaurolophusUnlocked();
  static void SetParasaurolophusUnlocked(bool value);
  static bool PachycephalosaurusUnlocked();
  static void SetPachycephalosaurusUnlocked(bool value);
  static bool AnkylosaurusUnlocked();
  static void SetAnkylosaurusUnlocked(bool value);
  static bool TRexUnlocked();
  static void SetTRexUnlocked(bool value);
  // The same flags by roster index 0..7; other indices read false and are not
  // written. The first dinosaur reads as owned whatever is stored.
  static bool IsCharacterUnlocked(int index);
  static void SetCharacterUnlocked(int index, bool value);

  static bool CompletedTutorial();
  static void SetCompletedTutorial(bool value);
  static bool CompletedResTutorial();
  static void SetCompletedResTutorial(bool value);

  static int CoinDoubler();
  static int TotalRuns();
  static void SetTotalRuns(int value);  // and flushes the store

  static float BestScore();
  static void SetBestScore(float value);  // stored truncated toward zero
  // The best of the relaxed-speed runs, kept apart from the normal best.
  static float BestScoreRelaxed();
  static void SetBestScoreRelaxed(float value);  // stored truncated toward zero
  static int FurthestDistance();
  static void SetFurthestDistance(int value);
  static int MostCoins();
  static void SetMostCoins(int value);
  static int TotalCoins();
  static void SetTotalCoins(int value);
  static int TotalDistance();
  static void SetTotalDistance(int value);

  static int DeathRocket();
  static void SetDeathRocket(int value);
  static int SuperBoost();
  static void SetSuperBoost(int value);
  static int CoinBoost();

  // The player's options. A missing one reads as its default; one out of
  // range, or stored as another kind, reads as its default too, with one
  // warning: the default is written back, so the next read is quiet.
  // Volumes and sensitivity run from 0 to 1, flags are 1 or 0.
  static float Sensitivity();
  static void SetSensitivity(float value);
  static float Sound();
  static void SetSound(float value);
  static float Music();
  static void SetMusic(float value);
  // Whether the game may vibrate (on unless the player turns it off).
  static bool Haptics();
  static void SetHaptics(bool on);
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  static bool RelaxedSpeed();
  static void SetRelaxedSpeed(bool on);
  static bool LargerText();
  static void SetLargerText(bool on);
  // A key binding's saved text under its own key: none when missing, "" when
  // stored as another kind. What the text means is the key table's business.
  static std::optional<std::string> KeyBinding(const std::string& key);
  static void SetKeyBinding(const std::string& key, const std::string& keys);
  // Forgets a key binding, so that it reads as missing.
  static void ClearKeyBinding(const std::string& key);
  // The best daily-ride score of each recent day, as one compact list
  // ("2027-01-02=1234,..."); its meaning is the daily ride's business.
  static std::string DailyBests();
  static void SetDailyBests(const std::string& list);

  // Flushes the store; true when the data reached lasting storage.
  static bool SaveAll();

  // A secure bool is 1 or 0 under the scrambled key and reads true only for 1.
  // A secure int also keeps its scrambled digits under the plain key and reads
  // as the default when the two disagree.
  static bool GetBoolSecure(const std::string& key, bool defaultValue);
  static void SetBoolSecure(const std::string& key, bool value);
  static int GetIntSecure(const std::string& key, int defaultValue);
  static void SetIntSecure(const std::string& key, int value);

  // Every property by name with its current value, for the run summary.
  static nlohmann::json Snapshot();
};
