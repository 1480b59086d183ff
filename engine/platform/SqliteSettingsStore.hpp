#pragma once
#include "engine/platform/MemorySettingsStore.hpp"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Settings in one SQLite table. Every value lives in memory; Save() writes the
// keys changed since the last successful save (deletions too) in one
// transaction. WAL with synchronous FULL makes a reported save survive a crash
// or a power cut.
class SqliteSettingsStore final : public SettingsStore {
 public:
  // Never fails. A file that cannot be opened or is not a sound store of ours
  // is renamed to "<name>.corrupt-<UTC yyyymmdd-hhmmss>" (with its -wal and
  // -shm files), never overwritten, and a fresh store takes its place. When
  // not even a fresh file can be made, the store keeps values in memory only
  // and every Save() logs an error and answers false. Each of these cases
  // logs exactly one error line.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& path);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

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

  // False for the in-memory stand-in that Open falls back to.
  bool OnDisk() const { return db_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  struct Failure {
    bool unusableFile = false;  // the file is there but is not a store we can use
    std::string reason;
  };

  explicit SqliteSettingsStore(std::filesystem::path path) : path_(std::move(path)) {}
  bool Connect(Failure* failure);
  bool Inspect(Failure* failure);
  bool Prepare(Failure* failure);
  bool Load(Failure* failure);
  bool Fail(Failure* failure, int rc, std::string reason);
  void Disconnect();
  void Changed(std::string_view key) { dirty_.emplace(key); }

  std::filesystem::path path_;
  MemorySettingsStore values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
  bool fileExisted_ = false;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
