#pragma once
#include <string>
#include <string_view>

namespace engine {

class MemorySettingsStore;

// Where a store's values live. Read-only keeps the saved values but no save
// can land; memory holds values for this process only.
enum class StoreMode { ReadWrite, ReadOnly, Memory };

// What the player must be told about the store, once a game: nothing, that
// progress can't be saved (until the game restarts), or that the saved
// progress was unreadable, was kept aside and a new game began.
enum class StoreNotice { None, CannotSave, SetAside };

// The store as its backend sees it, for the run summary and bug reports.
struct StoreHealth {
  std::string path;  // the file or item, empty for a store in memory
  StoreMode mode = StoreMode::Memory;
  int savesOk = 0;
  int savesFailed = 0;
  std::string lastError;
};

// Lasting key-value settings: int, float and string values under string keys.
// A key holds one kind at a time; setting it with another kind replaces it, and
// reading it as another kind answers the default, as a missing key does.
// Writes land in memory; Save() is the explicit flush to wherever the backend
// keeps its data.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // True only when every change so far has reached lasting storage. A failed
  // save keeps the changes pending, so a later Save retries them.
  virtual bool Save() = 0;

  // Every value held now (saved or not) into `out`, for a recording of
  // what a run started from.
  virtual void CopyTo(MemorySettingsStore& out) const = 0;

  // Cheap enough to ask every frame: it never allocates.
  virtual StoreNotice Notice() const { return StoreNotice::None; }
  virtual StoreHealth Health() const { return {}; }
};

}  // namespace engine
