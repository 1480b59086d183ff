#include "game/ContentHash.hpp"

#include "engine/base/Fnv1a.hpp"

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
  engine::Fnv1a64 h;
  for (const char* file : kContentFiles) {
    std::string error;
    const std::optional<std::string> text = engine::Resources::LoadText(file, &error);
    if (!text) return 0;
    // The boundary counts: moving bytes from one file to the next is new content.
    h.Bytes(*text).Byte(0xff);
  }
  g_hash = h.value();
  return *g_hash;
}

void ContentHash::Reset() { g_hash.reset(); }
