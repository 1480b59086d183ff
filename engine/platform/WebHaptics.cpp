#include "engine/platform/WebHaptics.hpp"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(void, PedalosaurVibrate, (int ms), {
  // Browsers refuse before the first tap, and some throw where they refuse.
  try {
    if (navigator.vibrate) navigator.vibrate(ms);
  } catch (e) {
  }
});
// clang-format on
}  // namespace

void WebHaptics::Vibrate(int milliseconds) {
  if (milliseconds > 0) PedalosaurVibrate(milliseconds);
}

}  // namespace engine
