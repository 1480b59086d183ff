// Feeds arbitrary bytes to both level-data loaders. The input is a tile file,
// optionally followed by a NUL byte and a segment file; the segments resolve
// against the tiles just read, or against a small fixed set when those are
// bad. The only acceptable failure is a one-line LevelDataError: anything
// else (another exception, a sanitizer report, a broken invariant) is a find.
#include "track/KitSegmentLoader.hpp"
#include "track/KitTileLoader.hpp"
#include "track/LevelDataError.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

const KitTileLoader::TileDictionary& FallbackTiles() {
  static const KitTileLoader::TileDictionary tiles = KitTileLoader::ParseTiles(
      R"({"Tiles":[{"Name":"A","Type":"Run"},{"Name":"Straight","Type":"Run"},
                   {"Name":"Cross","Type":"CrossRoad"}]})",
      "fallback");
  return tiles;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckSegments(const KitSegmentLoader::SegmentLists& lists) {
  const auto& anywhere = lists[static_cast<std::size_t>(SegmentSpawnLoc::Anywhere)];
  for (const auto& list : lists) {
    for (const auto& segment : list) {
      Check(segment && !segment->Definitions.empty() && segment->CanUseSegment);
      for (const auto& tile : segment->Definitions) Check(tile != nullptr);
    }
    // Every Anywhere segment is in every list.
    Check(list.size() >= anywhere.size());
  }
}

void Tiles(std::string_view text, const KitTileLoader::TileDictionary** tiles,
           KitTileLoader::TileDictionary& storage) {
  try {
    storage = KitTileLoader::ParseTiles(text, "fuzz_tiles");
    for (const auto& [name, tile] : storage) Check(tile && tile->Name == name && !name.empty());
    *tiles = &storage;
  } catch (const LevelDataError& e) {
    Check(std::string_view(e.what()).find('\n') == std::string_view::npos);
  }
}

void Segments(std::string_view text, const KitTileLoader::TileDictionary& tiles) {
  try {
    CheckSegments(KitSegmentLoader::ParseSegments(text, "fuzz_segments", tiles));
  } catch (const LevelDataError& e) {
    Check(std::string_view(e.what()).find('\n') == std::string_view::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');

  KitTileLoader::TileDictionary storage;
  const KitTileLoader::TileDictionary* tiles = &FallbackTiles();
  Tiles(input.substr(0, nul), &tiles, storage);
  if (nul != std::string_view::npos) {
    Segments(input.substr(nul + 1), *tiles);
  } else {
    // A lone file may be either kind.
    Segments(input, *tiles);
  }
  return 0;
}
