/*
 * Keeps settings in one sorted map whose values are an int, a float or a string. Setters go
 * through Put, which replaces an existing value together with its type. Getters go through Find
 * and answer the default when the key is missing or holds another type.
 */
#include "engine/platform/MemorySettingsStore.hpp"

namespace engine {

const MemorySettingsStore::Value* MemorySettingsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemorySettingsStore::Put(std::string_view key, Value value) {
  // The map compares with std::less<>, so the lookup needs no std::string; one is built only for a
  // new key.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* v = Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

void MemorySettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }

float MemorySettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = Find(key);
  // Nothing is converted: after SetInt of 3, GetFloat with a default of 0.5 answers 0.5.
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

void MemorySettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

bool MemorySettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void MemorySettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemorySettingsStore::DeleteAll() { values_.clear(); }

void MemorySettingsStore::CopyTo(MemorySettingsStore& out) const {
  // Merges into `out`: shared keys are overwritten, and keys that only `out` holds stay.
  for (const auto& [key, value] : values_) out.Put(key, value);
}

}  // namespace engine
