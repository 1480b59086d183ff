/*
 * Reads the name of the tile under the rider to decide which swipes pass and what factor the run
 * speed gets. Prefixes select the tutorial's rules and suffixes the lesson. Completing a lesson
 * empties the tile's name, so the slow-down no longer matches and the factor returns to at least
 * 1. The names belong to shared level data, so RestoreLessons has to put them back before another
 * run can teach them.
 */
#include "player/TutorialGate.hpp"

#include "core/TempData.hpp"
#include "persistence/SaveData.hpp"
#include "track/KitTile.hpp"
#include "track/stCell.hpp"

#include <string_view>

namespace {

// Compared with TempData::PlayerTimer; on a slow jumping tile the speed starts to drop at this
// same point.
constexpr float kTutorialJumpFrom = 0.35f;

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool EndsWithSwipeLeft(const std::string& s) {
  return EndsWith(s, "Swipe Left") || EndsWith(s, "Swipe Left 2");
}
bool EndsWithSwipeRight(const std::string& s) { return EndsWith(s, "Swipe Right"); }
bool EndsWithJumping(const std::string& s) { return EndsWith(s, "Jumping") || EndsWith(s, "Jumping 2"); }
bool EndsWithSliding(const std::string& s) { return EndsWith(s, "Sliding") || EndsWith(s, "Sliding 2"); }

// The current cell's tile name, or null when there is no tile to name.
const std::string* CurrentTileName() {
  const stCell* cell = TempData::PlayerCurrentCell;
  if (!cell || !cell->TileDefinition) return nullptr;
  return &cell->TileDefinition->Name;
}

}  // namespace

SwipePermissions TutorialGate::AllowedSwipes() {
  // A finished tutorial or a running coin sprint lifts the hold before the tile is looked at.
  if (SaveData::CompletedTutorial() || TempData::CoinSprintTime > 0.0f) return {true, true, true};
  const std::string* name = CurrentTileName();
  // An emptied name lets no swipe through, so after a completed step the rider waits for a
  // differently named tile.
  if (!name || name->empty() || !StartsWith(*name, "Tut")) return {};
  if (EndsWithSwipeLeft(*name)) return {true, false, false};
  if (EndsWithSwipeRight(*name)) return {false, true, false};
  if (EndsWithJumping(*name) && TempData::PlayerTimer > kTutorialJumpFrom) return {false, false, true};
  if (StartsWith(*name, "Tutorial FreeMove") || StartsWith(*name, "Tut FreeMove")) return {true, true, true};
  return {};
}

void TutorialGate::StepDone(Swipe::SwipeDirection s) {
  stCell* cell = TempData::PlayerCurrentCell;
  if (!cell || !cell->TileDefinition) return;
  const std::string& name = cell->TileDefinition->Name;
  if (!StartsWith(name, "Tutorial")) return;
  const bool done = (s == Swipe::SwipeDirection::Left && EndsWithSwipeLeft(name)) ||
                    (s == Swipe::SwipeDirection::Right && EndsWithSwipeRight(name)) ||
                    (s == Swipe::SwipeDirection::Up && EndsWithJumping(name));
  // The step is done for this run: every cell made from this tile shares the
  // cleared name. The next run gets it back (RestoreLessons).
  if (!done) return;
  // The emptied name fails the prefix test above, so a tile is recorded once until RestoreLessons
  // runs.
  KitTile* tile = const_cast<KitTile*>(cell->TileDefinition);
  cleared_.push_back({tile, tile->Name});
  tile->Name.clear();
}

void TutorialGate::RestoreLessons() {
  for (ClearedLesson& lesson : cleared_) lesson.tile->Name = std::move(lesson.name);
  cleared_.clear();
}

float TutorialGate::SpeedFactor(float current) {
  float mult = current;
  const std::string* name = CurrentTileName();
  if (name && StartsWith(*name, "Tutorial Slow")) {
    const float t = TempData::PlayerTimer;
    float stop = 0.4f, start = 0.2f, rate = 5.0f;
    if (EndsWithJumping(*name)) {
      stop = 0.42f;
      start = 0.35f;
      rate = 14.0f;
    } else if (EndsWithSliding(*name)) {
      stop = 0.4f;
      start = 0.3f;
      rate = 10.0f;
    }
    // On a jumping tile t = 0.38 gives (0.42 - 0.38) × 14 = 0.56; past 0.42 the rider stands still
    // until the swipe clears the name.
    if (t > stop) {
      mult = 0.0f;
    } else if (t > start) {
      mult = (stop - t) * rate;
    }
  } else if (mult < 1.0f) {
    mult = 1.0f;
  }
  return mult;
}
