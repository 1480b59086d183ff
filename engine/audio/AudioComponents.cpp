/*
 * Enters AudioSource in the given component registry under the name "AudioSource".
 */
#include "engine/audio/AudioComponents.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace engine
