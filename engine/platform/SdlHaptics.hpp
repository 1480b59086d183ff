#pragma once
// The desktop's vibration: the rumble of every game controller plugged in.
#include "engine/platform/Haptics.hpp"

namespace engine {

class SdlWindow;

class SdlHaptics final : public Haptics {
 public:
  explicit SdlHaptics(SdlWindow& window) : window_(window) {}
  void Vibrate(int milliseconds) override;

 private:
  SdlWindow& window_;
};

}  // namespace engine
