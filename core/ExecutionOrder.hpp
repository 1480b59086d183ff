#pragma once
// Every component's Update slot, the engine's ends quoted, lower first (the
// scene keeps creation order for ties, and runs each Start just before the
// first Update, so Starts follow this order too).
//
// Canvases dispatch this frame's clicks before anything else steps. Input
// comes next so that a swipe made this frame reaches the rider in this frame's
// game-manager step; the game manager then advances the run (player, cells,
// coins, track growth). The audio controller has no frame step: its slot only
// puts its Start before the menu manager's, whose first screen already asks
// for the music. The menus then read the back key, the alert box sits over
// them, and the screens redraw what the run did. Everything else, the rider
// included, runs after in creation order, and clips pose last so that what
// the run started this frame shows this frame.
#include "engine/scene/ExecutionOrder.hpp"

#include <cstddef>
#include <iterator>

namespace ExecutionOrder {

inline constexpr int Canvases = engine::ExecutionOrder::Canvases;  // -1000
inline constexpr int InputManager = -300;
inline constexpr int GameManager = -200;
inline constexpr int AudioController = -101;
inline constexpr int MenuManager = -100;
inline constexpr int AlertBox = -90;
inline constexpr int Screens = -50;                              // every menu screen and the top bar
inline constexpr int Default = engine::ExecutionOrder::Default;  // 0
inline constexpr int Clips = engine::ExecutionOrder::Clips;      // +1000

namespace detail {
inline constexpr int kTable[] = {Canvases, InputManager, GameManager, AudioController, MenuManager, AlertBox,
                                 Screens,  Default,      Clips};
constexpr bool Ascending() {
  for (std::size_t i = 1; i < std::size(kTable); ++i) {
    if (kTable[i - 1] >= kTable[i]) return false;
  }
  return true;
}
constexpr bool GameSlotsInOpenBand() {
  // The ends belong to the engine; every slot between must stay inside them.
  for (std::size_t i = 1; i + 1 < std::size(kTable); ++i) {
    if (!engine::ExecutionOrder::InOpenBand(kTable[i])) return false;
  }
  return true;
}
}  // namespace detail

static_assert(detail::Ascending(), "the table lists the slots in the order they run");
static_assert(detail::GameSlotsInOpenBand(), "a game slot left the engine's open band");

}  // namespace ExecutionOrder
