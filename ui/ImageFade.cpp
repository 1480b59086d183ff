/*
 * Drives the alpha of one image from three switches that are read every frame. Awake finds the
 * image, Start dims it and seeds the flash counter, and LateUpdate renews a cross-fade for each
 * switch that is on. A missing image turns all of it into a no-op.
 */
#include "ui/ImageFade.hpp"

#include "core/GameConstants.hpp"
#include "core/TempData.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Widgets.hpp"

ImageFade::ImageFade(const ImageFade& other)
    : engine::ComponentOf<ImageFade>(other),
      FadeInSwitch(other.FadeInSwitch),
      FadeOutSwitch(other.FadeOutSwitch),
      AutoFadeSwitch(other.AutoFadeSwitch),
      speed(other.speed),
      imageName_(other.imageName_) {}

void ImageFade::Configure(const engine::JsonValue& json) {
  FadeInSwitch = json["FadeInSwitch"].AsBool(FadeInSwitch);
  FadeOutSwitch = json["FadeOutSwitch"].AsBool(FadeOutSwitch);
  AutoFadeSwitch = json["AutoFadeSwitch"].AsBool(AutoFadeSwitch);
  speed = json["speed"].AsFloat(speed);
  imageName_ = json["whiteScreen"].AsString(imageName_);
}

void ImageFade::Awake() {
  if (whiteScreen) return;
  const engine::SceneObject& self = sceneObject();
  whiteScreen = imageName_.empty() ? self.GetComponent<engine::Image>()
                                   : engine::Widgets::Find<engine::Image>(self, imageName_);
}

void ImageFade::Start() {
  if (whiteScreen) whiteScreen->SetAlpha(kDimAlpha);
  counter = speed;
}

void ImageFade::LateUpdate() {
  if (!whiteScreen) return;
  // Reduced motion keeps the fades, shorter, and stops the flashing: the
  // image rests dim until the option is off again.
  const bool reduced = TempData::OptionReducedMotion;
  const float duration = reduced ? speed * GameConstants::ReducedMotionFadeShare : speed;
  if (FadeInSwitch) whiteScreen->CrossFadeAlpha(1.0f, duration);
  if (FadeOutSwitch) whiteScreen->CrossFadeAlpha(kDimAlpha, duration);
  if (AutoFadeSwitch) {
    if (reduced) {
      // AutoFade is not called here, so its phase and counter stay frozen and the flash later
      // resumes where it stopped.
      whiteScreen->CrossFadeAlpha(kDimAlpha, duration);
    } else {
      AutoFade(engine::Time::deltaTime);
    }
  }
}

// The counter swings between about 1 and 3, and its whole part gives the phase. With speed 1 it
// starts at 1: the first step drops it below 1, so seconds becomes 0 and then 20, and the second
// block runs in the same call. It climbs to 3 (phase 23, reset to 0), then falls below 1 again,
// about two seconds each way.
void ImageFade::AutoFade(float dt) {
  if (seconds >= 0 && seconds <= 3) {
    counter -= dt;
    seconds = static_cast<int>(counter) % 60;
    whiteScreen->CrossFadeAlpha(1.0f, speed);
    if (seconds == 0) seconds = 20;
  }
  if (seconds >= 20 && seconds <= 23) {
    counter += dt;
    seconds = static_cast<int>(counter) % 60 + 20;
    whiteScreen->CrossFadeAlpha(kDimAlpha, speed);
    if (seconds == 23) seconds = 0;
  }
}
