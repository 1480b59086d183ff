// The game over a saved game that the machine gets in the way of: each case
// starts the real executable over real files and checks that it plays, says
// at most one clear line, keeps or reads the earlier save byte for byte, and
// reports the store's mode as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>

#include "engine/platform/SqliteSettingsStore.hpp"
#include "fixtures/GameCommand.hpp"
#include "persistence/SaveData.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kEarlierDistance = 500;
constexpr int kEarlierMostCoins = 77777;
const std::string kGameArgs = "--headless --autopilot --seconds 300 --seed 2 --data-dir ";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomBytes(std::size_t n) {
  std::mt19937 random(13);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Mounts need a namespace of our own; where one cannot be had, the cases
// that need it skip.
bool CanMount(const fs::path& dir) {
  const std::string probe = "unshare -m sh -c 'mount --make-rprivate / && mount -t tmpfs -o size=64k tmpfs " +
                            dir.string() + "' >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

enum class Kept { InPlace, Aside, Folder };

struct FaultCase {
  const char* name;
  // Spoils the folder holding a sound save; returns a wrapper for the game
  // ("" for none). `outside` is a folder the wrapper may copy results to.
  std::function<std::string(const fs::path& data, const fs::path& outside)> spoil;
  bool needsMount;
  const char* mode;
  int errorLines;
  int status;
  Kept kept;
  bool readsEarlierSave;
  const char* lineNames;  // what the one line must mention
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::string InNamespace(const std::string& setup, const fs::path& data, const fs::path& outside) {
  // After the game, the files are copied out: the mount goes with the namespace.
  return "unshare -m sh -c 'mount --make-rprivate / && " + setup + " && \"$0\" \"$@\"; s=$?; cp -a " +
         data.string() + "/. " + outside.string() + "/; exit $s'";
}

// A tmpfs over the data folder, holding the save, with `free` bytes left.
std::string SmallDisk(const fs::path& data, const fs::path& outside, const std::string& freeBytes) {
  const fs::path staged = outside / "staged.db";
  fs::rename(data / "settings.db", staged);
  return InNamespace("mount -t tmpfs -o size=256k tmpfs " + data.string() + " && cp " + staged.string() +
                         " " + data.string() + "/settings.db && rm " + staged.string() +
                         " && (dd if=/dev/zero of=" + data.string() +
                         "/filler bs=4k 2>/dev/null; true) && truncate -s -" + freeBytes + " " +
                         data.string() + "/filler",
                     data, outside);
}

const FaultCase kCases[] = {
    {"ShmIsAFolder",
     [](const fs::path& d, const fs::path&) {
       fs::create_directory(d / "settings.db-shm");
       return std::string();
     },
     false, "read-write", 0, 0, Kept::InPlace, true, ""},
    {"WalIsAFolder",
     [](const fs::path& d, const fs::path&) {
       fs::create_directory(d / "settings.db-wal");
       return std::string();
     },
     false, "read-only", 1, 3, Kept::InPlace, true, "settings.db-wal is a folder"},
    {"ReadOnlyFolder",
     [](const fs::path& d, const fs::path& o) {
       return InNamespace(
           "mount --bind " + d.string() + " " + d.string() + " && mount -o remount,bind,ro " + d.string(), d,
           o);
     },
     true, "read-only", 1, 3, Kept::InPlace, true, "Read-only file system"},
    {"FullDiskAtStart", [](const fs::path& d, const fs::path& o) { return SmallDisk(d, o, "0"); }, true,
     "read-write", 1, 3, Kept::InPlace, true, "full"},
    {"DiskFillsMidPlay", [](const fs::path& d, const fs::path& o) { return SmallDisk(d, o, "8K"); }, true,
     "read-write", 1, 3, Kept::InPlace, true, "full"},
    {"DbIsAFolder",
     [](const fs::path& d, const fs::path&) {
       fs::remove(d / "settings.db");
       fs::create_directory(d / "settings.db");
       return std::string();
     },
     false, "memory", 1, 3, Kept::Folder, false, "settings.db is a folder"},
    {"RandomBytes",
     [](const fs::path& d, const fs::path&) {
       WriteBytes(d / "settings.db", RandomBytes(4096));
       return std::string();
     },
     false, "read-write", 1, 0, Kept::Aside, false, "moved it to"},
    {"TruncatedToHalf",
     [](const fs::path& d, const fs::path&) {
       const std::string bytes = ReadBytes(d / "settings.db");
       WriteBytes(d / "settings.db", bytes.substr(0, bytes.size() / 2));
       return std::string();
     },
     false, "read-write", 1, 0, Kept::Aside, false, "moved it to"},
    {"HeaderOnly",
     [](const fs::path& d, const fs::path&) {
       WriteBytes(d / "settings.db", ReadBytes(d / "settings.db").substr(0, 100));
       return std::string();
     },
     false, "read-write", 1, 0, Kept::Aside, false, "moved it to"},
    // An empty file is what a store killed before its first write leaves: a
    // store with nothing saved yet, not a damaged one.
    {"ZeroBytes",
     [](const fs::path& d, const fs::path&) {
       WriteBytes(d / "settings.db", "");
       return std::string();
     },
     false, "read-write", 0, 0, Kept::InPlace, false, ""},
    // A -wal whose header does not check out holds no saves; the file does.
    {"GarbageWal",
     [](const fs::path& d, const fs::path&) {
       WriteBytes(d / "settings.db-wal", RandomBytes(8192));
       return std::string();
     },
     false, "read-write", 0, 0, Kept::InPlace, true, ""},
};

class StoreFault : public GameFolderTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(StoreFault, TheGamePlaysSaysOneLineAndKeepsTheSave) {
  const FaultCase& c = GetParam();
  const fs::path data = dir_ / "data";
  const fs::path outside = dir_ / "outside";
  fs::create_directories(data);
  fs::create_directories(outside);
  if (c.needsMount && !CanMount(outside)) GTEST_SKIP() << "cannot mount in a namespace of our own here";
  {
    // A player past the tutorial with some riding saved, as the game saves it.
    auto store = engine::SqliteSettingsStore::Open(data / "settings.db");
    SaveData::Attach(store.get());
    SaveData::SetCompletedTutorial(true);
    SaveData::SetTotalDistance(kEarlierDistance);
    SaveData::SetMostCoins(kEarlierMostCoins);
    SaveData::SetTotalRuns(2);
    SaveData::SaveAll();
    SaveData::Attach(nullptr);
  }
  const std::string earlier = ReadBytes(data / "settings.db");
  ASSERT_FALSE(earlier.empty());
  WriteBytes(data.string() + ".earlier", earlier);

  const std::string wrapper = c.spoil(data, outside);
  const std::string spoiled =
      fs::is_regular_file(data / "settings.db") ? ReadBytes(data / "settings.db") : "";
  const fs::path seen = wrapper.empty() ? data : outside;
  const GameOutcome r =
      RunGame("--headless --autopilot --seconds 300 --seed 2 --data-dir " + data.string() + " --summary -",
              GameStderr::Apart, wrapper);
  ASSERT_EQ(r.status, c.status) << r.err;
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["frames"], 300 * 60);
  EXPECT_EQ(summary["log"]["error"], c.errorLines) << r.err;
  if (c.errorLines > 0) {
    EXPECT_NE(r.err.find("settings.db"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.lineNames), std::string::npos) << r.err;
  }

  const auto& store = summary["store"];
  EXPECT_EQ(store["mode"], c.mode);
  EXPECT_EQ(store["path"], (data / "settings.db").string());
  EXPECT_EQ(store["saves_failed"].get<int>() > 0, c.status == 3) << store;
  EXPECT_EQ(store["last_error"].get<std::string>().empty(), c.errorLines == 0) << store;
  // A save that cannot land is said in the alert box, once.
  const int cannotSave =
      static_cast<int>(std::count(summary["alerts"].begin(), summary["alerts"].end(), "CAN'T SAVE"));
  EXPECT_EQ(cannotSave, c.status == 3 ? 1 : 0) << summary["alerts"];

  // The file holds the earlier riding and, where saves landed, this game's;
  // values that only lived in memory never show.
  const bool midPlay = std::string(c.name) == "DiskFillsMidPlay";
  const int distance = summary["saved"]["TotalDistance"].get<int>();
  const int earlierRead = c.readsEarlierSave ? kEarlierDistance : 0;
  if (c.status == 3 && !midPlay) {
    EXPECT_EQ(distance, earlierRead);
  } else if (midPlay) {
    EXPECT_GT(store["saves_ok"].get<int>(), 0);
    EXPECT_GE(distance, earlierRead);
  } else if (c.kept == Kept::InPlace) {
    // Nothing to tell, so the same game as over a sound store: a seed
    // replays it, and it saves the same.
    const fs::path sound = dir_ / "sound";
    fs::create_directories(sound);
    if (c.readsEarlierSave) fs::copy_file(data.string() + ".earlier", sound / "settings.db");
    const GameOutcome baseline = RunGame(kGameArgs + sound.string() + " --summary -");
    ASSERT_EQ(baseline.status, 0);
    EXPECT_EQ(distance, nlohmann::json::parse(baseline.out)["saved"]["TotalDistance"]);
  }
  // The earlier save's best is beyond any run here: it shows only when read.
  EXPECT_EQ(summary["saved"]["MostCoins"] == kEarlierMostCoins, c.readsEarlierSave) << summary["saved"];
  if (c.readsEarlierSave) {
    EXPECT_TRUE(summary["tutorial_completed"].get<bool>());
  }
  if (c.kept == Kept::Aside) {
    EXPECT_EQ(std::count(summary["alerts"].begin(), summary["alerts"].end(), "SAVE UNREADABLE"), 1);
  }

  switch (c.kept) {
    case Kept::InPlace:
      if (c.status == 3 && !midPlay) {
        // Not EXPECT_EQ: a mismatch would print kilobytes of binary.
        EXPECT_TRUE(ReadBytes(seen / "settings.db") == earlier);
      }
      EXPECT_TRUE(fs::is_regular_file(seen / "settings.db"));
      break;
    case Kept::Aside: {
      int asides = 0;
      for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
          ++asides;
          EXPECT_TRUE(ReadBytes(entry.path()) == spoiled) << name;
          EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
        }
      }
      EXPECT_EQ(asides, 1);
      break;
    }
    case Kept::Folder:
      EXPECT_TRUE(fs::is_directory(data / "settings.db"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFault, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FaultCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
