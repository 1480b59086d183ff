#include "track/TrkSegmentManager.hpp"

bool TrkSegmentManager::PublishSegments(SegmentSpawnLoc location, SegmentList segments) {
  return Segments.emplace(location, std::move(segments)).second;
}

void TrkSegmentManager::EditorReset() {
  Segments.clear();
  SortedSegments.clear();
}
