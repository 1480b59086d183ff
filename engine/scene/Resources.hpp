#pragma once
#include "engine/scene/Template.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Content by resource path under the resource root ("assets/Resources" unless
// --assets says otherwise): "Environments/IceTheme/IceEnv1" is the file
// Environments/IceTheme/IceEnv1.json there. Templates are cached; a cached
// template that nothing else holds is dropped by UnloadUnusedAssets.
class Resources {
 public:
  static void SetRoot(std::string root);
  static const std::string& Root();

  // A resource path is relative and stays inside the root: no "..", no
  // absolute paths, no backslashes.
  static bool IsSafePath(std::string_view path);
  // Whether a resource is there, without loading or logging anything.
  static bool Exists(std::string_view path);

  // Text of a text resource, or nothing (logged) when missing or unreadable.
  static std::optional<std::string> LoadText(std::string_view path);
  // The same, but the fault goes to `error` instead of the log, for callers
  // that report it in their own words.
  static std::optional<std::string> LoadText(std::string_view path, std::string* error);
  // A template, loaded once and cached; null (logged once per path) when missing or malformed.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);

  static void UnloadUnusedAssets();
  static std::size_t CachedCount();
  // Forgets the cache, including failures; tests and a new root start clean.
  static void Clear();
};

}  // namespace engine
