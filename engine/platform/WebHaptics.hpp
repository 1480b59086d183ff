#pragma once
// The page's vibration: navigator.vibrate, where the browser has it (phones
// mostly; a desktop browser ignores it).
#include "engine/platform/Haptics.hpp"

namespace engine {

class WebHaptics final : public Haptics {
 public:
  void Vibrate(int milliseconds) override;
};

}  // namespace engine
