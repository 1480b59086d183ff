/*
 * Checks that a settings store, kept as one text under one item name, survives reopening, damaged
 * text and a storage that refuses. The fixture owns the stored texts, and each Open() builds a new
 * store over a new fake storage that refers to those same texts. A second Open() therefore sees
 * what reached storage, not what another store still holds in memory. Tests flip the refusal flags
 * between opening and saving to place a failure at one step, then look at the raw texts, the
 * notice and the number of logged errors.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/platform/SnapshotSettingsStore.hpp"

using engine::CapturingLogSink;
using engine::LogLevel;
using engine::SnapshotSettingsStore;
using engine::StoreMode;
using engine::StoreNotice;

namespace {

// Named texts in memory that outlive the stores opened over them, and that
// can be told to refuse as a browser's storage does (turned off, full).
struct Items {
  std::map<std::string, std::string> texts;
  // Both flags are looked at on each call, so a test can change them under a store that is already
  // open.
  bool refuseReads = false;
  bool refuseWrites = false;
};

// Holds a reference, so the Items must outlive the store that owns this object. Tests that start
// afresh assign a new value to the fixture's items, which keeps the reference valid.
class FakeStorage final : public SnapshotSettingsStore::Storage {
 public:
  explicit FakeStorage(Items& items) : items_(items) {}
  // Keeps two outcomes apart: a refusal returns false with an error, while a missing item returns
  // true with an empty optional. A first start is thus no failure.
  bool Get(const std::string& name, std::optional<std::string>* text, std::string* error) override {
    if (items_.refuseReads) {
      *error = "SecurityError: storage is off";
      return false;
    }
    const auto it = items_.texts.find(name);
    if (it == items_.texts.end()) {
      text->reset();
    } else {
      *text = it->second;
    }
    return true;
  }
  // A refused write returns before touching the map, so the earlier text stays and can be compared
  // afterwards.
  bool Set(const std::string& name, const std::string& text, std::string* error) override {
    if (items_.refuseWrites) {
      *error = "QuotaExceededError";
      return false;
    }
    items_.texts[name] = text;
    return true;
  }

 private:
  Items& items_;
};

constexpr const char* kItem = "game.settings";

class SnapshotStore : public ::testing::Test {
 protected:
  std::unique_ptr<SnapshotSettingsStore> Open() {
    return SnapshotSettingsStore::Open(std::make_unique<FakeStorage>(items), kItem);
  }
  // The names that begin with the item's and are not the item.
  std::vector<std::string> Asides() const {
    std::vector<std::string> names;
    for (const auto& [name, text] : items.texts) {
      // Searching backwards from position 0 can match at the start alone, which makes this a
      // prefix test: "game.settings.corrupt-1" counts, "my.game.settings" does not.
      if (name != kItem && name.rfind(kItem, 0) == 0) names.push_back(name);
    }
    return names;
  }

  Items items;
  CapturingLogSink log;
};

TEST_F(SnapshotStore, ValuesAndTheirKindsSurviveAReopenOnlyAfterSave) {
  const char raw[] = "nul \0, quote \", \xc3\xa9, and bytes that are no UTF-8: \xff\xc3(";
  // The explicit length drops the closing terminator but keeps the NUL inside; built from the
  // pointer alone, the string would end after "nul ".
  const std::string awkward(raw, sizeof raw - 1);
  const float floats[] = {0.1f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  // Shared by both openings below, so that the call to Save is the one difference between them.
  const auto fill = [&](SnapshotSettingsStore& s) {
    s.SetInt("min", INT_MIN);
    s.SetInt("max", INT_MAX);
    for (std::size_t i = 0; i < std::size(floats); ++i) s.SetFloat("f" + std::to_string(i), floats[i]);
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.SetString("text", awkward);
    s.SetString(awkward, "a key of awkward bytes");
    s.SetString("empty", "");
  };
  {
    auto s = Open();
    ASSERT_TRUE(s->Persistent());
    fill(*s);
  }
  // The first store was filled and destroyed without Save, so nothing may have been written on its
  // way out.
  EXPECT_FALSE(Open()->HasKey("min"));
  {
    auto s = Open();
    fill(*s);
    ASSERT_TRUE(s->Save());
  }
  auto s = Open();
  EXPECT_EQ(s->GetInt("min"), INT_MIN);
  EXPECT_EQ(s->GetInt("max"), INT_MAX);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    // The default 1.0 is none of the stored values, so a lost key cannot pass for a good one.
    const float back = s->GetFloat("f" + std::to_string(i), 1.0f);
    EXPECT_EQ(back, floats[i]) << i;
    // Negative zero equals zero, so the comparison above would miss a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
  }
  // NaN is unequal even to itself, so it needs its own check.
  EXPECT_TRUE(std::isnan(s->GetFloat("nan")));
  EXPECT_EQ(s->GetString("text"), awkward);
  EXPECT_EQ(s->GetString(awkward), "a key of awkward bytes");
  // A stored empty string must win over the default; it is not the same as a missing key.
  EXPECT_EQ(s->GetString("empty", "dflt"), "");
  // Asking for another kind than the one stored gives the caller's default, with no conversion:
  // "min" holds an int, so the float read returns 9.
  EXPECT_EQ(s->GetFloat("min", 9.0f), 9.0f);
  EXPECT_EQ(s->GetInt("f0", 9), 9);
  EXPECT_EQ(s->GetInt("text", 9), 9);
  // The snapshot is plain ASCII, whatever it holds.
  for (const char c : items.texts.at(kItem)) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SnapshotStore, DeletionsAreSaved) {
  {
    auto s = Open();
    for (const char* key : {"a", "b", "c"}) s->SetInt(key, 1);
    ASSERT_TRUE(s->Save());
    // The key is already in the saved snapshot here, so the next save has to remove it from the
    // stored text and not just from memory.
    s->DeleteKey("a");
    ASSERT_TRUE(s->Save());
  }
  {
    auto s = Open();
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_TRUE(s->HasKey("b"));
    s->DeleteAll();
    ASSERT_TRUE(s->Save());
  }
  EXPECT_FALSE(Open()->HasKey("b"));
}

// Texts that are no snapshot of ours, from plain garbage to one bad value
// among good ones.
class SnapshotUnreadable : public SnapshotStore, public ::testing::WithParamInterface<const char*> {};

TEST_P(SnapshotUnreadable, IsCopiedAsideAndAFreshStoreStarts) {
  const std::string damaged = GetParam();
  // The second round puts the same damage back over the fresh snapshot, while the copy from the
  // first round is still there to collide with.
  for (int round = 0; round < 2; ++round) {
    items.texts[kItem] = damaged;
    log.lines.clear();
    auto s = Open();
    EXPECT_TRUE(s->Persistent());
    // One bad value rejects the whole text: entries that parsed before it, such as "good" in
    // several parameters, are not kept.
    EXPECT_FALSE(s->HasKey("good"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Nothing is lost before the player's next save.
    EXPECT_EQ(items.texts.at(kItem), damaged);
    // Nothing was set on this store, yet Save must still replace the damaged text.
    ASSERT_TRUE(s->Save());
    EXPECT_NE(items.texts.at(kItem), damaged);
  }
  // Two casualties in the same second keep two copies.
  const std::vector<std::string> asides = Asides();
  ASSERT_EQ(asides.size(), 2u);
  for (const std::string& name : asides) {
    EXPECT_EQ(name.rfind(std::string(kItem) + ".corrupt-", 0), 0u) << name;
    EXPECT_EQ(items.texts.at(name), damaged);
  }
  // And the fresh snapshot reads back.
  log.lines.clear();
  Open();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Some texts fail as a whole; the later ones put a sound "good" entry before the bad one, to show
// that no partial load happens. The integer 4294967296 is 2 to the power 32, too large for a
// 32-bit int, and "1.5x" has a trailing character after a number.
INSTANTIATE_TEST_SUITE_P(
    Texts, SnapshotUnreadable,
    ::testing::Values("", "not json", "[1, 2]", R"({"values": []})", R"({"format": 99, "values": []})",
                      R"({"format": 1, "values": {}})",
                      R"({"format": 1, "values": [{"k": "good", "i": 1}, {"k": "n", "i": 4294967296}]})",
                      R"({"format": 1, "values": [{"k": "good", "i": 1}, {"k": "f", "f": "1.5x"}]})",
                      R"({"format": 1, "values": [{"k": "good", "i": 1}, {"k": "f", "f": 2}]})",
                      R"({"format": 1, "values": [{"k": "good", "i": 1}, {"k#": "zz", "s": ""}]})",
                      R"({"format": 1, "values": [{"k": "good", "i": 1}, {"s": "no key"}]})",
                      R"({"format": 1, "values": [{"k": "good", "i": 1}, {"k": "no value"}]})"));

TEST_F(SnapshotStore, WithoutAWayToKeepTheOldTextNothingIsOverwritten) {
  struct Case {
    const char* what;
    const char* stored;
    bool refuseReads;
  };
  const Case cases[] = {
      {"storage that cannot be read", R"({"format": 1, "values": [{"k": "good", "i": 1}]})", true},
      {"an unreadable text that cannot be copied aside", "not json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items = Items{};
    items.texts[kItem] = c.stored;
    items.refuseReads = c.refuseReads;
    // Each case refuses just one direction: either the text cannot be read, or it can be read but
    // its copy cannot be written.
    items.refuseWrites = !c.refuseReads;
    log.lines.clear();
    auto s = Open();
    EXPECT_FALSE(s->Persistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The refusals end before the save, yet Save must still fail. The store settled at opening
    // that it may not write, and a late write would destroy a text it never took in or copied.
    items.refuseReads = false;
    items.refuseWrites = false;
    s->SetInt("good", 2);
    // Without persistence the store still serves values from memory for the session.
    EXPECT_EQ(s->GetInt("good"), 2);
    EXPECT_FALSE(s->Save());
    // One error comes from opening and a second from the failed save.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(items.texts.at(kItem), c.stored);
  }
}

TEST_F(SnapshotStore, AFailedSaveKeepsItsChangesForTheNext) {
  auto s = Open();
  s->SetInt("coins", 150);
  items.refuseWrites = true;
  EXPECT_FALSE(s->Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(Open()->HasKey("coins"));
  items.refuseWrites = false;
  // No value is set again after the failure, so the 150 read back below comes from the change the
  // store held on to.
  EXPECT_TRUE(s->Save());
  EXPECT_EQ(Open()->GetInt("coins"), 150);
}

// What the player is told, and what the bug report says, for each way the
// storage can let the game down; no earlier item is ever lost on the way.
TEST_F(SnapshotStore, NoticeAndHealthSayWhatBecameOfTheSave) {
  const char rawDamaged[] = "{\"format\": 1, \0 the rest after a NUL";
  const std::string damaged(rawDamaged, sizeof rawDamaged - 1);
  const std::string good = R"({"format": 1, "values": [{"k": "coins", "i": 7}]})";
  struct Case {
    const char* what;
    std::string stored;  // empty: no item yet
    bool refuseReads;
    bool refuseWrites;
    StoreNotice afterOpen;
    StoreMode mode;
    StoreNotice afterSave;
    int savesOk;
    int savesFailed;
  };
  const Case cases[] = {
      {"a first start", "", false, false, StoreNotice::None, StoreMode::ReadWrite, StoreNotice::None, 1, 0},
      {"a good item", good, false, false, StoreNotice::None, StoreMode::ReadWrite, StoreNotice::None, 1, 0},
      {"storage turned off", good, true, true, StoreNotice::CannotSave, StoreMode::Memory,
       StoreNotice::CannotSave, 0, 1},
      {"storage full", good, false, true, StoreNotice::None, StoreMode::ReadWrite, StoreNotice::CannotSave, 0,
       1},
      {"an unreadable item with a NUL", damaged, false, false, StoreNotice::SetAside, StoreMode::ReadWrite,
       StoreNotice::SetAside, 1, 0},
      {"an unreadable item on full storage", damaged, false, true, StoreNotice::CannotSave, StoreMode::Memory,
       StoreNotice::CannotSave, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items = Items{};
    if (!c.stored.empty()) items.texts[kItem] = c.stored;
    items.refuseReads = c.refuseReads;
    items.refuseWrites = c.refuseWrites;
    auto s = Open();
    EXPECT_EQ(s->Notice(), c.afterOpen);
    // Full storage with a good item still opens as ReadWrite, since opening it needs no write; the
    // trouble shows at Save. With an unreadable item the copy aside fails during opening, so the
    // mode is Memory from the start.
    EXPECT_EQ(s->Health().mode, c.mode);
    EXPECT_EQ(s->Health().path, kItem);
    s->SetInt("runs", 1);
    // The result is ignored because the cases differ in it; the counters below tell success from
    // failure.
    s->Save();
    // SetAside outlasts a successful save, so the player can still be told of it later.
    EXPECT_EQ(s->Notice(), c.afterSave);
    const engine::StoreHealth h = s->Health();
    EXPECT_EQ(h.savesOk, c.savesOk);
    EXPECT_EQ(h.savesFailed, c.savesFailed);
    // The error text is filled exactly when the notice is CannotSave; an item set aside with
    // success leaves it empty.
    EXPECT_EQ(h.lastError.empty(), c.afterSave != StoreNotice::CannotSave) << h.lastError;

    // The unreadable item is kept byte for byte, past its NUL.
    if (c.afterOpen == StoreNotice::SetAside) {
      const std::vector<std::string> asides = Asides();
      ASSERT_EQ(asides.size(), 1u);
      EXPECT_EQ(items.texts.at(asides[0]), damaged);
    } else if (!c.stored.empty() && c.afterSave == StoreNotice::CannotSave) {
      EXPECT_EQ(items.texts.at(kItem), c.stored);
    }
  }
}

TEST_F(SnapshotStore, ASaveThatLandsAgainEndsTheCannotSaveNotice) {
  auto s = Open();
  s->SetInt("coins", 3);
  items.refuseWrites = true;
  EXPECT_FALSE(s->Save());
  EXPECT_EQ(s->Notice(), StoreNotice::CannotSave);
  items.refuseWrites = false;
  EXPECT_TRUE(s->Save());
  EXPECT_EQ(s->Notice(), StoreNotice::None);
  // The counters add up over the store's life: the later success clears the notice but not the
  // count of failures.
  EXPECT_EQ(s->Health().savesFailed, 1);
  EXPECT_EQ(s->Health().savesOk, 1);
}

}  // namespace
