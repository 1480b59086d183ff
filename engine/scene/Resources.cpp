/*
 * Reads JSON files below one root folder by extensionless path, and keeps the templates built from
 * them in a cache shared by the whole process. A template load looks in the cache, then among the
 * failed names, and only then reads, parses and builds; nested templates come back through the
 * same route. Changing the root or clearing forgets both the templates and the failures.
 */
#include "engine/scene/Resources.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace engine {

namespace {
struct Store {
  std::string root = "assets/Resources";
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
  std::set<std::string, std::less<>> failed;  // logged once each
};

Store& TheStore() {
  static Store store;
  return store;
}

// Handed to Template::FromJson, so that templates named inside a template share the cache and the
// failure marks.
std::shared_ptr<const Template> Resolve(const std::string& path) { return Resources::LoadTemplate(path); }
}  // namespace

void Resources::SetRoot(std::string root) {
  // Cached templates and failures belong to the old root; the same path may mean another file
  // under the new one.
  Clear();
  TheStore().root = std::move(root);
}

const std::string& Resources::Root() { return TheStore().root; }

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The bound includes the end, so a trailing slash is refused: "a/" leaves start at 2, the size,
  // and the last part is empty.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == ".." || part == "." || part.empty()) return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool Resources::Exists(std::string_view path) {
  if (!IsSafePath(path)) return false;
  std::error_code error;
  // The error_code form answers false on a file system error instead of throwing.
  return std::filesystem::is_regular_file(TheStore().root + "/" + std::string(path) + ".json", error);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::string error;
  std::optional<std::string> text = LoadText(path, &error);
  if (!text) Log::Error("{}", error);
  return text;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) {
  if (!IsSafePath(path)) {
    *error = fmt::format("Resource path \"{}\" is not a resource path", path);
    return std::nullopt;
  }
  const std::string file = TheStore().root + "/" + std::string(path) + ".json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = fmt::format("Resource \"{}\" not found", path);
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it yields an empty string and no error.
  text << in.rdbuf();
  if (in.bad()) {
    *error = fmt::format("Resource \"{}\" could not be read", path);
    return std::nullopt;
  }
  return std::move(text).str();
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  Store& store = TheStore();
  if (auto it = store.templates.find(path); it != store.templates.end()) return it->second;
  // A name here has failed before or is still loading further up the call stack: if A names B and
  // B names A, the inner request for A gets null.
  if (store.failed.count(path)) return nullptr;
  const std::string key(path);
  // Mark first: a template that includes itself stops here.
  store.failed.insert(key);
  std::optional<std::string> text = LoadText(path);
  if (!text) return nullptr;
  std::string error;
  std::optional<JsonValue> json = JsonValue::Parse(*text, &error);
  if (!json || !json->IsObject()) {
    Log::Error("Template \"{}\": {}", path, json ? "not a JSON object" : error);
    return nullptr;
  }
  std::shared_ptr<const Template> tmpl =
      Template::FromJson(*json, key, ComponentRegistry::Global(), &Resolve);
  // Reached only on success; the early returns leave the name marked, so the file is not read
  // again until Clear.
  store.failed.erase(key);
  store.templates.emplace(key, tmpl);
  return tmpl;
}

void Resources::UnloadUnusedAssets() {
  // Instances are copies, so only holders of the template itself keep it alive.
  auto& templates = TheStore().templates;
  for (auto it = templates.begin(); it != templates.end();) {
    // A count of 1 is the cache's own pointer. erase returns the next iterator, as the erased one
    // can no longer be advanced.
    it = it->second.use_count() == 1 ? templates.erase(it) : std::next(it);
  }
}

std::size_t Resources::CachedCount() { return TheStore().templates.size(); }

void Resources::Clear() {
  // Templates still held elsewhere live on through their shared pointers, but the next load builds
  // a new one.
  TheStore().templates.clear();
  TheStore().failed.clear();
}

}  // namespace engine
