#pragma once
#include "engine/scene/Component.hpp"

#include <string>

namespace engine {
class Image;
}

// Fades a white full-screen image in or out on request, or flashes it on
// its own: about four seconds a flash, fading out first.
class ImageFade final : public engine::ComponentOf<ImageFade> {
 public:
  static constexpr float kDimAlpha = 0.2f;

  ImageFade() = default;
  ImageFade(const ImageFade& other);

  bool FadeInSwitch = false;
  bool FadeOutSwitch = false;
  bool AutoFadeSwitch = false;
  // Seconds of each requested cross-fade.
  float speed = 1.0f;
  // Phase of the flash: 0 to 3 fading in, 20 to 23 fading out.
  int seconds = 0;
  float counter = 0.0f;
  engine::Image* whiteScreen = nullptr;

  // Fields "FadeInSwitch", "FadeOutSwitch", "AutoFadeSwitch", "speed";
  // "whiteScreen", the name of the image's object at or below this one (this
  // object's own image when not given).
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  // Late, after the routines: every fade requested here gets exactly one
  // step before the next frame's request replaces it, so a fade renewed
  // each frame eases towards its target instead of standing still.
  void LateUpdate() override;

 private:
  void AutoFade(float dt);
  std::string imageName_;
};
