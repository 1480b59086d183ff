#include "game/GameBoot.hpp"

#include "game/GameWiring.hpp"

#include "core/CameraOrthoTransparencySort.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "game/LoadGame.hpp"
#include "player/PlayerComponents.hpp"
#include "services/GameAudioController.hpp"
#include "services/ServiceComponents.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/Clouds.hpp"
#include "track/EnvironmentComponents.hpp"
#include "track/GameManager.hpp"
#include "track/LevelDataComponents.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/UiComponents.hpp"
#include "world/CoinComponents.hpp"
#include "world/WorldObjectComponents.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterLevelDataComponents(registry);
  RegisterWorldObjectComponents(registry);
  RegisterCoinComponents(registry);
  RegisterEnvironmentComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterServiceComponents(registry);
  RegisterUiComponents(registry);
  registry.Register<GameManager>("GameManager");
  registry.Register<Clouds>("Clouds");
  registry.Register<LoadGame>("LoadGame");
  registry.Register<CameraOrthoTransparencySort>("CameraOrthoTransparencySort");
}

bool StartGameScene(engine::Scene& scene) {
  // The resources log what is wrong with the file itself.
  const std::shared_ptr<const engine::Template> description =
      engine::Resources::LoadTemplate(kGameSceneDescription);
  if (!description) return false;
  // The environment records come before the first track, also in a scene
  // without menus (the route check's); the menu manager's own call then
  // finds them made.
  BMXEnvironmentManager::Instance().Initialise();
  scene.Instantiate(*description);
  WireGameScene(scene);
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::Log::Error("The game scene {} has no GameManager", kGameSceneDescription);
    return false;
  }
  return manager->StartUp();
}

void StartBootScene(engine::Scene& scene, bool* failed) {
  engine::SceneObject& boot = scene.CreateObject("LoadGame");
  LoadGame& step = boot.AddComponent<LoadGame>();
  engine::Scene* target = &scene;
  engine::SceneObject* bootObject = &boot;
  // With a sound device open, the clips are made before the scene plays
  // them: in the wait, one a frame, and what is left as the scene loads.
  auto unmadeClips = std::make_shared<std::vector<engine::AudioClipPtr>>();
  // Templates are cached once read, so the loading frame finds them parsed:
  // first the description and those it includes, then, one a frame, the
  // scenery models the first track loads, which are most of the reading.
  step.prepareGameScene = [next = std::size_t{0}, read = std::set<std::string, std::less<>>{},
                           unmadeClips]() mutable {
    BMXEnvironmentManager& environments = BMXEnvironmentManager::Instance();
    if (next == 0) {
      // Without its description the scene will not start: nothing more to read.
      const std::shared_ptr<const engine::Template> description =
          engine::Resources::LoadTemplate(kGameSceneDescription);
      if (!description) return false;
      environments.Initialise();
      ++next;
      // The controller finds its clips made when it wakes, and reads no recipes.
      if (!engine::Audio::IsSilent()) {
        std::vector<GameAudioController*> controllers;
        description->root().GetComponentsInChildren(controllers, true);
        for (const GameAudioController* c : controllers) {
          if (c->soundRecipes().empty()) continue;
          GameAudioController::LoadSoundRecipes(c->soundRecipes(), unmadeClips.get());
        }
      }
      return true;
    }
    if (!unmadeClips->empty()) {
      unmadeClips->back()->samples();
      unmadeClips->pop_back();
    }
    const auto& records = environments.AssetData();
    // Records share paths; a frame goes to a path not yet read.
    while (next - 1 < records.size()) {
      const std::string& path = records[next - 1]->Path;
      ++next;
      // A missing model is left for the load to report, where it always was.
      if (read.insert(path).second && engine::Resources::Exists(path)) {
        engine::Resources::LoadTemplate(path);
        break;
      }
    }
    return next - 1 < records.size() || !unmadeClips->empty();
  };
  step.loadGameScene = [target, bootObject, failed, unmadeClips] {
    for (const engine::AudioClipPtr& clip : *unmadeClips) clip->samples();
    unmadeClips->clear();
    // The boot scene gives way to the game scene.
    target->Destroy(*bootObject);
    if (!StartGameScene(*target) && failed) *failed = true;
  };
}

bool MainMenuTakesTap() {
  const GameManager* manager = GameManager::Instance();
  if (!manager || !manager->hasStarted()) return false;
  NMenuManager* menus = NMenuManager::Instance();
  const auto* main = menus ? dynamic_cast<const MenuMain2*>(menus->TopMenu()) : nullptr;
  return main && main->TakesTap();
}
