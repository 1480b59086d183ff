#pragma once
#include "engine/scene/Component.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Creates components by the type name that templates use. Filled once at
// start-up (engine types, then game types) and read-only afterwards.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static ComponentRegistry& Global();

  void Register(std::string typeName, Factory factory);
  template <typename T>
  void Register(std::string typeName) {
    Register(std::move(typeName), [] { return std::make_unique<T>(); });
  }

  // A fresh default component, or null for an unknown name.
  std::unique_ptr<Component> Create(std::string_view typeName) const;
  bool Has(std::string_view typeName) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

// The engine's own component types.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
