#pragma once
// Start-up of the game scene: the game's component types, the managers the
// scene holds and the level data they need. The run itself (the game
// manager's frame step) builds on this.
namespace engine {
class ComponentRegistry;
class Scene;
}  // namespace engine

// Every game component type, by the name templates use.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Creates the scene's managers and loads the level data. Bad level data is
// logged (one line naming the file and the JSON path) and answers false: the
// scene cannot start without it.
bool StartGameScene(engine::Scene& scene);
