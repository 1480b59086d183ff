/*
 * Puts the camera's follow and its two marker types into the caller's registry, where the strings
 * and not the class names are the keys.
 */
#include "player/CameraComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "player/CameraAttachment.hpp"
#include "player/CutsceneAnimationObject.hpp"
#include "player/csSmoothFollow.hpp"

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
  registry.Register<csSmoothFollow>("csSmoothFollow");
  registry.Register<CameraAttachment>("CameraAttachment");
  registry.Register<CutsceneAnimationObject>("CutsceneAnimationObject");
}
