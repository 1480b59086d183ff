/*
 * Reads an image's sprite and fill from JSON, with the current values as fallbacks.
 */
#include "engine/widgets/Image.hpp"

#include "engine/base/Log.hpp"

namespace engine {

bool ParseImageFill(std::string_view name, ImageFill* out) {
  if (name == "none") {
    *out = ImageFill::None;
  } else if (name == "horizontal") {
    *out = ImageFill::Horizontal;
  } else if (name == "vertical") {
    *out = ImageFill::Vertical;
  } else {
    return false;
  }
  return true;
}

void Image::Configure(const JsonValue& json) {
  Graphic::Configure(json);
  sprite = json["sprite"].AsString(sprite);
  const JsonValue method = json["fill"];
  // A missing fill keeps the current one. An unknown name needs the reset to None, because the
  // parser leaves `fill` as it was on failure.
  if (!method.IsMissing() && !ParseImageFill(method.AsString(), &fill)) {
    Log::Warning("Image at {}: unknown fill \"{}\", shown whole", json.Path(), method.AsString());
    fill = ImageFill::None;
  }
  SetFillAmount(json["fillAmount"].AsFloat(fillAmount_));
}

}  // namespace engine
