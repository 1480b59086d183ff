#pragma once
#include "track/KitTile.hpp"

#include <memory>
#include <vector>

// A short fixed run of tiles that the scheduler picks as a whole.
//
// A segment has identity: the scheduler locks it by clearing CanUseSegment,
// and an Anywhere segment sits in the list of every location (and in every
// speed list that admits it), so the lock has to reach all of them. Segments
// are therefore held by shared_ptr and never copied; every list holds the
// same record.
class TrkSegment {
 public:
  TrkSegment() = default;
  TrkSegment(const TrkSegment&) = delete;
  TrkSegment& operator=(const TrkSegment&) = delete;

  // In the order they are laid. The tiles are shared with the tile
  // dictionary, so the segments stay valid even if the loader goes away.
  std::vector<std::shared_ptr<const KitTile>> Definitions;
  // Run speeds (cells per second) between which the segment may be chosen;
  // a maximum of 0 means no upper bound.
  float MinSpawnDistance = 0.0f;
  float MaxSpawnDistance = 0.0f;
  // Seconds the segment stays locked after being chosen; 0 or less: never.
  float TimeUntilNextAllowed = 0.0f;
  bool CanUseSegment = true;
};
