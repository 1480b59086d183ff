// Swipes, and the tutorial that gates them: which gestures a tutorial tile
// lets through, the slow-down before its action point, and the steps done.
#include "core/TempData.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/InputManager.hpp"
#include "player/PlayerAnimation.hpp"
#include "player/PlayerMovement.hpp"
#include "player/PlayerPowerups.hpp"
#include "track/KitTile.hpp"
#include "track/stCell.hpp"

#include <cmath>
#include <string>
#include <string_view>

namespace {

// PlayerTimer must be past this before a jumping tile lets a jump through. It matches the start of
// the jumping slow-down in UpdateTutorial, so the gesture opens as the rider begins to slow.
constexpr float kTutorialJumpFrom = 0.35f;

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
// The size check has to come first: for a name shorter than the suffix the unsigned subtraction
// would wrap around and compare would throw.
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

GamePlayer::SwipePermissions GamePlayer::AllowedSwipes() const {
  if (SaveData::CompletedTutorial() || TempData::CoinSprintTime > 0.0f) return {true, true, true};
  const std::string* name = CurrentTileName();
  // TutorialStepDone leaves an empty name behind, so a lesson already done gets the default
  // permissions here.
  if (!name || name->empty() || !StartsWith(*name, "Tut")) return {};
  if (EndsWithSwipeLeft(*name)) return {true, false, false};
  if (EndsWithSwipeRight(*name)) return {false, true, false};
  // Too early on a jumping tile, say at 0.30, this test fails and the name falls through to the
  // checks below.
  if (EndsWithJumping(*name) && TempData::PlayerTimer > kTutorialJumpFrom) return {false, false, true};
  if (StartsWith(*name, "Tutorial FreeMove") || StartsWith(*name, "Tut FreeMove")) return {true, true, true};
  return {};
}

// Asks for the longer prefix than AllowedSwipes does: a tile named "Tut Swipe Left" lets the swipe
// through but is never cleared, while "Tutorial Swipe Left" is.
void GamePlayer::TutorialStepDone(Swipe::SwipeDirection s) {
  stCell* cell = TempData::PlayerCurrentCell;
  if (!cell || !cell->TileDefinition) return;
  const std::string& name = cell->TileDefinition->Name;
  if (!StartsWith(name, "Tutorial")) return;
  const bool done = (s == Swipe::SwipeDirection::Left && EndsWithSwipeLeft(name)) ||
                    (s == Swipe::SwipeDirection::Right && EndsWithSwipeRight(name)) ||
                    (s == Swipe::SwipeDirection::Up && EndsWithJumping(name));
  // The step is done for this run: every cell made from this tile shares the
  // cleared name. The next run gets it back (RestoreTutorialLessons).
  if (!done) return;
  // The cell only offers a const view of the shared tile, yet the name has to change for all cells
  // that use it.
  KitTile* tile = const_cast<KitTile*>(cell->TileDefinition);
  // The name must be saved before it is cleared. A cleared tile no longer passes the prefix check
  // above, so it cannot be recorded twice and have its real name overwritten by an empty one.
  m_ClearedLessons.push_back({tile, tile->Name});
  tile->Name.clear();
}

// Writes through the stored tile pointers, so it must run while those tiles still exist. A second
// call finds an empty list and does nothing.
void GamePlayer::RestoreTutorialLessons() {
  for (ClearedLesson& lesson : m_ClearedLessons) lesson.tile->Name = std::move(lesson.name);
  m_ClearedLessons.clear();
}

void GamePlayer::OnSwipeReceived(InputManager& /*sender*/, Swipe::SwipeDirection s) {
  if (TempData::GameState != GameState::Playing || m_CurrentPlayerState == PlayerState::Dead ||
      TempData::IsPaused || !playerMovement) {
    return;
  }
  // Taken once, before anything acts: TutorialStepDone clears the tile's name, and asking again
  // afterwards would give the answer for an empty name.
  const SwipePermissions allowed = AllowedSwipes();
  if (m_CurrentPlayerState != PlayerState::Running && m_CurrentPlayerState != PlayerState::SuperBoost) return;

  if (!TempData::IsInvincible && m_PlayerUpdateTimeMultiplier <= 1.0f && !m_HasTurned) {
    const bool free = !inPipe && !onSlide;
    if (s == Swipe::SwipeDirection::Left && allowed.left && free) {
      m_MovingLeft = true;
      checkSides = true;
      playerMovement->m_TargetTilt -= PlayerMovement::kLane;
      if (playerAnim) playerAnim->ChangeLane(true, IsOnGround());
      TutorialStepDone(s);
    } else if (s == Swipe::SwipeDirection::Right && allowed.right && free) {
      m_MovingLeft = false;
      checkSides = true;
      playerMovement->m_TargetTilt += PlayerMovement::kLane;
      if (playerAnim) playerAnim->ChangeLane(false, IsOnGround());
      TutorialStepDone(s);
    }
    // Beyond the outer lane: the lean clamps the target back.
    if (std::abs(playerMovement->m_TargetTilt) > PlayerMovement::kLane) Stumble(m_MovingLeft, true);
  }

  if (s == Swipe::SwipeDirection::Up && allowed.jump && !inPipe && !onSlide &&
      TempData::SuperBoostTime <= PlayerPowerups::kSuperBoostLanding) {
    OnJump();
    TutorialStepDone(s);
  }
}

void GamePlayer::UpdateTutorial() {
  const std::string* name = CurrentTileName();
  if (name && StartsWith(*name, "Tutorial Slow")) {
    const float t = TempData::PlayerTimer;
    // Between start and stop the speed falls in a line: with these values 1 at 0.2, 0.5 at 0.3 and
    // 0 at 0.4. The jumping values begin at about 0.98, since 0.07 * 14 is just under 1.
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
    if (t > stop) {
      // The rider is held here until the tile name changes. Doing the step clears the name, and
      // the next update then takes the branch that restores full speed.
      tutorialMult = 0.0f;
    } else if (t > start) {
      tutorialMult = (stop - t) * rate;
    }
  } else if (tutorialMult < 1.0f) {
    tutorialMult = 1.0f;
  }
  TempData::TutorialSpeed = tutorialMult;
}
