#pragma once
#include "core/TempData.hpp"

// The game state as the rider's timers see it.
namespace game_state {

inline bool GameIsPausedState() { return TempData::GameState == GameState::Pause; }
// Playing, or paused in the middle of a run.
inline bool GameIsInRun() {
  return TempData::GameState == GameState::Playing || TempData::GameState == GameState::Pause;
}

}  // namespace game_state
