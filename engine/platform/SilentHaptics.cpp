/*
 * Hands out one process-wide recorder, built on the first call.
 */
#include "engine/platform/SilentHaptics.hpp"

namespace engine {

SilentHaptics& SilentHaptics::Default() {
  static SilentHaptics silent;
  return silent;
}

}  // namespace engine
