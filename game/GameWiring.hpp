#pragma once
// The one place that hands the game scene's objects their partners: the
// game manager its rider, the menus their sound and the rider, the segment locks their host, the adverts
// their alert box. Called once
// the scene's objects exist and before the game manager's start-up; a test
// that builds a scene by hand calls it the same way.
namespace engine {
class Scene;
}  // namespace engine

void WireGameScene(engine::Scene& scene);
