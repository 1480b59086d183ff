#pragma once
#include "engine/platform/SettingsStore.hpp"

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Values held in memory only; Save() has nothing to do and answers true. It is
// also the value table that the disk backends keep in memory.
class MemorySettingsStore : public SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  bool Save() override { return true; }
  void CopyTo(MemorySettingsStore& out) const override;

  // The stored value of a key, or nullptr.
  const Value* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);
  const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
