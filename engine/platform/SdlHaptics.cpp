/*
 * Passes positive durations on to the window's rumble and drops the rest.
 */
#include "engine/platform/SdlHaptics.hpp"

#include "engine/platform/SdlWindow.hpp"

namespace engine {

void SdlHaptics::Vibrate(int milliseconds) {
  if (milliseconds > 0) window_.Rumble(milliseconds);
}

}  // namespace engine
