#pragma once
// Start-up of the game: the game's component types, the boot step and the
// game scene with its managers.
//
// The game scene is described by the template "Scenes/Game": a tree of
// scene objects whose components are the scene's managers, configured with
// the template paths they use, for example
//   { "name": "Game", "children": [
//     { "name": "PoolingManager", "components": [{ "type": "PoolingManager" }] },
//     { "name": "LevelData", "components": [{ "type": "KitTileLoader" },
//                                           { "type": "KitSegmentLoader" }] },
//     { "name": "TrkSegmentManager", "components": [{ "type": "TrkSegmentManager" }] },
//     { "name": "GameCoinManager", "components": [{ "type": "GameCoinManager",
//         "CoinTemplate": "Coins/Coin", "SpecialCoinTemplate": "Coins/ShinyCoin" }] },
//     { "name": "Clouds", "components": [{ "type": "Clouds",
//         "CloudObjects": ["Clouds/Cloud1", "Clouds/Cloud2"] }] },
//     { "name": "GameManager", "components": [{ "type": "GameManager",
//         "SkyboxMaterial": "Sky", "SpecialObject": "Effects/SpecialWall",
//         "goodBadModels": { "WaterModel": "Items/WaterItem", "FireModel": "Items/FireItem" },
//         "Obstacles": { "Barricade": "Obstacles/Barricade", ... one per kind } }] } ] }
// The game manager's "Obstacles" keys are the ObstacleModelSet field names.
#include "track/GameManager.hpp"

namespace engine {
class ComponentRegistry;
class Scene;
}  // namespace engine

// Every game component type, by the name templates use.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Builds the game scene from its description and runs the game manager's
// start-up (level data, coins, first sub-theme, first cells). A missing
// description or bad level data is logged (one line naming the file and,
// for level data, the JSON path) and answers false: the scene cannot run.
bool StartGameScene(engine::Scene& scene);

// The boot scene: the LoadGame step, which starts the game scene half a
// second later. `failed` is set when the game scene could not start.
void StartBootScene(engine::Scene& scene, bool* failed);

// The game scene stands and its main menu would start a run on a tap: the
// end of start-up as a player sees it.
bool MainMenuTakesTap();
