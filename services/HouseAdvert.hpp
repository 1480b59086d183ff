#pragma once
#include "engine/scene/Component.hpp"

#include <string>

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

// The local provider's advert on screen: a full-screen panel over every
// other canvas while an advert is in front, with the seconds left and a
// close button that ends it early (no reward). Adverts of a real service
// would draw themselves; then this never shows.
class HouseAdvert : public engine::ComponentOf<HouseAdvert> {
 public:
  HouseAdvert() = default;
  HouseAdvert(const HouseAdvert& other);

  engine::SceneObject* Panel = nullptr;
  engine::Text* CountdownText = nullptr;
  engine::Text* RewardText = nullptr;
  engine::Button* CloseButton = nullptr;

  // Fields naming the widgets' objects below the advert's root: "panel",
  // "countdown", "reward" (shown for rewarded adverts only), "closeButton".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct Names {
    std::string panel = "Panel", countdown = "Panel/Countdown", reward = "Panel/RewardNote",
                close = "Panel/AdvertCloseButton";
  };
  Names names_;
  int shownSeconds_ = -1;
};
