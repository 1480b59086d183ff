/*
 * Maps the player's saved properties onto one settings store shared by all the static methods.
 * Each access goes through Store(), which supplies a memory store if none is attached and loads
 * the coin balance once per Attach. Coins, the current character, the tutorial flags and two
 * boosts are then held in g_cache; the other properties are read from the store each time.
 * Unlocks, tutorial flags, the coin doubler and the run count use the secure getters and setters,
 * which scramble keys. Options are checked when read, and a bad value is replaced by its default.
 */
#include "persistence/SaveData.hpp"

#include "engine/base/Format.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/KitUtility.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/MemorySettingsStore.hpp"

namespace {

constexpr const char* kCoins = "Coins";
constexpr int kStartingCoins = 100;
constexpr const char* kCurrentCharacter = "CurrentCharacter";
constexpr int kFirstCharacter = 0;

// Indexed by roster number, so the order is part of the save format: swapping two entries would
// hand one dinosaur's stored unlock to the other.
constexpr std::array<const char*, SaveData::CharacterCount> kUnlockKeys{
    "VelociraptorUnlocked",    "TriceratopsUnlocked",        "DilophosaurusUnlocked", "SpinosaurusUnlocked",
    "ParasaurolophusUnlocked", "PachycephalosaurusUnlocked", "AnkylosaurusUnlocked",  "TRexUnlocked"};

// An empty slot means the value has not been read since the last Attach. The coins slot is the
// exception to loading on demand: Store() fills it.
struct Cache {
  std::optional<int> coins;
  std::optional<int> currentCharacter;
  std::optional<bool> completedTutorial;
  std::optional<bool> completedResTutorial;
  std::optional<int> superBoost;
  std::optional<int> coinBoost;
};

engine::SettingsStore* g_store = nullptr;
// Tells whether the coin check has run for the store now in use; Attach clears it.
bool g_started = false;
Cache g_cache;

// Every property goes through here, so the coin check happens at first use.
engine::SettingsStore& Store() {
  if (!g_store) {
    // Being static, this store outlives the call. After Attach(nullptr) the same one comes back,
    // with whatever was written to it before.
    static engine::MemorySettingsStore own;
    engine::Log::Warning("SaveData used with no settings store attached; nothing will last");
    g_store = &own;
  }
  if (!g_started) {
    g_started = true;
    const int coins = g_store->GetInt(kCoins, 0);
    // The starting 100 goes into the cache only. The store learns of it through SaveCoins, or
    // through SetCoins when some of it is spent.
    g_cache.coins = coins == 0 ? kStartingCoins : coins;
  }
  return *g_store;
}

// Runs load only while the slot is empty, then answers from the slot. A later change made directly
// in the store stays unseen until Attach clears the cache.
template <typename T, typename Load>
T Cached(std::optional<T>& slot, Load load) {
  engine::SettingsStore& store = Store();
  if (!slot) slot = load(store);
  return *slot;
}

int CachedInt(std::optional<int>& slot, const char* key) {
  return Cached(slot, [key](engine::SettingsStore& s) { return s.GetInt(key, 0); });
}

// Store and slot are written together; with the store alone, a slot already filled would go on
// answering the old value.
void SetCachedInt(std::optional<int>& slot, const char* key, int value) {
  Store().SetInt(key, value);
  slot = value;
}

// The loader ignores the store it is given, because GetBoolSecure fetches the same one through
// Store() and scrambles the key itself.
bool CachedSecureBool(std::optional<bool>& slot, const char* key) {
  return Cached(slot, [key](engine::SettingsStore&) { return SaveData::GetBoolSecure(key, false); });
}

void SetCachedSecureBool(std::optional<bool>& slot, const char* key, bool value) {
  SaveData::SetBoolSecure(key, value);
  slot = value;
}

// Through the shortest text that reads back as the float, so 0.3f shows as
// 0.3 rather than as the double nearest to it. NaN and infinities become null.
nlohmann::json JsonNumber(float value) {
  if (!std::isfinite(value)) return nullptr;
  return nlohmann::json::parse(fmt::format("{}", value), nullptr, false);
}

}  // namespace

// Coins gained since the last SaveCoins exist only in the cache and are lost here, so call
// SaveCoins on the old store first if they are to last.
void SaveData::Attach(engine::SettingsStore* store) {
  g_store = store;
  g_started = false;
  g_cache = Cache{};
}

engine::StoreNotice SaveData::StoreNotice() { return Store().Notice(); }

engine::StoreHealth SaveData::StoreHealth() { return Store().Health(); }

// Shows what has been written, not what is cached: a raised coin balance is missing from it until
// SaveCoins.
const engine::SettingsStore& SaveData::AttachedStore() { return Store(); }

int SaveData::Coins() {
  // Called for its effect: it fills g_cache.coins, which the next line reads without a test.
  Store();
  return *g_cache.coins;
}

void SaveData::SetCoins(int value) {
  engine::SettingsStore& store = Store();
  // The comparison is with the cached balance, not the stored one. From 100, setting 70 writes 70;
  // setting 90 then changes only the cache, and the store still holds 70; setting 80 after that is
  // a drop from 90, so 80 is written.
  if (value < *g_cache.coins) store.SetInt(kCoins, value);
  g_cache.coins = value;
}

// Writes the cached balance whichever way it moved, including an untouched starting 100. Flushing
// the store is a separate step, done by SaveAll or SetTotalRuns.
void SaveData::SaveCoins() {
  engine::SettingsStore& store = Store();
  if (g_cache.coins) store.SetInt(kCoins, *g_cache.coins);
}

int SaveData::CurrentCharacter() {
  return Cached(g_cache.currentCharacter, [](engine::SettingsStore& s) {
    const int saved = s.GetInt(kCurrentCharacter, 0);
    // Covers both range and ownership. A missing entry reads as 0, which is always owned, so a new
    // player gets the first dinosaur with no warning.
    if (IsCharacterUnlocked(saved)) return saved;
    // An edited or half-written store: a number out of the roster has no
    // model to ride, and a locked dinosaur is not the player's to ride.
    engine::Log::Warning("SaveData: saved character {} is not an owned dinosaur; the first one rides", saved);
    s.SetInt(kCurrentCharacter, kFirstCharacter);
    return kFirstCharacter;
  });
}

// Only the range is checked here. A locked index is stored and returned from the cache until the
// next Attach; the getter's check then turns it into the first dinosaur, unless it has been
// unlocked meanwhile.
void SaveData::SetCurrentCharacter(int index) {
  if (index < 0 || index >= CharacterCount) {
    engine::Log::Warning("SaveData: character {} is not in the roster; the first one rides", index);
    index = kFirstCharacter;
  }
  SetCachedInt(g_cache.currentCharacter, kCurrentCharacter, index);
}

bool SaveData::IsCharacterUnlocked(int index) {
  if (index < 0 || index >= CharacterCount) return false;
  // Everyone owns the first dinosaur, whatever the store says.
  if (index == kFirstCharacter) return true;
  // Not cached, so an unlock shows at the next call. The range test above must come first, as the
  // index goes straight into kUnlockKeys.
  return GetBoolSecure(kUnlockKeys[static_cast<std::size_t>(index)], false);
}

void SaveData::SetCharacterUnlocked(int index, bool value) {
  if (index < 0 || index >= CharacterCount) return;
  SetBoolSecure(kUnlockKeys[static_cast<std::size_t>(index)], value);
}

// These pairs are names for fixed roster numbers, which must match the order of kUnlockKeys.
// Setting the first one to false is stored but changes nothing that is read, since index 0 answers
// true before the store is asked.
bool SaveData::VelociraptorUnlocked() { return IsCharacterUnlocked(0); }
void SaveData::SetVelociraptorUnlocked(bool value) { SetCharacterUnlocked(0, value); }
bool SaveData::TriceratopsUnlocked() { return IsCharacterUnlocked(1); }
void SaveData::SetTriceratopsUnlocked(bool value) { SetCharacterUnlocked(1, value); }
bool SaveData::DilophosaurusUnlocked() { return IsCharacterUnlocked(2); }
void SaveData::SetDilophosaurusUnlocked(bool value) { SetCharacterUnlocked(2, value); }
bool SaveData::SpinosaurusUnlocked() { return IsCharacterUnlocked(3); }
void SaveData::SetSpinosaurusUnlocked(bool value) { SetCharacterUnlocked(3, value); }
bool SaveData::ParasaurolophusUnlocked() { return IsCharacterUnlocked(4); }
void SaveData::SetParasaurolophusUnlocked(bool value) { SetCharacterUnlocked(4, value); }
bool SaveData::PachycephalosaurusUnlocked() { return IsCharacterUnlocked(5); }
void SaveData::SetPachycephalosaurusUnlocked(bool value) { SetCharacterUnlocked(5, value); }
bool SaveData::AnkylosaurusUnlocked() { return IsCharacterUnlocked(6); }
void SaveData::SetAnkylosaurusUnlocked(bool value) { SetCharacterUnlocked(6, value); }
bool SaveData::TRexUnlocked() { return IsCharacterUnlocked(7); }
void SaveData::SetTRexUnlocked(bool value) { SetCharacterUnlocked(7, value); }

// The stored key is derived from "CompTut", not from the property's name. Changing the text would
// make finished tutorials read as not done.
bool SaveData::CompletedTutorial() { return CachedSecureBool(g_cache.completedTutorial, "CompTut"); }
void SaveData::SetCompletedTutorial(bool value) {
  SetCachedSecureBool(g_cache.completedTutorial, "CompTut", value);
}
bool SaveData::CompletedResTutorial() {
  return CachedSecureBool(g_cache.completedResTutorial, "CompletedResTutorial");
}
void SaveData::SetCompletedResTutorial(bool value) {
  SetCachedSecureBool(g_cache.completedResTutorial, "CompletedResTutorial", value);
}

int SaveData::CoinDoubler() { return GetIntSecure(DoubleCoinsKey, 0); }
int SaveData::TotalRuns() { return GetIntSecure("TotalRuns", 0); }
void SaveData::SetTotalRuns(int value) {
  SetIntSecure("TotalRuns", value);
  // The flush is for the store as a whole, not just this count.
  Store().Save();
}

// Scores are floats in play but whole numbers in the store: 1234.9 is saved as 1234 and comes back
// as 1234.0, so the same run compared again would still be above its own record.
float SaveData::BestScore() { return static_cast<float>(Store().GetInt("BestScore", 0)); }
void SaveData::SetBestScore(float value) {
  Store().SetInt("BestScore", KitUtility::TruncateFloatToInt(value));
}
float SaveData::BestScoreRelaxed() { return static_cast<float>(Store().GetInt("BestScoreRelaxed", 0)); }
void SaveData::SetBestScoreRelaxed(float value) {
  Store().SetInt("BestScoreRelaxed", KitUtility::TruncateFloatToInt(value));
}
int SaveData::FurthestDistance() { return Store().GetInt("FurthestDistance", 0); }
// The record setters write what they are given, even when it is lower. Deciding whether a run
// beats the record is up to the caller.
void SaveData::SetFurthestDistance(int value) { Store().SetInt("FurthestDistance", value); }
int SaveData::MostCoins() { return Store().GetInt("MostCoins", 0); }
void SaveData::SetMostCoins(int value) { Store().SetInt("MostCoins", value); }
int SaveData::TotalCoins() { return Store().GetInt("TotalCoins", 0); }
void SaveData::SetTotalCoins(int value) { Store().SetInt("TotalCoins", value); }
int SaveData::TotalDistance() { return Store().GetInt("TotalDistance", 0); }
void SaveData::SetTotalDistance(int value) { Store().SetInt("TotalDistance", value); }

int SaveData::DeathRocket() { return Store().GetInt("DeathRocket", 0); }
void SaveData::SetDeathRocket(int value) { Store().SetInt("DeathRocket", value); }
// Unlike DeathRocket, the two boosts are cached after the first read, so writing their keys
// directly in the store has no effect on these getters until the next Attach.
int SaveData::SuperBoost() { return CachedInt(g_cache.superBoost, "SuperBoost"); }
void SaveData::SetSuperBoost(int value) { SetCachedInt(g_cache.superBoost, "SuperBoost", value); }
int SaveData::CoinBoost() { return CachedInt(g_cache.coinBoost, "CoinBoost"); }

namespace {

// An option from 0 to 1. A NaN default tells a value of another kind (which
// reads as the default) from a stored one.
float UnitOption(const char* key, float defaultValue) {
  engine::SettingsStore& store = Store();
  // A missing option is normal: it gives the default with no warning and nothing written.
  if (!store.HasKey(key)) return defaultValue;
  const float value = store.GetFloat(key, std::nanf(""));
  // NaN fails both comparisons and so falls through to the warning. A stored 1.5 for "Sound" does
  // too: 1.0 is written over it and returned.
  if (value >= 0.0f && value <= 1.0f) return value;
  engine::Log::Warning("SaveData: \"{}\" holds {}, not a value from 0 to 1; using {}", key,
                       std::isnan(value) ? std::string("no number") : fmt::format("{}", value), defaultValue);
  store.SetFloat(key, defaultValue);
  return defaultValue;
}

void SetUnitOption(const char* key, float value) {
  // Finite values are pulled into range: 1.7 is stored as 1 and -0.2 as 0. The finite test comes
  // first because std::clamp would not bring a NaN into range.
  Store().SetFloat(key, std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : value);
}

// A flag stored as 1 or 0.
bool FlagOption(const char* key, bool defaultValue) {
  engine::SettingsStore& store = Store();
  if (!store.HasKey(key)) return defaultValue;
  // Passed as the fallback, so that an entry which is not an integer can be told from a stored 0
  // or 1. It also picks the wording of the warning.
  constexpr int kOtherKind = -0x7fffffff;
  const int value = store.GetInt(key, kOtherKind);
  // Only an exact 1 or 0 is accepted; a stored 2 is not taken as true but replaced by the default.
  if (value == 0 || value == 1) return value == 1;
  engine::Log::Warning("SaveData: \"{}\" holds {}, not 1 or 0; using {}", key,
                       value == kOtherKind ? std::string("no number") : std::to_string(value),
                       defaultValue ? 1 : 0);
  store.SetInt(key, defaultValue ? 1 : 0);
  return defaultValue;
}

void SetFlagOption(const char* key, bool on) { Store().SetInt(key, on ? 1 : 0); }

}  // namespace

// Each default is named in its getter alone, and it serves both a missing entry and a rejected
// one. Nothing here is cached, so a changed option takes effect at the next read.
bool SaveData::Haptics() { return FlagOption("Haptics", true); }
void SaveData::SetHaptics(bool on) { SetFlagOption("Haptics", on); }
bool SaveData::ReducedMotion() { return FlagOption("ReducedMotion", false); }
void SaveData::SetReducedMotion(bool on) { SetFlagOption("ReducedMotion", on); }
bool SaveData::RelaxedSpeed() { return FlagOption("RelaxedSpeed", false); }
void SaveData::SetRelaxedSpeed(bool on) { SetFlagOption("RelaxedSpeed", on); }
bool SaveData::LargerText() { return FlagOption("LargerText", false); }
void SaveData::SetLargerText(bool on) { SetFlagOption("LargerText", on); }
float SaveData::Sensitivity() { return UnitOption("Sensitivity", 0.5f); }
void SaveData::SetSensitivity(float value) { SetUnitOption("Sensitivity", value); }
float SaveData::Sound() { return UnitOption("Sound", 1.0f); }
void SaveData::SetSound(float value) { SetUnitOption("Sound", value); }
float SaveData::Music() { return UnitOption("Music", 1.0f); }
void SaveData::SetMusic(float value) { SetUnitOption("Music", value); }

std::optional<std::string> SaveData::KeyBinding(const std::string& key) {
  engine::SettingsStore& store = Store();
  // Asked separately so that a binding saved as empty text stays distinct from one never saved.
  if (!store.HasKey(key)) return std::nullopt;
  return store.GetString(key, "");
}

void SaveData::SetKeyBinding(const std::string& key, const std::string& keys) {
  Store().SetString(key, keys);
}

void SaveData::ClearKeyBinding(const std::string& key) { Store().DeleteKey(key); }
std::string SaveData::DailyBests() { return Store().GetString("DailyBests"); }
void SaveData::SetDailyBests(const std::string& list) { Store().SetString("DailyBests", list); }

// Coins gained but still only in the cache are not part of this; SaveCoins has to run before it.
bool SaveData::SaveAll() { return Store().Save(); }

bool SaveData::GetBoolSecure(const std::string& key, bool defaultValue) {
  engine::SettingsStore& store = Store();
  const std::string scrambled = KitUtility::ScrambleStringFlip(key);
  if (!store.HasKey(scrambled)) return defaultValue;
  // The default is for a missing key only. An entry that is present but is not 1 reads as false,
  // even when the default is true.
  return store.GetInt(scrambled, 0) == 1;
}

void SaveData::SetBoolSecure(const std::string& key, bool value) {
  Store().SetInt(KitUtility::ScrambleStringFlip(key), value ? 1 : 0);
}

int SaveData::GetIntSecure(const std::string& key, int defaultValue) {
  engine::SettingsStore& store = Store();
  const int value = store.GetInt(KitUtility::ScrambleStringFlip(key), 0);
  const std::string check = store.GetString(key, "");
  // The number under the scrambled key must agree with the scrambled digits under the plain key.
  // If 12 was saved and only the number is changed to 99, the check text still comes from "12",
  // and where the two texts differ the default is returned.
  return KitUtility::ScrambleStringFlip(std::to_string(value)) == check ? value : defaultValue;
}

// Both entries must be written together; a new number beside an old check would read as the
// default.
void SaveData::SetIntSecure(const std::string& key, int value) {
  engine::SettingsStore& store = Store();
  store.SetInt(KitUtility::ScrambleStringFlip(key), value);
  store.SetString(key, KitUtility::ScrambleStringFlip(std::to_string(value)));
}

// Goes through the getters, so it is more than a read: it fills the cache and may log warnings and
// write defaults over bad options or a character that is not owned. The names are those of the
// properties, which can differ from the stored keys.
nlohmann::json SaveData::Snapshot() {
  return {
      {"Coins", Coins()},
      {"CurrentCharacter", CurrentCharacter()},
      {"VelociraptorUnlocked", VelociraptorUnlocked()},
      {"TriceratopsUnlocked", TriceratopsUnlocked()},
      {"DilophosaurusUnlocked", DilophosaurusUnlocked()},
      {"SpinosaurusUnlocked", SpinosaurusUnlocked()},
      {"ParasaurolophusUnlocked", ParasaurolophusUnlocked()},
      {"PachycephalosaurusUnlocked", PachycephalosaurusUnlocked()},
      {"AnkylosaurusUnlocked", AnkylosaurusUnlocked()},
      {"TRexUnlocked", TRexUnlocked()},
      {"CompletedTutorial", CompletedTutorial()},
      {"CompletedResTutorial", CompletedResTutorial()},
      {"CoinDoubler", CoinDoubler()},
      {"TotalRuns", TotalRuns()},
      {"BestScore", JsonNumber(BestScore())},
      {"BestScoreRelaxed", JsonNumber(BestScoreRelaxed())},
      {"FurthestDistance", FurthestDistance()},
      {"MostCoins", MostCoins()},
      {"TotalCoins", TotalCoins()},
      {"TotalDistance", TotalDistance()},
      {"DeathRocket", DeathRocket()},
      {"SuperBoost", SuperBoost()},
      {"CoinBoost", CoinBoost()},
      {"Sensitivity", JsonNumber(Sensitivity())},
      {"Sound", JsonNumber(Sound())},
      {"Music", JsonNumber(Music())},
      {"Haptics", Haptics()},
      {"ReducedMotion", ReducedMotion()},
      {"RelaxedSpeed", RelaxedSpeed()},
      {"LargerText", LargerText()},
      {"DailyBests", DailyBests()},
  };
}
