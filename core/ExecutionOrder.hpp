#pragma once
// The order in which the game's components take their Update and LateUpdate
// steps each frame (lower first; the scene keeps creation order for ties).
//
// Input comes first so that a swipe made this frame reaches the rider in this
// frame's game-manager step; the game manager then advances the run (player,
// cells, coins, track growth) before the menus read the back key and the
// screens redraw what the run did. Everything else runs after, in creation order.
namespace ExecutionOrder {
inline constexpr int InputManager = -300;
inline constexpr int GameManager = -200;
inline constexpr int MenuManager = -100;
inline constexpr int AlertBox = -90;
inline constexpr int Screens = -50;
inline constexpr int Default = 0;
}  // namespace ExecutionOrder
