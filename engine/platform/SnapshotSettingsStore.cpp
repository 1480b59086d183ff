/*
 * Turns a table of settings into one JSON text and back, and keeps that text as a single item of a
 * Storage. Open reads the item once and settles in persistent_ whether saves may reach it. After
 * that, getters and setters touch only the table in memory; setters and deletes mark it dirty, and
 * Save writes the whole table again. While persistent_ is false, Save leaves the item alone, so
 * data that could be neither read nor copied survives.
 */
#include "engine/platform/SnapshotSettingsStore.hpp"

#include "engine/base/Format.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace engine {

namespace {

using nlohmann::json;

// Parse refuses any other number, so after a change here Open sets existing snapshots aside as
// unreadable.
constexpr int kFormat = 1;

// Text in JSON must be UTF-8; anything else is kept byte for byte as hex
// under the field's name with a '#' after it.
bool IsUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, and so
    // is refused as overlong.
    unsigned lowest = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      lowest = 0x10000;
    } else {
      return false;
    }
    // i + extra is the index of the sequence's last byte; a text cut off inside a character ends
    // here.
    if (i + extra >= s.size()) return false;
    // The shift leaves the lead byte's payload bits. For C3 A9 the mask is 0x1F, giving 3, and the
    // loop makes (3 << 6) | 0x29 = 0xE9.
    unsigned code = c & (0x3Fu >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      code = (code << 6) | (cc & 0x3Fu);
    }
    // Overlong forms, surrogates and values past Unicode's end.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

std::string Hex(std::string_view s) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size() * 2);
  for (char ch : s) {
    // A plain char may be negative, and would then index before the digit table.
    const auto c = static_cast<unsigned char>(ch);
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

// Takes lowercase digits only, as Hex writes them. After a bad digit `out` holds the bytes decoded
// so far, so a caller must drop it on false.
bool Unhex(std::string_view hex, std::string* out) {
  if (hex.size() % 2 != 0) return false;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out->clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]);
    const int lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

// The check comes first because dump() throws on a string that is not UTF-8.
void PutText(json& entry, const char* field, std::string_view text) {
  if (IsUtf8(text)) {
    entry[field] = std::string(text);
  } else {
    entry[std::string(field) + "#"] = Hex(text);
  }
}

// Whether the entry holds the text field, plain or as hex; false also for a
// malformed one, with `bad` set.
bool TakeText(const json& entry, const char* field, std::string* text, bool* bad) {
  if (const auto it = entry.find(field); it != entry.end()) {
    if (!it->is_string()) *bad = true;
    if (*bad) return false;
    *text = it->get<std::string>();
    return true;
  }
  if (const auto it = entry.find(std::string(field) + "#"); it != entry.end()) {
    if (!it->is_string() || !Unhex(it->get_ref<const std::string&>(), text)) *bad = true;
    return !*bad;
  }
  return false;
}

}  // namespace

std::string SnapshotSettingsStore::Format(const MemorySettingsStore& values) {
  json entries = json::array();
  for (const auto& [key, value] : values.Values()) {
    json entry = json::object();
    PutText(entry, "k", key);
    // The field's name carries the kind, so a whole-valued float comes back as a float. An int 3
    // under key a becomes {"i":3,"k":"a"}. Floats go in as strings because JSON numbers have no
    // nan or inf.
    if (const int* i = std::get_if<int>(&value)) {
      entry["i"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      // Shortest text that reads back to the same float, "nan" and "inf" too.
      entry["f"] = fmt::format("{}", *f);
    } else {
      PutText(entry, "s", std::get<std::string>(value));
    }
    entries.push_back(std::move(entry));
  }
  // ASCII only, so the text passes unchanged through any string type.
  return json{{"format", kFormat}, {"values", std::move(entries)}}.dump(-1, ' ', true);
}

bool SnapshotSettingsStore::Parse(std::string_view text, MemorySettingsStore* out, std::string* error) {
  // The last argument turns exceptions off; broken text yields a discarded value instead.
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    *error = "not JSON text";
    return false;
  }
  const auto format = root.find("format");
  if (format == root.end() || !format->is_number_integer() || format->get<int>() != kFormat) {
    *error = "no snapshot of a known format";
    return false;
  }
  const auto entries = root.find("values");
  if (entries == root.end() || !entries->is_array()) {
    *error = "no list of values";
    return false;
  }
  // Filled aside and moved out only after the last entry passes, so a failure midway leaves the
  // caller's table alone.
  MemorySettingsStore values;
  for (std::size_t n = 0; n < entries->size(); ++n) {
    const json& entry = (*entries)[n];
    bool bad = !entry.is_object();
    std::string key;
    // A missing key returns false without setting bad, so it is marked here.
    if (!bad && !TakeText(entry, "k", &key, &bad)) bad = true;
    std::string s;
    if (!bad) {
      if (const auto i = entry.find("i"); i != entry.end()) {
        // Compared as 64 bits before narrowing: 2147483648 is malformed and does not wrap to a
        // negative int.
        bad = !i->is_number_integer() || i->get<std::int64_t>() < std::numeric_limits<int>::min() ||
              i->get<std::int64_t>() > std::numeric_limits<int>::max();
        if (!bad) values.Put(key, static_cast<int>(i->get<std::int64_t>()));
      } else if (const auto f = entry.find("f"); f != entry.end()) {
        const std::string* digits = f->is_string() ? f->get_ptr<const std::string*>() : nullptr;
        char* end = nullptr;
        // strtof never clears errno, and a leftover ERANGE would make a written "inf" look like an
        // overflow.
        errno = 0;
        // "1x" stops at the x and is refused; "1e999" overflows to infinity with ERANGE and is
        // refused too. Empty text needs its own check, since there the end pointer already sits on
        // the terminator.
        const float value = digits ? std::strtof(digits->c_str(), &end) : 0.0f;
        // Underflow to a subnormal is still the value that was written.
        bad = !digits || digits->empty() || *end != '\0' || (errno == ERANGE && std::isinf(value));
        if (!bad) values.Put(key, value);
      } else if (TakeText(entry, "s", &s, &bad)) {
        values.Put(key, std::move(s));
      } else {
        bad = true;
      }
    }
    // One bad entry rejects the whole snapshot; n counts from zero.
    if (bad) {
      *error = fmt::format("value {} is malformed", n);
      return false;
    }
  }
  *out = std::move(values);
  return true;
}

std::unique_ptr<SnapshotSettingsStore> SnapshotSettingsStore::Open(std::unique_ptr<Storage> storage,
                                                                   std::string item) {
  std::unique_ptr<SnapshotSettingsStore> store(
      new SnapshotSettingsStore(std::move(storage), std::move(item)));
  // Refers to the store's own copy, as `item` has been moved from.
  const std::string& name = store->item_;
  std::optional<std::string> text;
  std::string error;
  if (!store->storage_->Get(name, &text, &error)) {
    Log::Error("cannot read settings store {}: {}; settings will not be saved", name, error);
    store->lastError_ = error;
    return store;
  }
  // No item at all is a normal first start: persistent, empty and not dirty, so nothing is written
  // until a change.
  if (!text || Parse(*text, &store->values_, &error)) {
    store->persistent_ = true;
    return store;
  }

  // Keep what cannot be read under a name nothing holds yet.
  const std::string stem = name + ".corrupt-" + Time::UtcStamp();
  std::string aside = stem;
  std::string copyError;
  bool copied = false;
  // Tries the stem, then -2, -3 and so on up to -998. A failed read ends the search, since a name
  // that can't be checked might be taken.
  for (int n = 2; n < 1000; ++n) {
    std::optional<std::string> there;
    if (!store->storage_->Get(aside, &there, &copyError)) break;
    if (!there) {
      copied = store->storage_->Set(aside, *text, &copyError);
      break;
    }
    aside = stem + "-" + std::to_string(n);
  }
  if (!copied) {
    // Still empty when every name tried was taken.
    if (copyError.empty()) copyError = "no free name";
    Log::Error(
        "settings store {} is unusable ({}) and could not be copied aside ({}); "
        "settings will not be saved",
        name, error, copyError);
    store->lastError_ = copyError;
    return store;
  }
  Log::Error("settings store {} was unusable ({}); copied it to {} and started a fresh one", name, error,
             aside);
  // Saving is allowed only now that the copy exists, because the first save overwrites the
  // original.
  store->persistent_ = true;
  store->setAside_ = true;
  // The unreadable snapshot is replaced at the first save, even with no change.
  store->dirty_ = true;
  return store;
}

int SnapshotSettingsStore::GetInt(std::string_view key, int defaultValue) const {
  return values_.GetInt(key, defaultValue);
}
void SnapshotSettingsStore::SetInt(std::string_view key, int value) {
  values_.SetInt(key, value);
  // Set even when the value is the same as before; the table is not compared with what was saved.
  dirty_ = true;
}
float SnapshotSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}
void SnapshotSettingsStore::SetFloat(std::string_view key, float value) {
  values_.SetFloat(key, value);
  dirty_ = true;
}
std::string SnapshotSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return values_.GetString(key, defaultValue);
}
void SnapshotSettingsStore::SetString(std::string_view key, std::string_view value) {
  values_.SetString(key, value);
  dirty_ = true;
}
bool SnapshotSettingsStore::HasKey(std::string_view key) const { return values_.HasKey(key); }
void SnapshotSettingsStore::DeleteKey(std::string_view key) {
  values_.DeleteKey(key);
  dirty_ = true;
}
void SnapshotSettingsStore::DeleteAll() {
  values_.DeleteAll();
  dirty_ = true;
}

bool SnapshotSettingsStore::Save() {
  // Comes before the dirty check, so a memory-only store answers false even when nothing has
  // changed.
  if (!persistent_) {
    Log::Error("settings not saved: {} could not be used, so they are kept in memory only", item_);
    ++savesFailed_;
    return false;
  }
  // Nothing is written, and neither counter moves.
  if (!dirty_) return true;
  std::string error;
  // On failure dirty_ stays set, so the next Save sends the full table again.
  if (!storage_->Set(item_, Format(values_), &error)) {
    Log::Error("could not save settings to {}: {}", item_, error);
    ++savesFailed_;
    lastSaveFailed_ = true;
    lastError_ = std::move(error);
    return false;
  }
  ++savesOk_;
  lastSaveFailed_ = false;
  dirty_ = false;
  return true;
}

StoreNotice SnapshotSettingsStore::Notice() const {
  // Outranks SetAside, which shows again once a later write succeeds.
  if (!persistent_ || lastSaveFailed_) return StoreNotice::CannotSave;
  return setAside_ ? StoreNotice::SetAside : StoreNotice::None;
}

StoreHealth SnapshotSettingsStore::Health() const {
  StoreHealth h;
  h.path = item_;
  h.mode = persistent_ ? StoreMode::ReadWrite : StoreMode::Memory;
  h.savesOk = savesOk_;
  h.savesFailed = savesFailed_;
  // The latest recorded error; a later successful save does not clear it.
  h.lastError = lastError_;
  return h;
}

}  // namespace engine
