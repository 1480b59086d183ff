#pragma once
// The browser's localStorage as named texts for the settings store. A page
// whose storage is turned off or full answers errors, never throws.
#include "engine/platform/SnapshotSettingsStore.hpp"

namespace engine {

class LocalStorage final : public SnapshotSettingsStore::Storage {
 public:
  bool Get(const std::string& name, std::optional<std::string>* text, std::string* error) override;
  bool Set(const std::string& name, const std::string& text, std::string* error) override;
};

}  // namespace engine
