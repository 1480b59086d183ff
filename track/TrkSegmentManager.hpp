#pragma once
#include "core/GameEnums.hpp"
#include "core/Singleton.hpp"
#include "track/TrkSegment.hpp"

#include <array>
#include <map>
#include <memory>
#include <vector>

// Decides which tiles come next. All of its state is class-level: the
// segment loader publishes into it once at start-up and the scheduling reads
// it for the life of the process; the component only hosts the lock routines.
//
// For now this holds the data the loader publishes to. The scheduling
// operations (AddSegments, SortSegments, Update, ResetData, the segment
// locks) are built on it next and keep using these fields as they are.
class TrkSegmentManager : public Singleton<TrkSegmentManager> {
 public:
  using SegmentList = std::vector<std::shared_ptr<TrkSegment>>;
  static constexpr std::size_t kSpeedSteps = 8;

  // Run-speed steps (cells per second) that index the sorted lists.
  static constexpr std::array<float, kSpeedSteps> spawnSpeeds{0.45f, 0.5f, 0.55f, 0.6f,
                                                              0.65f, 0.7f, 0.75f, 0.8f};

  // Per location, City to Tutorial; Anywhere segments are already copied
  // into each of them (the same records, not copies of them).
  static inline std::map<SegmentSpawnLoc, SegmentList> Segments;
  // Per location and speed step, the segments allowed at that step.
  static inline std::map<SegmentSpawnLoc, std::array<SegmentList, kSpeedSteps>> SortedSegments;
  // False once new segments are published, so the lists are re-sorted on next use.
  static inline bool HasSortedLists = false;

  // Adds a location's list. A location is published once; a second list for
  // it is refused (false) and leaves the first alone.
  static bool PublishSegments(SegmentSpawnLoc location, SegmentList segments);

  // Forgets every published and sorted segment.
  static void EditorReset();
};
