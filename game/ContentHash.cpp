#include "game/ContentHash.hpp"

#include "engine/scene/Resources.hpp"

#include <optional>
#include <string>

namespace {

std::optional<std::uint64_t> g_hash;

constexpr const char* kContentFiles[] = {"JSON/LevelData/ServerData_tiles",
                                         "JSON/LevelData/ServerData_segments"};

}  // namespace

std::uint64_t ContentHash::Get() {
  if (g_hash) return *g_hash;
  std::uint64_t h = 14695981039346656037ull;
  for (const char* file : kContentFiles) {
    std::string error;
    const std::optional<std::string> text = engine::Resources::LoadText(file, &error);
    if (!text) return 0;
    for (const char c : *text) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    // The boundary counts: moving bytes from one file to the next is new content.
    h ^= 0xff;
    h *= 1099511628211ull;
  }
  g_hash = h;
  return h;
}

void ContentHash::Reset() { g_hash.reset(); }
