#pragma once
#include "engine/scene/Component.hpp"
#include "track/KitTileLoader.hpp"
#include "track/TrkSegmentManager.hpp"

#include <array>
#include <string_view>

// Reads the segment definitions ("JSON/LevelData/<file>"), resolves their
// tile names through the tile dictionary and publishes the segments per
// location to TrkSegmentManager. Load the tiles first. Bad data throws
// LevelDataError and publishes nothing.
class KitSegmentLoader : public engine::ComponentOf<KitSegmentLoader> {
 public:
  static constexpr std::size_t kLocationCount = 10;  // SegmentSpawnLoc, Anywhere included
  // Indexed by SegmentSpawnLoc.
  using SegmentLists = std::array<TrkSegmentManager::SegmentList, kLocationCount>;

  KitSegmentLoader() = default;
  KitSegmentLoader(const KitSegmentLoader& other) = default;
  ~KitSegmentLoader() override;

  static KitSegmentLoader* Instance() { return s_instance; }

  // Reads the resource and publishes its segments; does nothing without an instance.
  static void Load(std::string_view filename);

  // Publishes the segments of a segment file's text, with tiles from the
  // tile loader's dictionary (none without a tile loader).
  void LoadFromText(std::string_view text, std::string_view fileLabel);

  // The segments of a segment file's text, per location. An Anywhere
  // segment is in every list, Anywhere's own included, as one shared record.
  static SegmentLists ParseSegments(std::string_view text, std::string_view fileLabel,
                                    const KitTileLoader::TileDictionary& tiles);
  // Hands City to Tutorial to the scheduler and marks its sorted lists
  // stale. A location published before is refused before anything changes.
  static void Publish(SegmentLists lists, std::string_view fileLabel);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline KitSegmentLoader* s_instance = nullptr;
};
