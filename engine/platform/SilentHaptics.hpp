#pragma once
// Vibrates nothing and keeps every request, oldest first: the stand-in where
// no device is installed, and what tests read.
#include "engine/platform/Haptics.hpp"

#include <vector>

namespace engine {

class SilentHaptics final : public Haptics {
 public:
  void Vibrate(int milliseconds) override { requests.push_back(milliseconds); }
  // The one that stands in when nothing is installed.
  static SilentHaptics& Default();

  std::vector<int> requests;
};

}  // namespace engine
