/*
 * Maps type names to factories that make default components; Resources hands the shared registry
 * to template loading.
 */
#include "engine/scene/ComponentRegistry.hpp"

#include "engine/anim/AnimComponents.hpp"
#include "engine/audio/AudioComponents.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/fx/TrailRenderer.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/ShapeRenderer.hpp"
#include "engine/widgets/WidgetComponents.hpp"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

// Registering a name again replaces its factory, so the last registration wins.
void ComponentRegistry::Register(std::string typeName, Factory factory) {
  factories_[std::move(typeName)] = std::move(factory);
}

// The map's transparent std::less<> lets a string_view be looked up without building a
// std::string.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
  auto it = factories_.find(typeName);
  return it == factories_.end() ? nullptr : it->second();
}

// These strings are the names templates use, not the class names: TrailRenderer answers to
// "Trail". Changing one breaks the templates that name it.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<ShapeRenderer>("Shape");
  registry.Register<Camera>("Camera");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<TrailRenderer>("Trail");
  RegisterPhysicsComponents(registry);
  RegisterAnimComponents(registry);
  RegisterWidgetComponents(registry);
  RegisterAudioComponents(registry);
}

bool ComponentRegistry::Has(std::string_view typeName) const {
  return factories_.find(typeName) != factories_.end();
}

}  // namespace engine
