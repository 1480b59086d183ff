#pragma once
// A sprite tinted by the colour. A fill shows only part of it, from the left
// (horizontal) or from the bottom (vertical): gauges and countdown bars.
//
// JSON: { "type": "Image", "sprite": "UI/Arrow", "color": "#ffffff",
//         "fill": "none" | "horizontal" | "vertical", "fillAmount": 1,
//         "raycastTarget": true }
#include "engine/widgets/Graphic.hpp"

#include <string>
#include <string_view>

namespace engine {

enum class ImageFill { None, Horizontal, Vertical };

bool ParseImageFill(std::string_view name, ImageFill* out);

class Image final : public ComponentOf<Image, Graphic> {
 public:
  std::string sprite;  // empty: a plain rectangle of the colour
  ImageFill fill = ImageFill::None;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

  void Configure(const JsonValue& json) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
