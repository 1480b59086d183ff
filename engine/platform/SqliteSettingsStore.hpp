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
// keys whose values differ from the file's (deletions too) in one
// transaction, and nothing when none do. WAL with synchronous FULL makes a
// reported save survive a crash or a power cut. The connection holds the file
// alone (exclusive locking), so no -shm is kept, and the WAL is folded back
// into the file once it passes a few pages, which keeps a small disk's use
// near the store's own size.
class SqliteSettingsStore final : public SettingsStore {
 public:
  // Never fails. Only a file proven bad (not a database, damaged pages, not a
  // settings table) is renamed to "<name>.corrupt-<UTC yyyymmdd-hhmmss>" with
  // its -wal, never overwritten, and a fresh store takes its place. A file
  // that cannot be written is read instead (read-only mode); when nothing can
  // be read either, values live in memory. Each of these cases logs exactly
  // one error line, and a failing save logs its error once, then counts.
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
  void CopyTo(MemorySettingsStore& out) const override { values_.CopyTo(out); }

  StoreNotice Notice() const override;
  StoreHealth Health() const override;

  // False for read-only and in-memory stores.
  bool OnDisk() const { return mode_ == StoreMode::ReadWrite; }
  StoreMode Mode() const { return mode_; }
  const std::filesystem::path& Path() const { return path_; }
  // What the file holds as far as this store knows: the values read at open
  // and those of every save that succeeded since. Empty in memory mode.
  const MemorySettingsStore& SavedValues() const { return saved_; }

 private:
  enum class Verdict { Sound, Bad, Unknown };
  enum class Access { ReadWrite, ReadOnly, Immutable };

  explicit SqliteSettingsStore(std::filesystem::path path) : path_(std::move(path)) {}
  void Start();
  sqlite3* Connect(Access access, Verdict* verdict, std::string* reason);
  bool Prepare(std::string* reason);
  bool Load(sqlite3* db, std::string* reason);
  void Disconnect();
  void Changed(std::string_view key) { dirty_.emplace(key); }
  void SaveFailed(const std::string& error);
  void FoldWal();

  // WAL frames past which a save folds the WAL back into the file.
  static constexpr int kFoldFrames = 16;

  std::filesystem::path path_;
  StoreMode mode_ = StoreMode::Memory;
  StoreNotice notice_ = StoreNotice::None;
  MemorySettingsStore values_;
  MemorySettingsStore saved_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
  int savesOk_ = 0;
  int savesFailed_ = 0;
  bool lastSaveFailed_ = false;
  int walFrames_ = 0;
  std::string lastError_;
  std::set<std::string, std::less<>> errorsLogged_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
