/*
 * Picks random segments and pushes their tiles onto TempData::TileSpawnList. Published segments
 * are sorted into lists per location and speed step; AddSegments maps the current sub-theme and
 * run speed to one of these lists and draws until it meets an unlocked segment. FrameStep advances
 * the timer that makes a transition due, and ResetData clears that timer and the locks for a new
 * run. The lists share segment records, so a lock set through one list shows in the others.
 */
#include "track/TrkSegmentManager.hpp"

#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "persistence/SaveData.hpp"

namespace {

// The location's list at the step, or its step-0 list when that is empty.
const TrkSegmentManager::SegmentList* ListFor(SegmentSpawnLoc location, std::size_t step) {
  const auto found = TrkSegmentManager::SortedSegments.find(location);
  if (found == TrkSegmentManager::SortedSegments.end()) return nullptr;
  const auto& steps = found->second;
  // The step-0 list can be empty as well, so the caller still has to check.
  return steps[step].empty() ? &steps[0] : &steps[step];
}

}  // namespace

bool TrkSegmentManager::Admits(const TrkSegment& segment, float speed) {
  // Both bounds are inclusive: 0.5 to 0.65 admits the steps 0.5, 0.55, 0.6 and 0.65, while 0.5
  // with a maximum of 0 admits all seven from 0.5 up.
  return segment.MinSpawnDistance <= speed &&
         (segment.MaxSpawnDistance == 0.0f || segment.MaxSpawnDistance >= speed);
}

bool TrkSegmentManager::PublishSegments(SegmentSpawnLoc location, SegmentList segments) {
  return Segments.emplace(location, std::move(segments)).second;
}

void TrkSegmentManager::EditorReset() {
  Segments.clear();
  SortedSegments.clear();
  s_reportedFallback = false;
  s_reportedNoHost = false;
}

void TrkSegmentManager::SortSegments() {
  SortedSegments.clear();
  for (int loc = static_cast<int>(SegmentSpawnLoc::City); loc <= static_cast<int>(SegmentSpawnLoc::Tutorial);
       ++loc) {
    const auto location = static_cast<SegmentSpawnLoc>(loc);
    // Makes the entry even where nothing is published, so a lookup finds eight empty lists.
    auto& steps = SortedSegments[location];
    const auto published = Segments.find(location);
    if (published == Segments.end()) continue;
    for (std::size_t i = 0; i < kSpeedSteps; ++i) {
      steps[i].reserve(published->second.size());
      for (const auto& segment : published->second) {
        if (segment && Admits(*segment, spawnSpeeds[i])) steps[i].push_back(segment);
      }
    }
  }
  HasSortedLists = true;
}

std::size_t TrkSegmentManager::SpeedStep(float runSpeed) {
  for (std::size_t i = 0; i < kSpeedSteps; ++i) {
    // A speed between steps takes the next higher one: 0.52 gives 0.55, index 2. Above 0.8 nothing
    // matches and the result is 0.
    if (spawnSpeeds[i] >= runSpeed) return i;
  }
  return 0;
}

SegmentSpawnLoc TrkSegmentManager::NormalLocation(enCellSubTheme subTheme) {
  switch (subTheme) {
    case enCellSubTheme::Park1:
      return SegmentSpawnLoc::Park;
    case enCellSubTheme::City2:
      return SegmentSpawnLoc::City2;
    case enCellSubTheme::Park2:
      return SegmentSpawnLoc::Park2;
    case enCellSubTheme::Tutorial:
      return SegmentSpawnLoc::Tutorial;
    case enCellSubTheme::Default:
    case enCellSubTheme::City1:
      break;
  }
  return SegmentSpawnLoc::City;
}

std::optional<SegmentSpawnLoc> TrkSegmentManager::TransitionLocation(enCellSubTheme subTheme) {
  switch (subTheme) {
    case enCellSubTheme::Park1:
      return SegmentSpawnLoc::FromPark;
    case enCellSubTheme::City2:
      return SegmentSpawnLoc::FromCity2;
    case enCellSubTheme::Park2:
      return SegmentSpawnLoc::FromPark2;
    case enCellSubTheme::Tutorial:
      return std::nullopt;
    case enCellSubTheme::Default:
    case enCellSubTheme::City1:
      break;
  }
  return SegmentSpawnLoc::FromCity;
}

void TrkSegmentManager::AddSegments(int numSegments) {
  if (!HasSortedLists) SortSegments();
  const std::size_t step = SpeedStep(TempData::PlayerRunSpeed);

  for (int added = 0; added < numSegments; ++added) {
    const std::shared_ptr<TrkSegment>* picked = nullptr;
    SegmentSpawnLoc location = NormalLocation(TempData::CurrentSubTheme);
    for (int draw = 0; draw < MaxDrawsPerPick && !picked; ++draw) {
      location = NormalLocation(TempData::CurrentSubTheme);
      // A due transition is used up by this draw, even if the draw fails:
      // a redraw takes the normal list.
      if (timeSinceTransition >= TimeBetweenTransitions) {
        timeSinceTransition = 0.0f;
        const std::optional<SegmentSpawnLoc> transition = TransitionLocation(TempData::CurrentSubTheme);
        // The tutorial has no transition list; this draw is spent and the next one uses the normal
        // list.
        if (!transition) continue;
        location = *transition;
      }
      const SegmentList* list = ListFor(location, step);
      if (!list || list->empty()) continue;
      const auto& candidate =
          (*list)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
      // A locked segment costs a draw. With three of four segments locked, all 64 draws miss with
      // a chance of 0.75 to the power 64, about one in a hundred million. picked points into the
      // sorted list, which must not be rebuilt before the segment is used.
      if (candidate && candidate->CanUseSegment) picked = &candidate;
    }

    if (!picked) {
      if (!s_reportedFallback) {
        s_reportedFallback = true;
        engine::Log::Warning("No usable segment for {} at speed step {}; laying an empty straight instead",
                             ToString(location), step);
      }
      TempData::TileSpawnList.push_back(&KitTile::StraightEmpty());
      continue;
    }

    const std::shared_ptr<TrkSegment>& segment = *picked;
    for (const auto& tile : segment->Definitions) {
      // The queue holds bare pointers, so the segments must keep their tiles alive while these are
      // in use.
      if (tile) TempData::TileSpawnList.push_back(tile.get());
    }
    if (segment->TimeUntilNextAllowed > 0.0f) {
      if (engine::Component* host = LockHost()) {
        host->routines().Start(LockSegmentForTime(segment, segment->TimeUntilNextAllowed));
      } else if (!s_reportedNoHost) {
        s_reportedNoHost = true;
        engine::Log::Warning("No scene to run segment locks in; segments are not locked");
      }
    }
  }
}

void TrkSegmentManager::FrameStep() {
  if (TempData::GameState == GameState::Playing && !TempData::IsPaused && SaveData::CompletedTutorial()) {
    // The timer runs on past 30 until AddSegments next draws, so a transition can come later than
    // that.
    timeSinceTransition += engine::Time::deltaTime;
  }
}

void TrkSegmentManager::ResetData() {
  timeSinceTransition = 0.0f;
  // A run must not inherit the last one's locks: it would draw other
  // segments depending on how long ago that run ended. Locks still running
  // belong to the old generation and release nothing when they end.
  ++s_lockGeneration;
  for (auto& [location, list] : Segments) {
    for (const auto& segment : list) {
      if (segment) segment->CanUseSegment = true;
    }
  }
}

engine::Routine TrkSegmentManager::LockSegmentForTime(std::shared_ptr<TrkSegment> segment, float t) {
  struct Release {
    TrkSegment& held;
    unsigned generation;
    ~Release() {
      if (generation == s_lockGeneration) held.CanUseSegment = true;
    }
  };
  // The destructor runs when the wait ends and also when the routine is destroyed early; the
  // by-value segment keeps the record alive until then. A lock taken at generation 3 does nothing
  // once ResetData has made it 4, so it cannot undo a lock of the new run.
  const Release release{*segment, s_lockGeneration};
  segment->CanUseSegment = false;
  co_await engine::WaitForSeconds{t};
}

void TrkSegmentManager::SetLockHost(engine::Component* host) { s_lockHost = host; }

// Null when there is neither a set host nor an instance; AddSegments then leaves the segment
// unlocked.
engine::Component* TrkSegmentManager::LockHost() { return s_lockHost ? s_lockHost : Instance(); }

void TrkSegmentManager::OnDestroy() {
  // Only this component's own registration is withdrawn; a different host stays set.
  if (s_lockHost == this) s_lockHost = nullptr;
  Singleton::OnDestroy();
}
