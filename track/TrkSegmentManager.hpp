#pragma once
#include "core/GameEnums.hpp"
#include "core/Singleton.hpp"
#include "engine/base/Routine.hpp"
#include "track/TrkSegment.hpp"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Decides which tiles come next. All of its state is class-level: the
// segment loader publishes into it once at start-up and the scheduling reads
// it for the life of the process; the component only hosts the lock routines.
//
// Track growth asks for one segment at a time when the spawn queue runs low;
// AddSegments lays a segment that fits the current sub-theme and run speed,
// and every TimeBetweenTransitions seconds of play one from the sub-theme's
// transition list instead.
class TrkSegmentManager : public Singleton<TrkSegmentManager> {
 public:
  using SegmentList = std::vector<std::shared_ptr<TrkSegment>>;
  static constexpr std::size_t kSpeedSteps = 8;

  // Run-speed steps (cells per second) that index the sorted lists.
  static constexpr std::array<float, kSpeedSteps> spawnSpeeds{0.45f, 0.5f, 0.55f, 0.6f,
                                                              0.65f, 0.7f, 0.75f, 0.8f};

  static constexpr float TimeBetweenTransitions = 30.0f;
  // Draws per segment before an empty straight is laid instead. The level
  // data should never get here; it keeps a list that is empty or wholly
  // locked from stalling the frame.
  static constexpr int MaxDrawsPerPick = 64;

  // Per location, City to Tutorial; Anywhere segments are already copied
  // into each of them (the same records, not copies of them).
  static inline std::map<SegmentSpawnLoc, SegmentList> Segments;
  // Per location and speed step, the segments allowed at that step.
  static inline std::map<SegmentSpawnLoc, std::array<SegmentList, kSpeedSteps>> SortedSegments;
  // False once new segments are published, so the lists are re-sorted on next use.
  static inline bool HasSortedLists = false;
  // Seconds of play since the last transition pick. The coin sprint's end
  // sets it back to 0 directly.
  static inline float timeSinceTransition = 0.0f;

  // Adds a location's list. A location is published once; a second list for
  // it is refused (false) and leaves the first alone.
  static bool PublishSegments(SegmentSpawnLoc location, SegmentList segments);

  // Forgets every published and sorted segment, and that the fallbacks
  // were reported.
  static void EditorReset();

  // Builds SortedSegments from Segments. The bounds are compared with run
  // speeds, whatever their names say.
  static void SortSegments();

  // Appends the tiles of numSegments segments to TempData::TileSpawnList,
  // locking each one that asks for it. Where nothing can be drawn within
  // MaxDrawsPerPick draws, KitTile::StraightEmpty() is laid for that segment
  // and a warning logged (once).
  static void AddSegments(int numSegments);

  // The game manager's first call each frame, in every game state. Not
  // Update: that is the scene's step for the component, and the timer must
  // advance exactly once a frame, from the game manager.
  static void FrameStep();

  // New run: the transition timer starts again and every segment is free.
  static void ResetData();

  // The smallest step whose speed is at least runSpeed; step 0 above the
  // fastest step (a boost).
  static std::size_t SpeedStep(float runSpeed);
  // Whether a segment may be drawn at a run speed (its two bounds are speeds;
  // a maximum of 0 means none).
  static bool Admits(const TrkSegment& segment, float speed);
  static SegmentSpawnLoc NormalLocation(enCellSubTheme subTheme);
  // None for Tutorial.
  static std::optional<SegmentSpawnLoc> TransitionLocation(enCellSubTheme subTheme);

  // Locks the segment for t seconds of game time. The segment is released
  // however the routine ends, so a host that goes away early cannot leave it
  // locked for good.
  static engine::Routine LockSegmentForTime(std::shared_ptr<TrkSegment> segment, float t);

  // Where the lock routines run. Locks must outlive runs and menus, so the
  // host is a component that lives as long as the scene: the game's wiring
  // hands the menu manager over, which gives it back with
  // SetLockHost(nullptr) when it goes. Until then (and after) the scheduler's
  // own component hosts them.
  static void SetLockHost(engine::Component* host);
  static engine::Component* LockHost();

 protected:
  void OnDestroy() override;

 private:
  static inline engine::Component* s_lockHost = nullptr;
  static inline bool s_reportedFallback = false;
  static inline bool s_reportedNoHost = false;
  // Bumped by ResetData: a lock taken before it releases nothing.
  static inline unsigned s_lockGeneration = 0;
};
