/*
 * Keeps settings in memory and mirrors them in a SQLite table with the columns key and value. Open
 * calls Connect, which inspects an existing file, opens it for writing, prepares the statements
 * and loads the rows; if the file itself is unusable, Open moves it aside and connects once more.
 * Getters read values_ alone, while setters and deletions also note the key in dirty_ or raise
 * clearAll_. Save replays those notes in one transaction and drops them only after the commit. A
 * null db_ marks the memory-only state, which Fail brings about through Disconnect.
 */
#include "engine/platform/SqliteSettingsStore.hpp"

#include <sqlite3.h>

#include <ctime>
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

// Parameter 1 is the key in both upsert_ and delete_. SQLITE_TRANSIENT makes SQLite copy the
// bytes, so the view need not outlive the call, and the explicit length means it needs no
// terminating zero.
bool BindKey(sqlite3_stmt* stmt, std::string_view key) {
  return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

bool BindValue(sqlite3_stmt* stmt, const MemorySettingsStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, 2, *i) == SQLITE_OK;
  // A double holds every finite float exactly, so the narrowing in Load gives back the same value.
  if (const float* f = std::get_if<float>(&value)) {
    return sqlite3_bind_double(stmt, 2, static_cast<double>(*f)) == SQLITE_OK;
  }
  const std::string& s = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

// Codes that say the file itself is unusable, as opposed to busy or out of
// memory, where moving a good store aside would lose the player's data.
bool MeansUnusableFile(int rc) {
  // The low byte is the primary code; extended codes add detail above it. SQLITE_CORRUPT_VTAB is
  // 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN;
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
  Failure first;
  if (store->Connect(&first)) return store;

  const std::string name = path.string();
  // The store may only be busy or the process short of memory, so the file stays where it is and
  // this run works in memory.
  if (!first.unusableFile) {
    Log::Error("cannot open settings store {}: {}; settings will not be saved", name,
               first.reason);
    return store;
  }
  fs::path aside;
  std::string moveError;
  if (!MoveAside(path, &aside, &moveError)) {
    Log::Error("settings store {} is unusable ({}) and could not be moved aside ({}); "
               "settings will not be saved",
               name, first.reason, moveError);
    return store;
  }
  Failure second;
  // The old file is gone from this path, so this round finds nothing to inspect and creates a new
  // database.
  if (!store->Connect(&second)) {
    Log::Error("settings store {} was unusable ({}) and was moved to {}; a fresh one could "
               "not be created ({}); settings will not be saved",
               name, first.reason, aside.string(), second.reason);
    return store;
  }
  Log::Error("settings store {} was unusable ({}); moved it to {} and started a fresh one",
             name, first.reason, aside.string());
  return store;
}

SqliteSettingsStore::~SqliteSettingsStore() { Disconnect(); }

bool SqliteSettingsStore::Connect(Failure* failure) {
  // Kept for Fail: when no file was there, even SQLITE_CANTOPEN leaves nothing to move aside.
  fileExisted_ = fs::exists(path_);
  // Inspect fills in the failure and closes its own connection; db_ is still null here, so Fail
  // has nothing to clean up.
  if (fileExisted_ && !Inspect(failure)) return false;

  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc == SQLITE_OK) {
    // Waits up to 250 ms for another connection's lock instead of failing at once. It comes before
    // the statements below, which may need that lock.
    sqlite3_busy_timeout(db_, 250);
    rc = sqlite3_exec(db_,
                      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                      "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)",
                      nullptr, nullptr, nullptr);
  }
  // A failed open usually still leaves a handle that has to be closed, which Fail does.
  // sqlite3_errstr serves the case without one.
  if (rc != SQLITE_OK) return Fail(failure, rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  // The order matters: the statements are compiled against the settings table, so it must have
  // been created above.
  return Prepare(failure) && Load(failure);
}

// A read-only connection never replays, checkpoints or deletes the -wal
// beside a file, so a file found unusable is moved aside just as it was.
bool SqliteSettingsStore::Inspect(Failure* failure) {
  sqlite3* db = nullptr;
  std::vector<std::string> verdict, objects, columns;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // The integrity check reads every page, so damage anywhere shows here.
  if (rc == SQLITE_OK) rc = FirstColumn(db, "PRAGMA integrity_check(1)", &verdict);
  if (rc == SQLITE_OK) rc = FirstColumn(db, "SELECT name FROM sqlite_schema", &objects);
  if (rc == SQLITE_OK) {
    // A missing table gives no rows rather than an error, so `columns` is then empty.
    rc = FirstColumn(db, "SELECT name FROM pragma_table_info('settings')", &columns);
  }
  // Copied before the close, which frees the message.
  const std::string error = rc == SQLITE_OK ? "" : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);

  // Holds for the two content checks below; for an error the code decides. It is left true on
  // success as well, so it means something only when Connect answers false.
  failure->unusableFile = true;
  if (rc != SQLITE_OK) {
    failure->unusableFile = MeansUnusableFile(rc);
    failure->reason = error;
  } else if (verdict != std::vector<std::string>{"ok"}) {
    failure->reason = "integrity check: " + (verdict.empty() ? "no answer" : verdict.front());
  } else if (!objects.empty() && columns != std::vector<std::string>{"key", "value"}) {
    // A database without any objects, such as an empty file, passes and gets its table in Connect.
    // One that has other tables but no settings table yields no columns and ends here.
    failure->reason = "not a settings store";
  } else {
    return true;
  }
  return false;
}

bool SqliteSettingsStore::Prepare(Failure* failure) {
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
  // If one fails, Fail finalizes those already made; the rest are still null, which
  // sqlite3_finalize accepts.
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(failure, rc, sqlite3_errmsg(db_));
  }
  return true;
}

// Rows go straight into values_ without a call to Changed, so a freshly loaded store has nothing
// to save.
bool SqliteSettingsStore::Load(Failure* failure) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    // The value column has no declared type, so SQLite keeps the type each value was bound with:
    // the float 2.0 comes back as SQLITE_FLOAT, not as an integer.
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_column_int64(stmt, 1);
        // A row ignored here stays in the table until its key is changed or DeleteAll is saved,
        // since Save touches only what was noted.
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
  const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  // Must come before Fail, because sqlite3_close refuses to close a connection that still has
  // statements.
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) return true;
  // Drops the rows read before the error, so neither a second Connect nor the memory-only store
  // starts with half a table.
  values_.DeleteAll();
  return Fail(failure, rc, error);
}

// The reason is taken by value because a text from sqlite3_errmsg belongs to the connection that
// Disconnect closes.
bool SqliteSettingsStore::Fail(Failure* failure, int rc, std::string reason) {
  failure->unusableFile = fileExisted_ && MeansUnusableFile(rc);
  failure->reason = std::move(reason);
  Disconnect();
  return false;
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
std::string SqliteSettingsStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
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
  // Earlier notes no longer matter, as Save empties the table first. Keys set after this call are
  // noted again and written after that.
  dirty_.clear();
  clearAll_ = true;
}

bool SqliteSettingsStore::Save() {
  if (!db_) {
    Log::Error("settings not saved: {} could not be opened, so they are kept in memory only",
               path_.string());
    return false;
  }
  if (dirty_.empty() && !clearAll_) return true;

  std::string error;
  // IMMEDIATE takes the write lock now, so another writer is met here and not halfway through the
  // changes.
  bool ok = Step(db_, begin_, &error);
  // Has to precede the upserts. After SetInt("a", 1), DeleteAll() and SetInt("b", 2), dirty_ holds
  // only "b": the table is emptied, then "b" is written.
  if (ok && clearAll_) ok = Step(db_, deleteAll_, &error);
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    // dirty_ holds names only and the value is looked up now, so a key set three times is written
    // once, with its last value. A key no longer in values_ was deleted and is removed from the
    // table.
    if (const MemorySettingsStore::Value* value = values_.Find(*it)) {
      ok = BindKey(upsert_, *it) && BindValue(upsert_, *value) && Step(db_, upsert_, &error);
    } else {
      ok = BindKey(delete_, *it) && Step(db_, delete_, &error);
    }
  }
  if (ok) ok = Step(db_, commit_, &error);
  if (!ok) {
    // A failed bind sets no message of its own, so it is fetched before the rollback can replace
    // it.
    if (error.empty()) error = sqlite3_errmsg(db_);
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_)) Step(db_, rollback_);
    Log::Error("could not save settings to {}: {}", path_.string(), error);
    return false;
  }
  // Reached only after a successful COMMIT. On failure the notes stay, and the next Save tries all
  // of them again.
  dirty_.clear();
  clearAll_ = false;
  return true;
}

}  // namespace engine
