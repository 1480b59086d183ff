/*
 * Turns a segment file's text into one list of shared TrkSegment records per spawn location and
 * hands the lists to the scheduler. Load passes the resource text to the live instance,
 * LoadFromText parses it against the tile loader's current dictionary, and Publish moves the
 * result on. Parsing ends before publishing begins, so a failure in any segment leaves the
 * scheduler as it was.
 */
#include "track/KitSegmentLoader.hpp"

#include "track/LevelDataParse.hpp"
#include "track/LevelDataReader.hpp"

#include "engine/base/Format.hpp"

namespace {
using Node = LevelDataReader::Node;

constexpr auto kFirstPublished = static_cast<std::size_t>(SegmentSpawnLoc::City);
constexpr auto kLastPublished = static_cast<std::size_t>(SegmentSpawnLoc::Tutorial);
// Locations are cast straight to list indexes, so Tutorial must stay the last value, index 9 of
// 10. A location added after it fails here instead of running past the array.
static_assert(kLastPublished + 1 == KitSegmentLoader::kLocationCount);
}  // namespace

KitSegmentLoader::~KitSegmentLoader() {
  // A newer loader may have woken since; its registration must survive the end of this one.
  if (s_instance == this) s_instance = nullptr;
}

void KitSegmentLoader::Awake() { s_instance = this; }

void KitSegmentLoader::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void KitSegmentLoader::Load(std::string_view filename) {
  KitSegmentLoader* loader = s_instance;
  if (!loader) return;
  loader->LoadFromText(LevelDataReader::LoadResource(filename), filename);
}

void KitSegmentLoader::LoadFromText(std::string_view text, std::string_view fileLabel) {
  static const KitTileLoader::TileDictionary kNoTiles;
  // Without a tile loader the lookup runs on an empty dictionary, so the first tile name in the
  // file fails as unknown.
  const KitTileLoader::TileDictionary* tiles = KitTileLoader::tileList();
  Publish(ParseSegments(text, fileLabel, tiles ? *tiles : kNoTiles), fileLabel);
}

KitSegmentLoader::SegmentLists KitSegmentLoader::ParseSegments(std::string_view text,
                                                               std::string_view fileLabel,
                                                               const KitTileLoader::TileDictionary& tiles) {
  LevelDataReader r(fileLabel);
  const Node& root = r.ParseRoot(text);
  const Node list = root["Segments"];
  const std::size_t n = r.ArraySize(list, /*required=*/true);

  SegmentLists lists;
  for (std::size_t i = 0; i < n; ++i) {
    const Node json = list[i];
    r.RequireObject(json);
    // Work in progress in the editor: not part of the game, not checked either.
    if (r.OptionalBool(json["EditorDev"], false)) continue;

    auto segment = std::make_shared<TrkSegment>();
    const Node names = json["Tiles"];
    const std::size_t count = r.ArraySize(names, /*required=*/true);
    // A segment that lays nothing would leave track growth asking for ever.
    if (count == 0) r.Fail(names, "segment has no tiles");
    segment->Definitions.reserve(count);
    for (std::size_t t = 0; t < count; ++t) {
      const Node name = names[t];
      const std::string tileName = r.Text(name);
      const auto found = tiles.find(tileName);
      if (found == tiles.end()) r.Fail(name, "unknown tile " + LevelDataReader::Quote(tileName));
      // Shares the dictionary's tile and keeps the file's order; a name listed twice gives two
      // entries.
      segment->Definitions.push_back(found->second);
    }
    segment->MinSpawnDistance = r.RequiredFloat(json["MinSpawnDistance"]);
    segment->MaxSpawnDistance = r.RequiredFloat(json["MaxSpawnDistance"]);
    segment->TimeUntilNextAllowed = r.RequiredFloat(json["TimeUntilNextAllowed"]);
    const SegmentSpawnLoc location =
        r.OptionalName(json["location"], ParseSpawnLocation, SegmentSpawnLoc::Anywhere, "spawn location");
    if (location == SegmentSpawnLoc::Anywhere) {
      // All ten lists get the same pointer, so a change to the record through one list shows in
      // the others.
      for (auto& forLocation : lists) forLocation.push_back(segment);
    } else {
      lists[static_cast<std::size_t>(location)].push_back(segment);
    }
  }
  return lists;
}

void KitSegmentLoader::Publish(SegmentLists lists, std::string_view fileLabel) {
  // A full pass of checks before the first write: checking inside the publishing loop could leave
  // the earlier locations published when a later one is refused.
  for (std::size_t i = kFirstPublished; i <= kLastPublished; ++i) {
    const auto location = static_cast<SegmentSpawnLoc>(i);
    if (TrkSegmentManager::Segments.count(location)) {
      throw LevelDataError(std::string(fileLabel), "",
                           fmt::format("segments for {} were published already", ToString(location)));
    }
  }
  for (std::size_t i = kFirstPublished; i <= kLastPublished; ++i) {
    TrkSegmentManager::PublishSegments(static_cast<SegmentSpawnLoc>(i), std::move(lists[i]));
  }
  TrkSegmentManager::HasSortedLists = false;
}
