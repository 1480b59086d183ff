#include "engine/platform/SqliteSettingsStore.hpp"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// SQLite finds these files by adding the suffix to the database's name, so they have to move along
// with it and keep their suffix.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Runs a statement to its end and makes it ready for the next run. Reads the
// error before the reset, which may replace it.
bool Step(sqlite3* db, sqlite3_stmt* stmt, std::string* error = nullptr) {
  int rc = sqlite3_step(stmt);
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  const bool ok = rc == SQLITE_DONE;
  if (!ok && error) *error = sqlite3_errmsg(db);
  // A reset keeps the bindings, so each run of upsert_ or delete_ must bind its parameters anew.
  sqlite3_reset(stmt);
  return ok;
}

// Column 0 of every row of a query, as text.
int FirstColumn(sqlite3* db, const char* sql, std::vector<std::string>* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  // SQLITE_OK means "go on" inside this loop. A failed prepare or step leaves its own code in rc,
  // and the normal end, SQLITE_DONE, is turned into SQLITE_OK for the caller.
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool BindKey(sqlite3_stmt* stmt, std::string_view key) {
  return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool BindValue(sqlite3_stmt* stmt, const MemorySettingsStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, 2, *i) == SQLITE_OK;
  if (const float* f = std::get_if<float>(&value)) {
    return sqlite3_bind_double(stmt, 2, static_cast<double>(*f)) == SQLITE_OK;
  }
  const std::string& s = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Only these prove the file itself bad. Anything else (cannot open a
// companion, read-only folder, busy, out of memory) says nothing about the
// player's data, and moving a good store aside would lose it.
bool ProvesBadFile(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A file's name in a URI: the characters a URI gives meaning to are escaped.
std::string FileUri(const fs::path& path, const char* query) {
  std::string uri = "file:";
  for (const char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + query;
}

// What SQLite's message leaves out: which file is the wrong kind, or that the
// folder cannot be written.
std::string Diagnose(const fs::path& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path file(path.string() + suffix);
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      return file.string() + (fs::is_directory(status) ? " is a folder" : " is not a regular file");
    }
    if (fs::exists(status) && ::access(file.c_str(), R_OK | W_OK) != 0) {
      return file.string() + ": " + std::strerror(errno);
    }
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK) != 0) return "folder " + folder.string() + ": " + std::strerror(errno);
  return {};
}

// The companions count too: a name whose -wal is still there is not free, since the rename in
// MoveAside would replace that file.
bool AnyExists(const fs::path& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* suffix : kCompanions) {
    if (fs::exists(fs::path(base.string() + suffix), ec)) return true;
  }
  return false;
}

// Renames the store and its companions to a name nothing holds yet, so that
// no earlier casualty is ever overwritten.
bool MoveAside(const fs::path& path, fs::path* aside, std::string* error) {
  const std::string stem = path.string() + ".corrupt-" + Time::UtcStamp();
  *aside = stem;
  // A second casualty within the same second gets "-2" after the stamp, a third "-3".
  for (int n = 2; AnyExists(*aside); ++n) *aside = stem + "-" + std::to_string(n);

  std::error_code ec;
  // The new name only extends the old one, so it lies in the same directory and the rename never
  // has to cross file systems.
  fs::rename(path, *aside, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  for (const char* suffix : kCompanions) {
    const fs::path from(path.string() + suffix);
    if (!fs::exists(from, ec)) continue;
    // A stale -wal left beside a fresh file would be replayed into it.
    fs::rename(from, fs::path(aside->string() + suffix), ec);
    if (ec) {
      *error = from.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& path) {
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path));
  store->Start();
  return store;
}

SqliteSettingsStore::~SqliteSettingsStore() { Disconnect(); }

void SqliteSettingsStore::Start() {
  const std::string name = path_.string();
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  const fs::file_status folder =
      fs::status(path_.has_parent_path() ? path_.parent_path() : fs::path("."), ec);
  std::string wrongKind;
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    wrongKind = name + (fs::is_directory(status) ? " is a folder, not a file" : " is not a regular file");
  } else if (fs::exists(folder) && !fs::is_directory(folder)) {
    wrongKind = path_.parent_path().string() + " is a file, not a folder";
  }
  if (!wrongKind.empty()) {
    // Not proven bad, only in the way: it stays as it is.
    lastError_ = wrongKind;
    notice_ = StoreNotice::CannotSave;
    Log::Error("settings store {}: {}; progress can't be saved until the game is restarted", name, wrongKind);
    return;
  }

  // A read-only look first: it never replays, checkpoints or deletes a -wal,
  // so a file found bad is moved aside just as it was.
  std::string readReason;
  if (fs::exists(status)) {
    Verdict verdict = Verdict::Unknown;
    sqlite3* db = Connect(Access::ReadOnly, &verdict, &readReason);
    std::string immutableReason;
    if (!db && verdict == Verdict::Unknown) db = Connect(Access::Immutable, &verdict, &immutableReason);
    sqlite3_close(db);
    if (verdict == Verdict::Bad) {
      const std::string reason = immutableReason.empty() ? readReason : immutableReason;
      fs::path aside;
      std::string moveError;
      if (!MoveAside(path_, &aside, &moveError)) {
        lastError_ = name + " is unusable (" + reason + ") and could not be moved aside (" + moveError + ")";
        notice_ = StoreNotice::CannotSave;
        Log::Error("settings store {}; progress can't be saved until the game is restarted", lastError_);
        return;
      }
      notice_ = StoreNotice::SetAside;
      std::string freshReason;
      Verdict freshVerdict = Verdict::Unknown;
      db_ = Connect(Access::ReadWrite, &freshVerdict, &freshReason);
      if (db_ && Prepare(&freshReason)) {
        mode_ = StoreMode::ReadWrite;
        lastError_ = name + " was unusable (" + reason + "); moved it to " + aside.string();
        Log::Error("settings store {} was unusable ({}); moved it to {} and started a fresh one", name,
                   reason, aside.string());
        return;
      }
      Disconnect();
      lastError_ = name + ": " + freshReason;
      Log::Error(
          "settings store {} was unusable ({}) and was moved to {}; a fresh one could not be "
          "created ({}); progress can't be saved until the game is restarted",
          name, reason, aside.string(), freshReason);
      return;
    }
  }

  std::string writeReason;
  Verdict verdict = Verdict::Unknown;
  db_ = Connect(Access::ReadWrite, &verdict, &writeReason);
  if (db_ && Prepare(&writeReason) && Load(db_, &writeReason)) {
    mode_ = StoreMode::ReadWrite;
    // An index left by a build that shared the file; holding it alone, this
    // one never reads it.
    std::error_code ignored;
    if (fs::is_regular_file(path_.string() + "-shm", ignored)) fs::remove(path_.string() + "-shm", ignored);
    return;
  }
  Disconnect();
  values_.DeleteAll();
  saved_.DeleteAll();
  if (const std::string detail = Diagnose(path_); !detail.empty()) writeReason += " (" + detail + ")";
  lastError_ = name + ": " + writeReason;
  notice_ = StoreNotice::CannotSave;

  // Play with the saved values even so; a -wal that cannot be read is left
  // out (immutable), which loses at most the saves since its last fold.
  if (fs::exists(path_)) {
    for (const Access access : {Access::ReadOnly, Access::Immutable}) {
      std::string reason;
      sqlite3* db = Connect(access, &verdict, &reason);
      const bool loaded = db && Load(db, &reason);
      sqlite3_close(db);
      if (loaded) {
        mode_ = StoreMode::ReadOnly;
        Log::Error(
            "cannot write settings store {}: {}; playing with the saved progress, which can't be "
            "saved until the game is restarted",
            name, writeReason);
        return;
      }
      values_.DeleteAll();
      saved_.DeleteAll();
    }
  }
  Log::Error("cannot open settings store {}: {}; progress can't be saved until the game is restarted", name,
             writeReason);
}

sqlite3* SqliteSettingsStore::Connect(Access access, Verdict* verdict, std::string* reason) {
  *verdict = Verdict::Unknown;
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (access == Access::ReadWrite) {
    rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    const std::string uri = FileUri(path_, access == Access::Immutable ? "?immutable=1" : "?mode=ro");
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  // Before the first read, so that the WAL index lives in this process's
  // memory and no -shm file is ever made.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);

  std::vector<std::string> check, objects, columns, mode;
  if (rc == SQLITE_OK && access != Access::ReadWrite) {
    rc = FirstColumn(db, "PRAGMA quick_check(1)", &check);
    if (rc == SQLITE_OK) rc = FirstColumn(db, "SELECT name FROM sqlite_schema", &objects);
    if (rc == SQLITE_OK) rc = FirstColumn(db, "SELECT name FROM pragma_table_info('settings')", &columns);
  }
  if (rc == SQLITE_OK && access == Access::ReadWrite) {
    sqlite3_busy_timeout(db, 250);
    rc = FirstColumn(db, "PRAGMA page_count", &objects);
    // Small pages for a new file: a save then writes a kilobyte, not four.
    if (rc == SQLITE_OK && objects == std::vector<std::string>{"0"}) {
      rc = sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = FirstColumn(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(db,
                        "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=16384;"
                        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value);"
                        "BEGIN IMMEDIATE; COMMIT",
                        nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK &&
        (sqlite3_db_readonly(db, "main") == 1 || mode != std::vector<std::string>{"wal"})) {
      *reason = "the file cannot be written";
      sqlite3_close(db);
      return nullptr;
    }
  }
  if (rc != SQLITE_OK) {
    *reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (ProvesBadFile(rc)) *verdict = Verdict::Bad;
    sqlite3_close(db);
    return nullptr;
  }
  if (access != Access::ReadWrite) {
    if (check != std::vector<std::string>{"ok"}) {
      *reason = "quick check: " + (check.empty() ? std::string("no answer") : check.front());
      *verdict = Verdict::Bad;
    } else if (!objects.empty() && columns != std::vector<std::string>{"key", "value"}) {
      *reason = "not a settings store";
      *verdict = Verdict::Bad;
    }
    if (*verdict == Verdict::Bad) {
      sqlite3_close(db);
      return nullptr;
    }
  }
  *verdict = Verdict::Sound;
  if (access == Access::ReadWrite) {
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int frames) {
          static_cast<SqliteSettingsStore*>(self)->walFrames_ = frames;
          return SQLITE_OK;
        },
        this);
  }
  return db;
}

bool SqliteSettingsStore::Prepare(std::string* reason) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } const statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)"},
      {&delete_, "DELETE FROM settings WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM settings"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

bool SqliteSettingsStore::Load(sqlite3* db, std::string* reason) {
  std::vector<std::string> table;
  int rc = FirstColumn(db, "SELECT name FROM sqlite_schema WHERE name = 'settings'", &table);
  if (rc == SQLITE_OK && table.empty()) return true;  // an empty file: nothing saved yet
  sqlite3_stmt* stmt = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_column_int64(stmt, 1);
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
          Log::Warning("settings: ignoring '{}', whose integer does not fit", key);
        } else {
          values_.Put(key, static_cast<int>(i));
        }
        break;
      }
      case SQLITE_FLOAT:
        values_.Put(key, static_cast<float>(sqlite3_column_double(stmt, 1)));
        break;
      case SQLITE_TEXT:
        values_.Put(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
        break;
      default:
        Log::Warning("settings: ignoring '{}', which holds no int, float or string", key);
        break;
    }
    rc = SQLITE_OK;
  }
  const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    values_.DeleteAll();
    *reason = error;
    return false;
  }
  // A value read as float is the float the game would save again.
  saved_ = values_;
  return true;
}

void SqliteSettingsStore::Disconnect() {
  // Statements go before their connection. Nulling the pointers makes a repeated call harmless:
  // the destructor calls this even after Fail has done so.
  for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
  return values_.GetInt(key, defaultValue);
}
void SqliteSettingsStore::SetInt(std::string_view key, int value) {
  values_.SetInt(key, value);
  Changed(key);
}
float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}
void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  values_.SetFloat(key, value);
  Changed(key);
}
std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return values_.GetString(key, defaultValue);
}
void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  values_.SetString(key, value);
  Changed(key);
}
bool SqliteSettingsStore::HasKey(std::string_view key) const { return values_.HasKey(key); }
void SqliteSettingsStore::DeleteKey(std::string_view key) {
  values_.DeleteKey(key);
  Changed(key);
}
void SqliteSettingsStore::DeleteAll() {
  values_.DeleteAll();
  dirty_.clear();
  clearAll_ = true;
}

bool SqliteSettingsStore::Save() {
  // Keys set back to what the file holds need no write.
  for (auto it = dirty_.begin(); it != dirty_.end();) {
    const MemorySettingsStore::Value* now = values_.Find(*it);
    const MemorySettingsStore::Value* then = clearAll_ ? nullptr : saved_.Find(*it);
    const bool same = now && then ? *now == *then : now == then;
    it = same ? dirty_.erase(it) : std::next(it);
  }
  if (clearAll_ && saved_.Values().empty()) clearAll_ = false;
  if (dirty_.empty() && !clearAll_) {
    ++savesOk_;
    return true;
  }
  if (mode_ != StoreMode::ReadWrite) {
    // Said once at open; each attempt is only counted.
    ++savesFailed_;
    return false;
  }

  std::string error;
  bool ok = Step(db_, begin_, &error);
  if (ok && clearAll_) ok = Step(db_, deleteAll_, &error);
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    if (const MemorySettingsStore::Value* value = values_.Find(*it)) {
      ok = BindKey(upsert_, *it) && BindValue(upsert_, *value) && Step(db_, upsert_, &error);
    } else {
      ok = BindKey(delete_, *it) && Step(db_, delete_, &error);
    }
  }
  if (ok) ok = Step(db_, commit_, &error);
  if (!ok) {
    if (error.empty()) error = sqlite3_errmsg(db_);
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_)) Step(db_, rollback_);
    SaveFailed(error);
    return false;
  }
  if (clearAll_) saved_.DeleteAll();
  for (const std::string& key : dirty_) {
    if (const MemorySettingsStore::Value* value = values_.Find(key)) {
      saved_.Put(key, *value);
    } else {
      saved_.DeleteKey(key);
    }
  }
  dirty_.clear();
  clearAll_ = false;
  ++savesOk_;
  lastSaveFailed_ = false;
  FoldWal();
  return true;
}

void SqliteSettingsStore::SaveFailed(const std::string& error) {
  ++savesFailed_;
  lastSaveFailed_ = true;
  lastError_ = error;
  // The same fault says itself once; the summary counts the rest.
  if (errorsLogged_.insert(error).second) {
    Log::Error("could not save settings to {}: {}", path_.string(), error);
  }
}

// After a save the game has a quiet moment; folding the WAL into the file
// then keeps both small. A fold that fails loses nothing: the WAL still
// holds every save, and the next save tries again.
void SqliteSettingsStore::FoldWal() {
  if (walFrames_ < kFoldFrames) return;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
    walFrames_ = 0;
  }
}

StoreNotice SqliteSettingsStore::Notice() const {
  if (notice_ != StoreNotice::None) return notice_;
  return lastSaveFailed_ ? StoreNotice::CannotSave : StoreNotice::None;
}

StoreHealth SqliteSettingsStore::Health() const {
  StoreHealth health;
  health.path = path_.string();
  health.mode = mode_;
  health.savesOk = savesOk_;
  health.savesFailed = savesFailed_;
  health.lastError = lastError_;
  return health;
}

}  // namespace engine
