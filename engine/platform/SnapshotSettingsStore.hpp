#pragma once
#include "engine/platform/MemorySettingsStore.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Settings kept as one text item in a store of named texts, the shape of a
// browser's localStorage. Every value lives in memory; Save() writes the
// whole table as one snapshot, so a save lands completely or not at all.
class SnapshotSettingsStore final : public SettingsStore {
 public:
  // Named texts. Either call answers false, with `error` saying why, when the
  // storage cannot be reached or refuses the write (full, disabled).
  class Storage {
   public:
    virtual ~Storage() = default;
    // `text` is nothing when no item has that name.
    virtual bool Get(const std::string& name, std::optional<std::string>* text, std::string* error) = 0;
    virtual bool Set(const std::string& name, const std::string& text, std::string* error) = 0;
  };

  // Never fails. An item that is not a snapshot of ours is copied to
  // "<item>.corrupt-<UTC yyyymmdd-hhmmss>" (a free name: no earlier copy is
  // ever overwritten) and the store starts with defaults. When the storage
  // cannot be read, or the copy cannot be made, values are kept in memory
  // only and every Save() logs an error and answers false, so that the item
  // is never overwritten. Each of these cases logs exactly one error line.
  static std::unique_ptr<SnapshotSettingsStore> Open(std::unique_ptr<Storage> storage, std::string item);

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  bool Save() override;
  void CopyTo(MemorySettingsStore& out) const override { values_.CopyTo(out); }

  // SetAside once an unreadable item was copied aside; CannotSave while
  // values live in memory only or the last save was refused.
  StoreNotice Notice() const override;
  StoreHealth Health() const override;

  // False for the memory-only stand-in that Open falls back to.
  bool Persistent() const { return persistent_; }
  const std::string& Item() const { return item_; }

  // The snapshot text of a table, and back; Parse answers false (with the
  // reason) for a text that is not one, leaving `out` untouched.
  static std::string Format(const MemorySettingsStore& values);
  static bool Parse(std::string_view text, MemorySettingsStore* out, std::string* error);

 private:
  SnapshotSettingsStore(std::unique_ptr<Storage> storage, std::string item)
      : storage_(std::move(storage)), item_(std::move(item)) {}

  std::unique_ptr<Storage> storage_;
  std::string item_;
  MemorySettingsStore values_;
  bool dirty_ = false;
  bool persistent_ = false;
  bool setAside_ = false;
  int savesOk_ = 0;
  int savesFailed_ = 0;
  bool lastSaveFailed_ = false;
  std::string lastError_;
};

}  // namespace engine
