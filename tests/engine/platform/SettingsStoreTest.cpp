/*
 * Checks the settings stores: first the behaviour that the memory and SQLite versions share, then
 * what the SQLite one does with real files. The file tests open a store in a temporary folder,
 * change values, save, close it and open the same path again to see what reached the disk. Others
 * damage the file, block its folder, make writes fail or kill the process, then look at the
 * store's mode, notice, health counts and logged errors. SqliteWriteWatch is one object shared by
 * the whole process, so tests that use it reset it before and after.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/platform/DataDirectory.hpp"
#include "engine/platform/MemorySettingsStore.hpp"
#include "engine/platform/SqliteSettingsStore.hpp"
#include "fixtures/SqliteWriteWatch.hpp"

namespace fs = std::filesystem;
using engine::CapturingLogSink;
using engine::LogLevel;
using engine::SettingsStore;
using engine::SqliteSettingsStore;

namespace {

// A folder of its own for each owner, removed with everything in it when the owner goes. A store
// using it must be closed first.
struct TempDir {
  TempDir() {
    // mkdtemp replaces the X characters in the string it is given, so it needs a writable buffer,
    // and the name is copied to path only once the folder exists.
    std::string pattern = (fs::temp_directory_path() / "store-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    // The error code form keeps remove_all from reporting trouble by exception, which would end
    // the program if it left a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be read or opened straight after. Earlier content is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bare names without the folder, in a set, so that a comparison does not depend on the order in
// which the file system lists them.
std::set<std::string> FileNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

struct MemoryBackend {
  std::unique_ptr<SettingsStore> Make() { return std::make_unique<engine::MemorySettingsStore>(); }
};

struct SqliteBackend {
  TempDir dir;
  std::unique_ptr<SettingsStore> Make() { return SqliteSettingsStore::Open(dir.path / "s.db"); }
};

// Runs each test below once for every backend, so both stores are held to the same behaviour.
template <typename Backend>
class SettingsStoreTyped : public ::testing::Test {
 protected:
  // Must stay above store: the store is made from it, and members are destroyed in reverse order,
  // so the database is closed before the backend's folder is deleted.
  Backend backend;
  std::unique_ptr<SettingsStore> store = backend.Make();
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(SettingsStoreTyped, Backends);

TYPED_TEST(SettingsStoreTyped, EachKindReadsBackAndMissingKeysAnswerTheDefault) {
  // The base class depends on a template parameter, so its member is reached through this->.
  SettingsStore& s = *this->store;
  EXPECT_EQ(s.GetInt("none", 7), 7);
  EXPECT_EQ(s.GetFloat("none", 0.5f), 0.5f);
  EXPECT_EQ(s.GetString("none", "dflt"), "dflt");
  EXPECT_FALSE(s.HasKey("none"));

  const char raw[] = "quote ' \" \0 nul and \xc3\xa9";
  // Built with an explicit length, because the text has a nul in the middle and a plain C string
  // would end there. The 1 taken off is the closing nul that the compiler adds.
  const std::string awkward(raw, sizeof raw - 1);
  s.SetInt("min", INT_MIN);
  s.SetInt("max", INT_MAX);
  s.SetFloat("f", 0.1f);
  s.SetString("text", awkward);
  s.SetString("empty", "");
  EXPECT_EQ(s.GetInt("min"), INT_MIN);
  EXPECT_EQ(s.GetInt("max"), INT_MAX);
  // Compared exactly and not within a tolerance: the float has to come back as the very same
  // value.
  EXPECT_EQ(s.GetFloat("f"), 0.1f);
  EXPECT_EQ(s.GetString("text"), awkward);
  EXPECT_TRUE(s.HasKey("empty"));
  // A stored empty string is a value, so the default must not take its place.
  EXPECT_EQ(s.GetString("empty", "dflt"), "");
  EXPECT_TRUE(s.Save());
}

// Reading a key as another kind answers the default and converts nothing, not even the text "5" to
// the number 5. Setting a key replaces both its value and its kind.
TYPED_TEST(SettingsStoreTyped, AKeyHoldsOneKind) {
  SettingsStore& s = *this->store;
  s.SetInt("k", 5);
  EXPECT_EQ(s.GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(s.GetString("k", "d"), "d");

  s.SetString("k", "5");
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetString("k"), "5");

  s.SetFloat("k", 5.0f);
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetFloat("k"), 5.0f);
}

TYPED_TEST(SettingsStoreTyped, DeleteKeyAndDeleteAll) {
  SettingsStore& s = *this->store;
  s.SetInt("a", 1);
  s.SetInt("b", 2);
  s.DeleteKey("a");
  // Deleting a key that does not exist is allowed and leaves the others alone.
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("b"), 2);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  s.SetInt("c", 3);
  EXPECT_EQ(s.GetInt("c"), 3);
}

class SqliteStore : public ::testing::Test {
 protected:
  std::unique_ptr<SqliteSettingsStore> Open() { return SqliteSettingsStore::Open(file); }

  TempDir dir;
  // Built from dir, so it has to be declared after it.
  fs::path file = dir.path / "settings.db";
  CapturingLogSink log;
};

TEST_F(SqliteStore, ValuesSurviveAReopenOnlyAfterSave) {
  {
    // This store is closed without a save. The next block opens the file again and must find none
    // of the three keys, so closing does not save by itself.
    auto s = Open();
    ASSERT_TRUE(s->OnDisk());
    s->SetInt("i", -42);
    s->SetFloat("f", 0.1f);
    s->SetString("s", "text");
  }
  {
    auto s = Open();
    EXPECT_FALSE(s->HasKey("i"));
    EXPECT_FALSE(s->HasKey("f"));
    EXPECT_FALSE(s->HasKey("s"));
    s->SetInt("i", -42);
    s->SetFloat("f", 0.1f);
    s->SetString("s", "text");
    ASSERT_TRUE(s->Save());
  }
  auto s = Open();
  EXPECT_EQ(s->GetInt("i"), -42);
  EXPECT_EQ(s->GetFloat("f"), 0.1f);
  EXPECT_EQ(s->GetString("s"), "text");
  // Kinds come back too, not just the numbers.
  EXPECT_EQ(s->GetInt("f", 9), 9);
  // The defaults come back although a number is stored under each key, because the saved kind
  // differs from the one asked for.
  EXPECT_EQ(s->GetFloat("i", 9.0f), 9.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SqliteStore, SaveWritesDeletions) {
  {
    auto s = Open();
    for (const char* key : {"a", "b", "c"}) s->SetInt(key, 1);
    ASSERT_TRUE(s->Save());
    s->DeleteKey("a");
    // Changed and then deleted between two saves: the deletion came last, so the key must be gone
    // from the file and the 2 must not appear.
    s->SetInt("c", 2);
    s->DeleteKey("c");
    ASSERT_TRUE(s->Save());
  }
  {
    auto s = Open();
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_EQ(s->GetInt("b"), 1);
    EXPECT_FALSE(s->HasKey("c"));
    // The opposite order: a key set after DeleteAll has to survive the same save that clears the
    // rest.
    s->DeleteAll();
    s->SetInt("d", 4);
    ASSERT_TRUE(s->Save());
  }
  auto s = Open();
  EXPECT_FALSE(s->HasKey("b"));
  EXPECT_EQ(s->GetInt("d"), 4);
}

// Both kinds of damage: not a database at all, and a database whose pages
// are overwritten behind an intact header.
class SqliteUnusableFile : public SqliteStore, public ::testing::WithParamInterface<bool> {};

TEST_P(SqliteUnusableFile, IsKeptUnderAnotherNameAndAFreshStoreStarts) {
  const bool damagedDatabase = GetParam();
  std::set<std::string> asides;
  // Twice, so that a second casualty within the same second keeps the first.
  for (int round = 0; round < 2; ++round) {
    if (damagedDatabase) {
      {
        auto s = Open();
        // Enough text to grow the file past 8192 bytes, so that there are pages beyond the first
        // 4096 bytes to overwrite.
        for (int i = 0; i < 200; ++i) s->SetString("k" + std::to_string(i), std::string(40, 'x'));
        ASSERT_TRUE(s->Save());
      }
      std::string bytes = ReadFile(file);
      ASSERT_GT(bytes.size(), 8192u);
      // Overwrites all but the first 4096 bytes and keeps the length, so the file still begins
      // like a database.
      bytes.replace(4096, bytes.size() - 4096, bytes.size() - 4096, '\x5a');
      WriteFile(file, bytes);
    } else {
      // The round number makes the two files differ, so a second casualty overwriting the first
      // would show up.
      WriteFile(file, std::string(3000, 'g') + std::to_string(round));
    }
    // A log file next to the damaged database has to move aside with it. Left in place, it would
    // lie beside the fresh database under the matching name.
    WriteFile(dir.path / "settings.db-wal", "stale wal " + std::to_string(round));
    const std::string original = ReadFile(file);
    // Cleared after the damage is done, so the count below covers this one opening.
    log.lines.clear();

    auto s = Open();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.lines.back().text;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;

    std::string aside;
    // Looks for the name that is new in this round: the main file set aside, without its -wal and
    // -shm companions and without the one from the round before.
    for (const std::string& name : FileNames(dir.path)) {
      const std::string tail = name.substr(name.size() - 4);
      if (name.find(".corrupt-") != std::string::npos && tail != "-wal" && tail != "-shm" &&
          !asides.count(name)) {
        aside = name;
      }
    }
    ASSERT_FALSE(aside.empty());
    asides.insert(aside);
    EXPECT_NE(line.find(aside), std::string::npos) << line;
    // Not EXPECT_EQ: a mismatch would print kilobytes of binary.
    EXPECT_TRUE(ReadFile(dir.path / aside) == original);
    EXPECT_EQ(ReadFile(dir.path / (aside + "-wal")), "stale wal " + std::to_string(round));

    EXPECT_TRUE(s->OnDisk());
    EXPECT_FALSE(s->HasKey("k0"));
    s->SetInt("fresh", 1);
    EXPECT_TRUE(s->Save());
    // Closed first, so that the next line reads what is in the file and not what this store holds
    // in memory.
    s.reset();
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
  }
  EXPECT_EQ(asides.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Damage, SqliteUnusableFile, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "DamagedPages" : "Garbage"; });

TEST_F(SqliteStore, UnwritableLocationKeepsValuesInMemoryAndSaveReportsFalse) {
  // A regular file where a folder should be stops even root.
  WriteFile(dir.path / "blocker", "x");
  auto s = SqliteSettingsStore::Open(dir.path / "blocker" / "settings.db");
  EXPECT_FALSE(s->OnDisk());
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  // The line names what is in the way, not only SQLite's "cannot open".
  EXPECT_NE(log.lines.back().text.find((dir.path / "blocker").string() + " is a file, not a folder"),
            std::string::npos)
      << log.lines.back().text;
  EXPECT_EQ(s->Mode(), engine::StoreMode::Memory);
  EXPECT_EQ(s->Notice(), engine::StoreNotice::CannotSave);

  s->SetInt("k", 3);
  EXPECT_EQ(s->GetInt("k"), 3);
  // Values still work in memory, but a save that cannot reach the disk must say so each time.
  EXPECT_FALSE(s->Save());
  EXPECT_FALSE(s->Save());
  // Said once at open; the failed saves are counted, not repeated.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(s->Health().savesFailed, 2);
  EXPECT_EQ(FileNames(dir.path), std::set<std::string>{"blocker"});
}

// In a child so that the file-size limit touches nothing else. Exit code 0
// means the first save failed with one error and the retry succeeded.
TEST_F(SqliteStore, FailedSaveIsLoggedAndRetriedLater) {
  const std::string big(256 * 1024, 'b');
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto s = Open();
    if (!s->OnDisk()) _exit(1);
    // Going over the file size limit raises SIGXFSZ, which ends a process by default. Ignored, it
    // lets the write fail with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    // Only the soft limit is lowered, so the process may raise it again later. 64 KiB is too
    // little for the 256 KiB value but leaves the limit clear of zero.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    s->SetString("big", big);
    log.lines.clear();
    if (s->Save()) _exit(2);
    if (log.Count(LogLevel::Error) != 1) _exit(3);
    setrlimit(RLIMIT_FSIZE, &limit);
    if (!s->Save()) _exit(4);
    // _exit skips destructors and exit handlers. The child has a copy of the fixture, and a normal
    // exit path could remove the folder that the parent still reads.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Open()->GetString("big"), big);
}

TEST_F(SqliteStore, AKilledProcessLosesNothingThatSaveReported) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto s = Open();
    for (int i = 1; i <= 5000; ++i) {
      s->SetInt("k" + std::to_string(i), i);
      s->SetInt("last", i);
      // The number goes down the pipe only after Save has answered true, so whatever the parent
      // reads is a promise already made. A failed save is not reported.
      if (s->Save() && write(fds[1], &i, sizeof i) != sizeof i) break;
    }
    _exit(0);
  }
  // The parent gives up its own write end. While it stayed open, the reading loop after the kill
  // would wait for ever instead of seeing the end of the pipe.
  close(fds[1]);
  std::set<int> reported;
  int i = 0;
  while (reported.size() < 50 && read(fds[0], &i, sizeof i) == sizeof i) reported.insert(i);
  // SIGKILL cannot be caught, so the child gets no chance to close or flush anything. Numbers
  // still in the pipe are read afterwards and count as reported too.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  while (read(fds[0], &i, sizeof i) == sizeof i) reported.insert(i);
  close(fds[0]);

  ASSERT_GE(reported.size(), 50u);
  auto s = Open();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (int k : reported) EXPECT_EQ(s->GetInt("k" + std::to_string(k)), k) << k;
  // May be higher than the last number reported, since the child can be killed after a save but
  // before it writes to the pipe.
  EXPECT_GE(s->GetInt("last"), *reported.rbegin());
}

// What saves cost the disk, counted under SQLite: nothing for values the file
// already holds, and files that stay near the store's own size over many saves.
TEST_F(SqliteStore, SavesWriteOnlyWhatChangedAndTheFilesStaySmall) {
  SqliteWriteWatch& watch = SqliteWriteWatch::Get();
  watch.Reset();
  // The index a build that shared the file left behind goes.
  WriteFile(dir.path / "settings.db-shm", std::string(32768, '\0'));
  auto s = Open();
  for (int k = 0; k < 30; ++k) s->SetInt("k" + std::to_string(k), k);
  s->SetString("name", "rex");
  ASSERT_TRUE(s->Save());

  // Taken after the first save. The next two saves must leave the count exactly here, as the
  // values set equal the saved ones and the deleted key was never in the file.
  std::int64_t before = watch.bytesWritten;
  for (int k = 0; k < 30; ++k) s->SetInt("k" + std::to_string(k), k);
  s->SetString("name", "rex");
  s->DeleteKey("never-saved");
  EXPECT_TRUE(s->Save());
  EXPECT_EQ(watch.bytesWritten, before);

  // A value changed and changed back before the save is no change either.
  s->SetInt("k3", 99);
  s->SetInt("k3", 3);
  EXPECT_TRUE(s->Save());
  EXPECT_EQ(watch.bytesWritten, before);

  // Rounds 1 to 29 set what is already stored, such as k5 to 5. From round 30, which sets k0 to
  // 30, each save has a new value to write.
  for (int round = 1; round <= 500; ++round) {
    s->SetInt("k" + std::to_string(round % 30), round);
    ASSERT_TRUE(s->Save());
  }
  // An average over the 500 saves, while the two peaks below are the largest size each file
  // reached at any time.
  EXPECT_LT((watch.bytesWritten - before) / 500, 4096);
  EXPECT_LE(watch.PeakOf("settings.db-wal"), 24 * 1024);
  EXPECT_LE(watch.PeakOf("settings.db"), 8 * 1024);
  EXPECT_FALSE(fs::exists(dir.path / "settings.db-shm"));
  // The first save, the two without changes and the 500 of the loop.
  EXPECT_EQ(s->Health().savesOk, 503);  // the two with nothing to write count too
  watch.Reset();
}

// A -wal the game may not open (another owner, say) proves nothing about the
// save: it is read, kept where it is, and the player is told once.
TEST_F(SqliteStore, AWalThatCannotBeOpenedLeavesTheSaveReadOnly) {
  {
    auto s = Open();
    s->SetInt("TotalRuns", 7);
    ASSERT_TRUE(s->Save());
  }
  const std::string earlier = ReadFile(file);
  SqliteWriteWatch& watch = SqliteWriteWatch::Get();
  watch.Reset();
  // Makes SQLite fail to open any file whose name ends this way. It is lifted right after the
  // store has opened, yet the store must stay read-only.
  watch.failOpenSuffix = "-wal";
  log.lines.clear();
  auto s = Open();
  watch.Reset();

  EXPECT_EQ(s->Mode(), engine::StoreMode::ReadOnly);
  EXPECT_EQ(s->Notice(), engine::StoreNotice::CannotSave);
  EXPECT_EQ(s->GetInt("TotalRuns"), 7);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.lines.back().text.find(file.string()), std::string::npos) << log.lines.back().text;
  s->SetInt("TotalRuns", 8);
  EXPECT_FALSE(s->Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // SavedValues shows what the file holds, so it keeps 7 although 8 was set in memory. Find gives
  // a null pointer for a missing key, hence the check before it is followed.
  EXPECT_EQ(s->SavedValues().Find("TotalRuns") ? std::get<int>(*s->SavedValues().Find("TotalRuns")) : 0, 7);
  s.reset();
  // The database was neither renamed nor joined by a new one, and the next line shows that its
  // bytes did not change.
  EXPECT_EQ(FileNames(dir.path), std::set<std::string>{"settings.db"});
  EXPECT_TRUE(ReadFile(file) == earlier);
}

// A disk that fills mid-play: the error is said once however often the game
// saves, every failure is counted, and the changes land once there is room.
TEST_F(SqliteStore, ADiskThatFillsSaysSoOnceAndCatchesUpLater) {
  SqliteWriteWatch& watch = SqliteWriteWatch::Get();
  watch.Reset();
  auto s = Open();
  s->SetInt("TotalRuns", 1);
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(s->Notice(), engine::StoreNotice::None);

  watch.failWrites = true;
  // Four failing saves, each with a newer value. Only the last, 5, has to reach the file in the
  // end.
  for (int runs = 2; runs <= 5; ++runs) {
    s->SetInt("TotalRuns", runs);
    EXPECT_FALSE(s->Save());
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(s->Notice(), engine::StoreNotice::CannotSave);
  const engine::StoreHealth sick = s->Health();
  // Failed writes do not change the mode: the store goes on trying, unlike one that was opened
  // read-only.
  EXPECT_EQ(sick.mode, engine::StoreMode::ReadWrite);
  EXPECT_EQ(sick.savesOk, 1);
  EXPECT_EQ(sick.savesFailed, 4);
  EXPECT_NE(sick.lastError.find("full"), std::string::npos) << sick.lastError;
  EXPECT_EQ(std::get<int>(*s->SavedValues().Find("TotalRuns")), 1);

  watch.failWrites = false;
  // Nothing is set again before this save, so the store must have kept the changes that failed to
  // go out.
  EXPECT_TRUE(s->Save());
  EXPECT_EQ(s->Notice(), engine::StoreNotice::None);
  s.reset();
  watch.Reset();
  EXPECT_EQ(Open()->GetInt("TotalRuns"), 5);
}

TEST(DataDirectory, FollowsXdgDataHomeThenHome) {
  TempDir dir;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before any setenv, which may overwrite the text that getenv pointed to. The old
  // pointers serve later only to tell a variable that was unset from one that was empty.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  setenv("HOME", (dir.path / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir.path / "xdg").c_str(), 1);
  EXPECT_EQ(engine::DefaultDataDirectory("app"), dir.path / "xdg" / "app");
  // A relative XDG_DATA_HOME is to be ignored.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(engine::DefaultDataDirectory("app"), dir.path / "home" / ".local" / "share" / "app");
  // Neither folder existed before the calls, so asking for the directory also creates it, parents
  // included.
  EXPECT_TRUE(fs::is_directory(dir.path / "xdg" / "app"));
  EXPECT_TRUE(fs::is_directory(dir.path / "home" / ".local" / "share" / "app"));

  // The environment belongs to the whole process, so both variables are put back for the tests
  // that follow.
  oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
